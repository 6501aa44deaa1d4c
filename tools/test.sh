#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: as released and under the address and
# undefined-behaviour sanitizers on Linux, every fuzzing harness over its seeds, then built for
# Windows and run under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
export QT_QPA_PLATFORM=offscreen
bash tools/build.sh build
(cd build && ctest --output-on-failure -j "$(nproc)")
bash tools/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELKO_SANITIZE=ON
(cd build-asan && ctest --output-on-failure -j "$(nproc)")
bash tools/fuzz.sh all 0
bash tools/test-windows.sh
bash tools/test-package.sh
