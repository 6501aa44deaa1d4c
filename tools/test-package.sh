#!/usr/bin/env bash
# Builds the release packages and checks them as a user would get them: the .deb unpacked into
# a temporary root runs its zelko-cli, and the zip holds what the README promises.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(zelko VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
bash tools/package.sh >/dev/null
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "dist/zelko_${version}_amd64.deb" "$root"
got=$("$root/usr/bin/zelko-cli" --version)
[[ $got == "zelko-cli $version" ]] || { echo "package: .deb zelko-cli says '$got'" >&2; exit 1; }
for f in usr/bin/zelko usr/share/applications/zelko.desktop usr/share/doc/zelko/README.md \
  usr/share/doc/zelko/README.ja.md usr/share/doc/zelko/docs/formats.md \
  usr/share/doc/zelko/docs/window.png usr/share/icons/hicolor/48x48/apps/zelko.png; do
  [[ -f "$root/$f" ]] || { echo "package: .deb lacks $f" >&2; exit 1; }
done
listing=$(unzip -Z1 "dist/zelko-${version}-windows-x64.zip")
# Every document and picture the READMEs link to is there beside them.
linked=$(grep -oh '](docs/[^)]*)' README.md README.ja.md | sed 's/^](//; s/)$//' | sort -u)
for f in zelko.exe zelko-cli.exe README.md README.ja.md samples/fude.mif samples/zten.mid $linked; do
  grep -qx "zelko-${version}-windows-x64/$f" <<<"$listing" ||
    { echo "package: zip lacks $f" >&2; exit 1; }
done
grep -qx 'Icon=zelko' "$root/usr/share/applications/zelko.desktop" ||
  { echo "package: the desktop entry names no icon" >&2; exit 1; }
echo "packages: the .deb runs its zelko-cli and the zip holds what the README promises"
