#!/usr/bin/env bash
# Renders the main window to a PNG (docs/window.png unless a file is given), off screen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh build >/dev/null
out=${1:-docs/window.png}
QT_QPA_PLATFORM=offscreen build/tools/zelko-screenshot "$out"
echo "$out"
