#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it (.clang-format).
# To reformat: git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
if ! command -v clang-format >/dev/null; then
  echo "clang-format is missing: apt-get install clang-format" >&2
  exit 1
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 -n 50 clang-format --dry-run -Werror
