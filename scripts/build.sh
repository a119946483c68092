#!/usr/bin/env bash
# Configures (once) and builds everything into build/, or into $NV_BUILD_DIR when set; with
# target names as arguments only those. A build that is configured already is only brought
# up to date: ninja itself runs CMake again when a CMake file or a globbed folder changed.
# In CI (CI=true) warnings are errors; NV_SANITIZE=ON builds with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NV_BUILD_DIR:-$top/build}
type=${NV_BUILD_TYPE:-RelWithDebInfo}
werror=OFF
[ "${CI:-}" = true ] && werror=ON
sanitize=${NV_SANITIZE:-OFF}
if ! mkdir -p "$build" 2>/dev/null || [ ! -w "$build" ]; then
  echo "Cannot write $build as $(id -un) (the checkout belongs to $(stat -c %U "$top")): clone the repository as yourself, or set NV_BUILD_DIR to a folder you own." >&2
  exit 1
fi
configured() {
  grep -qx "$1" "$build/CMakeCache.txt" 2>/dev/null
}
if [ ! -f "$build/build.ninja" ] || ! configured "CMAKE_BUILD_TYPE:STRING=$type" ||
   ! configured "NV_WERROR:BOOL=$werror" || ! configured "NV_SANITIZE:BOOL=$sanitize"; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DNV_WERROR:BOOL="$werror" \
    -DNV_SANITIZE:BOOL="$sanitize" >/dev/null
fi
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
