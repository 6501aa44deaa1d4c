#!/usr/bin/env bash
# Installs what building and testing Zelko needs on Debian 12, where it is missing.
# Run as root (or with sudo available).
set -euo pipefail

packages=(
  g++ cmake make pkg-config     # the build
  libgtest-dev                  # the tests
  gdal-bin                      # ... their judge of the GeoPackages
  libexpat1-dev libminizip-dev  # registry map XML and its zip files
  zlib1g-dev
  libxlsxwriter-dev             # the area table as a workbook
  libsqlite3-dev                # the GeoPackage
  qt6-base-dev                  # the window program zelko
  qt6-translations-l10n         # ... its file dialogs in Japanese
  fonts-noto-cjk                # Japanese text in the window
  g++-mingw-w64-x86-64-posix    # the Windows build
  libz-mingw-w64-dev dpkg-dev   # ... zlib, and expat and minizip built from Debian's sources
  tcl                           # ... SQLite's one-file source, made from Debian's
  googletest                    # ... and its tests, built from source for Windows
  wine wine64                   # ... run under wine
  xvfb xauth                    # ... with a virtual display for the window
  zip unzip                     # the Windows release zip
  clang libclang-rt-14-dev      # the fuzzing harnesses (libFuzzer)
)
if [[ "${ZELKO_BENCH:-}" == 1 ]]; then
  packages+=(time)              # the benchmark's peak-memory figures
  packages+=(expat)             # ... and xmlwf, the XML floor
  packages+=(librsvg2-bin)      # ... and rsvg-convert, a reader of the problem picture
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi
