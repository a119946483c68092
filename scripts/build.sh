#!/usr/bin/env bash
# Configures and builds everything into build/.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE="${NV_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$top/build" --parallel "$(nproc)"
