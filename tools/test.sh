#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: as released, under the address and
# undefined-behaviour sanitizers and under the thread sanitizer (without the window) on Linux,
# every fuzzing harness over its seeds, then built for Windows and run under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
export QT_QPA_PLATFORM=offscreen
bash tools/build.sh build
(cd build && ctest --output-on-failure -j "$(nproc)")
bash tools/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELKO_SANITIZE=ON
(cd build-asan && ctest --output-on-failure -j "$(nproc)")
bash tools/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELKO_TSAN=ON \
  -DZELKO_BUILD_WINDOW=OFF
(cd build-tsan && ctest --output-on-failure -j "$(nproc)")
bash tools/fuzz.sh all 0
bash tools/test-windows.sh
bash tools/test-package.sh
