#!/usr/bin/env bash
# Configures (once) and builds everything into build/, or into $NV_BUILD_DIR when set.
# A build that is configured already is only brought up to date: ninja itself runs CMake
# again when a CMake file or a globbed folder changed.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NV_BUILD_DIR:-$top/build}
type=${NV_BUILD_TYPE:-RelWithDebInfo}
if ! mkdir -p "$build" 2>/dev/null || [ ! -w "$build" ]; then
  echo "Cannot write $build as $(id -un) (the checkout belongs to $(stat -c %U "$top")): clone the repository as yourself, or set NV_BUILD_DIR to a folder you own." >&2
  exit 1
fi
if [ ! -f "$build/build.ninja" ] || ! grep -qx "CMAKE_BUILD_TYPE:STRING=$type" "$build/CMakeCache.txt" 2>/dev/null; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
