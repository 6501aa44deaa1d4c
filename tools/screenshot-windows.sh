#!/usr/bin/env bash
# Renders zelko.exe's window under wine on a virtual display into a PNG
# (docs/window-windows.png unless a file is given), then clicks 設定 and renders the options
# dialog (docs/options-windows.png, or the file's name with "-options"). Wine draws title bars
# in its own font, which lacks the Japanese characters of the captions; the controls use ours.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
if ! command -v import >/dev/null || ! import -version >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends imagemagick >/dev/null
fi
if ! command -v xdotool >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xdotool >/dev/null
fi
bash tools/win-deps.sh
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DZELKO_BUILD_WINDOW=OFF >/dev/null
cmake --build build-win -j "$(nproc)" --target zelko >/dev/null
out=$(realpath -m "${1:-docs/window-windows.png}")
options=$(realpath -m "${out%.png}-options.png")
[ -z "${1:-}" ] && options=$(realpath -m docs/options-windows.png)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot --init >/dev/null 2>&1 || true
cp build-win/win32/zelko.exe "$scratch/"
cd "$scratch"
xvfb-run -a -s "-screen 0 920x640x24" bash -c \
  "wine explorer /desktop=zelko,920x640 zelko.exe & sleep 8; import -window root shot.png;
   xdotool mousemove 448 574 click 1; sleep 3; import -window root options.png; wineserver -k" \
  >/dev/null 2>&1 || true
# The window with its frame: 378 x 450 of client area at 260, 121; 設定 at 156, 416 in it.
convert shot.png -crop 386x478+258+120 +repage "$out"
# The dialog covers the window: all around it is the desktop's colour.
convert options.png -fuzz 2% -trim +repage "$options"
echo "$out $options"
