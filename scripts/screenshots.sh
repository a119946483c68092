#!/usr/bin/env bash
# Makes the README's pictures again: builds, fills a fresh demo database of its own and
# saves each picture with the program's documented commands on the offscreen platform.
#   scripts/screenshots.sh [DIR]      DIR defaults to docs/ of this checkout
# Nothing of the user's is read or written: the alias file, the settings and the login
# block live in a temporary directory that goes when the script ends.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(mkdir -p "${1:-$top/docs}" && cd "${1:-$top/docs}" && pwd)
"$top/scripts/ensure-packages.sh"
"$top/scripts/build.sh" >/dev/null
bin=$top/build/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
printf '[DEMO]\ndriver=sqlite\ndatabase=%s\n' "$work/demo.db" >"$work/aliases.ini"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
export NIVORAL_ALIASES=$work/aliases.ini QT_QPA_PLATFORM=offscreen
unset NIVORAL_DB_PASSWORD
"$bin/nvdemo" --alias DEMO

# picture OPERATOR FILE OPTION...: one documented command, signed in as a demo operator
# with the documented password of the demo database.
picture() {
  local operator=$1 file=$out/$2
  shift 2
  NIVORAL_OPERATOR_PASSWORD="Nivoral-$operator" \
    "$bin/nivoral-contract" --demo --alias DEMO --operator "$operator" "$@" --screenshot "$file"
  echo "$file"
}
picture 0001 templates.png --open templates
picture 0001 scope.png --open scope --refresh
picture 0001 scope-query.png --open query --code 010101 --refresh
picture 0002 visitor.png --open templates
