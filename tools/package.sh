#!/usr/bin/env bash
# Builds the release packages into dist/:
#   zelko-<version>-windows-x64.zip   zelko.exe, zelko-cli.exe, the README with the documents and
#                                     pictures it links to, and the sample district
#   zelko_<version>_amd64.deb         zelko and zelko-cli under /usr/bin, a desktop entry for the
#                                     window, the README and its documents under /usr/share/doc/zelko
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
version=$(sed -n 's/^project(zelko VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
bash tools/build.sh build >/dev/null
bash tools/win-deps.sh
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DZELKO_BUILD_WINDOW=OFF >/dev/null
cmake --build build-win -j "$(nproc)" --target zelko-cli zelko >/dev/null
mkdir -p dist
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# Windows: one folder, unpacked anywhere.
win="$stage/zelko-$version-windows-x64"
mkdir -p "$win/samples"
cp build-win/zelko-cli.exe build-win/win32/zelko.exe "$win/"
cp README.md README.ja.md "$win/"
# What the READMEs link to, so that their links lead somewhere.
mapfile -t docs < <(grep -oh '](docs/[^)]*)' README.md README.ja.md | sed 's/^](//; s/)$//' | sort -u)
mkdir -p "$win/docs"
cp "${docs[@]}" "$win/docs/"
cp samples/*.mif samples/*.mid samples/README.md "$win/samples/"
zip="dist/zelko-$version-windows-x64.zip"
rm -f "$zip"
(cd "$stage" && zip -qr "$OLDPWD/$zip" "zelko-$version-windows-x64")

# Debian.
deb="$stage/deb"
install -D -m 0755 build/window/zelko "$deb/usr/bin/zelko"
install -D -m 0755 build/zelko-cli "$deb/usr/bin/zelko-cli"
install -D -m 0644 README.md "$deb/usr/share/doc/zelko/README.md"
install -D -m 0644 README.ja.md "$deb/usr/share/doc/zelko/README.ja.md"
install -D -m 0644 win32/zelko.png "$deb/usr/share/icons/hicolor/48x48/apps/zelko.png"
for f in "${docs[@]}"; do install -D -m 0644 "$f" "$deb/usr/share/doc/zelko/$f"; done
install -D -m 0644 /dev/stdin "$deb/usr/share/applications/zelko.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Zelko
Name[ja]=Zelko SIMA変換
Comment=Convert MapInfo parcel data to a SIMA file
Comment[ja]=MapInfo の筆界データを SIMA ファイルに変換します
Exec=zelko
Icon=zelko
Terminal=false
Categories=Science;Geography;
DESKTOP
mkdir -p "$deb/DEBIAN"
cat >"$deb/DEBIAN/control" <<CONTROL
Package: zelko
Version: $version
Architecture: amd64
Maintainer: Zelko developers <zelko@localhost>
Depends: libc6, libstdc++6, libgcc-s1, libexpat1, libminizip1, zlib1g, libxlsxwriter4, libsqlite3-0, libqt6core6, libqt6gui6, libqt6widgets6, fonts-noto-cjk
Section: science
Priority: optional
Description: converter of Japanese land-parcel survey data to SIMA
 Zelko reads the three MapInfo interchange pairs (parcels, parcel-boundary points and
 control points) that a GIS exports for one district, joins every parcel corner to its
 boundary point and writes one SIMA common-format file. zelko is the window and batch
 mode, zelko-cli the command line.
CONTROL
dpkg-deb --root-owner-group --build "$deb" "dist/zelko_${version}_amd64.deb" >/dev/null
echo "dist/zelko-$version-windows-x64.zip"
echo "dist/zelko_${version}_amd64.deb"
