#!/usr/bin/env bash
# Builds the C libraries the Windows build links for which Debian ships no MinGW package, from
# Debian's own source packages, into build-win-deps/ (include/, lib/): expat (XML) with its own
# CMake, minizip (zip archives, from zlib's contrib) over Debian's libz-mingw-w64-dev, and
# libxlsxwriter (the area table's workbook) over that minizip, and SQLite (the GeoPackage).
# Each is built once; remove build-win-deps/ to build again.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$(pwd)/build-win-deps
if [[ -f "$prefix/lib/libexpat.a" && -f "$prefix/include/minizip/iowin32.h" &&
      -f "$prefix/lib/libxlsxwriter.a" && -f "$prefix/lib/libsqlite3.a" ]]; then
  exit 0
fi

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"

# Source packages come from the same archives as the machine's binary ones: a deb-src entry is
# derived from each configured deb entry (deb822 files and one-line lists alike).
src_list=/etc/apt/sources.list.d/zelko-deb-src.sources
if ! apt-get source --print-uris expat >/dev/null 2>&1; then
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -e "$f" && "$f" != "$src_list" ]] || continue
    sed -e 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$f" >>"$tmp"
    echo >>"$tmp"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -e "$f" ]] || continue
    sed -n -e 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"${tmp}.list"
  done
  $sudo install -m 644 "$tmp" "$src_list"
  if [[ -s "${tmp}.list" ]]; then
    $sudo install -m 644 "${tmp}.list" /etc/apt/sources.list.d/zelko-deb-src.list
  fi
  rm -f "$tmp" "${tmp}.list"
  $sudo apt-get update -qq
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The newest version whose files the archive serves (a security update's source may lag behind
# its binaries on a mirror).
fetch_source() {
  local package=$1 version
  for version in $(apt-cache showsrc "$package" | awk '/^Version:/ {print $2}' | sort -r -V -u); do
    if (cd "$work" && apt-get source -qq "$package=$version" >/dev/null 2>&1); then
      find "$work" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1
      return 0
    fi
    rm -rf "${work:?}"/*
  done
  echo "win-deps: no source of $package could be fetched" >&2
  return 1
}

cc=x86_64-w64-mingw32-gcc-posix
mkdir -p "$prefix/include/minizip" "$prefix/lib"

expat=$(fetch_source expat)
# Debian's tree holds expat's own one level down. Its patches test XML_DTD's and XML_GE's
# values, and its later ones call code that only XML_DTD builds: both are defined to 1 as
# Debian's own build defines them, not by expat's CMake, which would define XML_DTD empty. (Zelko
# refuses a DOCTYPE before expat would read one, on either platform.)
[[ -f "$expat/CMakeLists.txt" ]] || expat="$expat/expat"
cmake -S "$expat" -B "$work/expat-build" -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER=$cc \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DEXPAT_SHARED_LIBS=OFF \
  -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
  -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF -DEXPAT_DTD=OFF \
  -DCMAKE_C_FLAGS="-DXML_DTD=1 -DXML_GE=1" >/dev/null
cmake --build "$work/expat-build" -j "$(nproc)" >/dev/null
cmake --install "$work/expat-build" >/dev/null
# expat names its static Windows library after the runtime it was built for.
for lib in "$prefix"/lib/libexpat*.a; do
  [[ "$lib" == "$prefix/lib/libexpat.a" ]] || cp "$lib" "$prefix/lib/libexpat.a"
done
rm -rf "${work:?}"/*

zlib=$(fetch_source zlib)
minizip="$zlib/contrib/minizip"
# zip.c writes archives: the tests make their zip fixtures with it, libxlsxwriter its workbooks,
# through iowin32.c's wide-character file names.
for c in ioapi unzip zip iowin32; do
  $cc -O2 -I/usr/x86_64-w64-mingw32/include -c "$minizip/$c.c" -o "$work/$c.o"
done
rm -f "$prefix/lib/libminizip.a"
x86_64-w64-mingw32-ar rcs "$prefix/lib/libminizip.a" "$work"/{ioapi,unzip,zip,iowin32}.o
cp "$minizip"/{ioapi,unzip,zip,iowin32}.h "$prefix/include/minizip/"
rm -rf "${work:?}"/*

xlsx=$(fetch_source libxlsxwriter)
# As Debian builds it, over the minizip above; numbers written the same in every locale (DTOA);
# no MD5, which only images need. Its MinGW build opens files by their names in the ANSI code
# page: the two lines that make it so are dropped, so that it takes UTF-8 names through the
# wide-character API as its MSVC build does, and a workbook can be made in a Japanese folder.
sed -i -e 's/^#undef _WIN32$//' "$xlsx/src/packager.c" "$xlsx/src/utility.c"
objects=()
for c in "$xlsx"/src/*.c "$xlsx"/third_party/tmpfileplus/tmpfileplus.c \
         "$xlsx"/third_party/dtoa/emyg_dtoa.c; do
  o="$work/xlsx-$(basename "$c" .c).o"
  $cc -O2 -DUSE_SYSTEM_MINIZIP -DUSE_DTOA_LIBRARY -DUSE_NO_MD5 -I"$xlsx/include" \
    -I"$prefix/include" -I/usr/x86_64-w64-mingw32/include -c "$c" -o "$o"
  objects+=("$o")
done
rm -f "$prefix/lib/libxlsxwriter.a"
x86_64-w64-mingw32-ar rcs "$prefix/lib/libxlsxwriter.a" "${objects[@]}"
cp -r "$xlsx/include/xlsxwriter.h" "$xlsx/include/xlsxwriter" "$prefix/include/"
rm -rf "${work:?}"/*

sqlite=$(fetch_source sqlite3)
# Debian's source is SQLite's tree; its one-file form (the amalgamation) is made by its own
# configure and make, with tclsh. Built as Debian builds it for what Zelko uses: thread-safe,
# with the R-tree module the GeoPackage's spatial index needs.
(cd "$work" && mkdir sqlite-build && cd sqlite-build &&
  "$sqlite/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
$cc -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_RTREE=1 -DSQLITE_OMIT_LOAD_EXTENSION=1 \
  -c "$work/sqlite-build/sqlite3.c" -o "$work/sqlite3.o"
rm -f "$prefix/lib/libsqlite3.a"
x86_64-w64-mingw32-ar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
cp "$work/sqlite-build/sqlite3.h" "$prefix/include/"
echo "win-deps: expat, minizip, libxlsxwriter and SQLite built into $prefix"
