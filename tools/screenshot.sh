#!/usr/bin/env bash
# Renders the main window to a PNG (docs/window.png unless a file is given) and the options
# dialog beside it (docs/options.png, or the file's name with "-options"), off screen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh build >/dev/null
out=${1:-docs/window.png}
options=${out%.png}-options.png
[ -z "${1:-}" ] && options=docs/options.png
QT_QPA_PLATFORM=offscreen build/tools/zelko-screenshot "$out"
QT_QPA_PLATFORM=offscreen build/tools/zelko-screenshot "$options" --options
echo "$out $options"
