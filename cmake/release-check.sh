#!/bin/sh
# The release must come out the same wherever and whenever it is built, and
# ship the plug-ins the suites tested: builds it from two copies of the tree
# in two folders, one after the other, compares the archives byte for byte,
# checks that their entries are sorted, compares the plug-ins and debug files
# in them with those of build/win32 and build/native, checks the checksums and
# reads the shipped plug-ins' properties. With a tally file, appends
# "release PASSED FAILED".
#   release-check.sh [TALLY]
tally=${1:-}
root=$(pwd)
work=build/release-check
passed=0
failed=0

check() {
  name=$1
  shift
  if "$@" >"$work/$name.log" 2>&1; then
    passed=$((passed + 1))
    echo "release: $name"
  else
    failed=$((failed + 1))
    echo "release: $name FAILED"
    cat "$work/$name.log"
  fi
}

# The files a fresh clone would hold, as they are now in the working tree.
tree_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -co --exclude-standard | while read -r f; do [ -f "$f" ] && echo "$f"; done
  else
    find . \( -path ./build -o -path ./dist -o -name .git \) -prune -o -type f -print
  fi
}

# One commit time for both builds, as release.sh would take it here.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) || SOURCE_DATE_EPOCH=315532800
fi
export SOURCE_DATE_EPOCH

rm -rf "$work"
mkdir -p "$work"
version=$(sed -n 's/^#define ZEL_VERSION "\(.*\)"$/\1/p' build/native/generated/zel_version.h)
zip_file=zeltext-$version-win32.zip
tar_file=zeltext-$version-linux-x86_64.tar.gz

build_copy() {
  copy=$work/$1
  mkdir -p "$copy"
  tree_files | tar -cf - -T - | tar -xf - -C "$copy"
  (cd "$copy" && ./cmake/release.sh dist)
}

same_archives() {
  for f in "$zip_file" "$tar_file" SHA256SUMS; do
    cmp "$work/first/dist/$f" "$work/second-copy/dist/$f" || return 1
  done
}

# The shipped plug-ins are the tested ones, and each archive's checksums hold.
shipped_as_tested() {
  mkdir -p "$work/zip" "$work/tar"
  (cd "$work/zip" && unzip -q "$root/$work/first/dist/$zip_file" && sha256sum -c SHA256SUMS) || return 1
  tar -xzf "$work/first/dist/$tar_file" -C "$work/tar" || return 1
  (cd "$work/tar"/* && sha256sum -c SHA256SUMS) || return 1
  (cd "$work/first/dist" && sha256sum -c SHA256SUMS) || return 1
  cmp "$work/zip/zeltext.dll" build/win32/bin/zeltext.dll || return 1
  cmp "$work/tar"/*/libzeltext.so build/native/bin/libzeltext.so
}

# Every archive lists its entries in sorted order, so that its bytes do not
# hang on the order a filesystem happens to list a folder in.
archives_sorted() {
  status=0
  for archive in "$work/first/dist"/*.zip "$work/first/dist"/*.tar.gz; do
    entries=$work/$(basename "$archive").entries
    case $archive in
    *.zip) unzip -Z1 "$archive" >"$entries" ;;
    *) tar -tzf "$archive" >"$entries" ;;
    esac || status=1
    LC_ALL=C sort -c "$entries" || { echo "$archive: entries not in sorted order" && status=1; }
  done
  return $status
}

# The shipped debug files are the tested ones, which the suites checked
# against their plug-ins' .gnu_debuglink.
shipped_debug_as_tested() {
  cmp "$work/zip/zeltext.dll.debug" build/win32/bin/zeltext.dll.debug || return 1
  cmp "$work/tar"/*/libzeltext.so.debug build/native/bin/libzeltext.so.debug
}

shipped_so_properties() {
  sh tests/check_artifacts.sh elf objdump nm objcopy "$version" "$work/tar"/*/libzeltext.so build/native/bin/libquorvex.so
}

shipped_dll_properties() {
  sh tests/check_artifacts.sh pe i686-w64-mingw32-objdump i686-w64-mingw32-nm i686-w64-mingw32-windres \
    "$version" "$root/$work/zip/zeltext.dll" build/win32/bin/QUORVEX.dll
}

build_both() {
  build_copy first && build_copy second-copy
}

check "built from two copies of the tree" build_both
check "archives byte-identical" same_archives
check "archive entries sorted" archives_sorted
check "shipped plug-ins are the tested ones, checksums hold" shipped_as_tested
check "shipped debug files are the tested ones" shipped_debug_as_tested
check "shipped .so's properties" shipped_so_properties
check "shipped DLL's properties" shipped_dll_properties
[ -z "$tally" ] || echo "release $passed $failed" >>"$tally"
[ "$failed" -eq 0 ]
