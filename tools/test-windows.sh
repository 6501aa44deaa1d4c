#!/usr/bin/env bash
# Cross-builds Zelko for Windows (build-win/) and runs its whole test suite under wine, in a
# fresh wine prefix and on a virtual display; then converts the bundled sample with zelko-cli.exe in a folder with a
# Japanese name and compares every output byte with the reviewed files the Linux test uses.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash tools/setup.sh
bash tools/win-deps.sh
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DZELKO_BUILD_WINDOW=OFF >/dev/null
cmake --build build-win -j "$(nproc)"

# Each .exe runs alone: it may import nothing but Windows' own DLLs.
system_dlls='(kernel32|user32|gdi32|shell32|comctl32|comdlg32|advapi32|msvcrt|ole32|oleaut32)\.dll'
for exe in build-win/zelko-cli.exe build-win/win32/zelko.exe; do
  others=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' |
    grep -v -i -x -E "$system_dlls" || true)
  if [[ -n "$others" ]]; then
    echo "$exe needs DLLs that Windows does not have: $others" >&2
    exit 1
  fi
done

scratch=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The tests expect English OS reasons; wine takes the UI language from the locale.
export LC_ALL=C.UTF-8

# The window's tests need a display: a virtual one. The prefix is made on that display and
# finished before any test starts; the first window of a prefix made without one comes out
# with no size. One wineserver then stays up for the whole suite, its services started by
# wineboot (so they hold no test's output open): tests that run side by side and each had to
# start a server and services could lose that race and die with "recvmsg: Connection reset
# by peer".
(cd build-win && xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  wineboot --init >/dev/null 2>&1 || true; wineserver -w
  wineserver -p; wineboot >/dev/null 2>&1 </dev/null || true
  status=0; ctest --output-on-failure -j "$(nproc)" || status=$?
  wineserver -k; exit $status')

# The sample through the real program, as a user runs it.
work="$scratch/サンプル 地区"
mkdir -p "$work"
cp samples/*.mif samples/*.mid "$work/"
(cd "$work" && wine "$root/build-win/zelko-cli.exe" --fude fude --ften ften --zten zten \
  --sima sample.sim --title "サンプル地区" >/dev/null 2>&1)
tmp=$(winepath -u "$(wine cmd /c echo %TMP% | tr -d '\r')")
status=0
# The listing goes to the user's temporary folder on Windows.
for pair in "$work/sample.sim|sample.sim" "$work/sample.err|sample.err" \
  "$tmp/testften.csv|sample-testften.csv"; do
  expected=${pair#*|}
  if cmp -s "${pair%%|*}" "tests/expected/$expected"; then
    echo "zelko-cli.exe under wine: $expected identical"
  else
    echo "zelko-cli.exe under wine: $expected DIFFERS" >&2
    status=1
  fi
done
# The GeoPackage of the sample, and of its SIMA file read back, have the features of the Linux
# build's (GDAL's ogrinfo judges both); the SIMA file read back is the same but for its name.
linux="$scratch/linux"
mkdir -p "$linux"
cp samples/*.mif samples/*.mid "$linux/"
gpkg_run() {
  "$@" --fude fude --ften ften --zten zten --sima g.sim --gpkg g.gpkg --no-listing &&
    "$@" --from-sima g.sim --sima h.sim --gpkg h.gpkg --no-listing
}
(cd "$work" && gpkg_run wine "$root/build-win/zelko-cli.exe" >/dev/null 2>&1)
(cd "$linux" && gpkg_run "$root/build/zelko-cli" >/dev/null 2>&1)
for g in g.gpkg h.gpkg; do
  if [[ -s "$work/$g" ]] &&
    cmp -s <(ogrinfo -ro -al -q "$work/$g") <(ogrinfo -ro -al -q "$linux/$g"); then
    echo "zelko-cli.exe under wine: $g has the same features"
  else
    echo "zelko-cli.exe under wine: $g DIFFERS" >&2
    status=1
  fi
done
if cmp -s <(sed 2d "$work/g.sim") <(sed 2d "$work/h.sim"); then
  echo "zelko-cli.exe under wine: the SIMA file read back and written again is the same"
else
  echo "zelko-cli.exe under wine: the SIMA file read back DIFFERS" >&2
  status=1
fi
exit $status
