#!/bin/sh
# The release must come out the same wherever and whenever it is built, and
# ship the binaries the suites tested: releases a clone of the repository,
# then the source archive that release wrote, unpacked in a folder without
# .git, compares the binary archives byte for byte, checks that their entries
# are sorted, compares the binaries and debug files in them with those of
# build/win32 and build/native, checks the checksums, the licence, the
# changelog, the notices, the README.txt files and the line ends of every
# text file, reads the shipped binaries' properties and runs the kit's
# zelhost.exe --check examples\*.zel, unpacked, under Wine (and with Wine
# posing as the oldest Windows promised), and the Linux kit's ./zelhost
# --check examples in the unpacked tarball. With a tally file, appends
# "release PASSED FAILED".
#
# A clone holds only what is committed. With uncommitted changes (or outside
# a git checkout, which it says) it releases two copies of the working tree instead, each
# stamped as HEAD so that they carry the version the suites' builds carry,
# and leaves out the source archive's round trip, which needs a commit.
#
# The tested binaries it compares with are built first, as the suites build
# them (nothing to do after make test's suites).
#   release-check.sh [TALLY]
. "$(dirname "$0")/common.sh"
. scripts/release-checks.sh
. scripts/release-self-test.sh
self_test_only=false
[ "${1:-}" != --self-test ] || { self_test_only=true; shift; }
tally=${1:-}
root=$(pwd)
work=build/release-check
area=release
logs=$work

rm -rf "$work"
mkdir -p "$work"
check "every check catches what it exists for (--self-test)" self_test "$work/self-test"
if $self_test_only; then
  finish "$tally"
  exit
fi
if ! { build win32 zeltext zelhost && build native zeltext zelhost; } >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  echo "release: the tested binaries could not be built"
  failed=$((failed + 1))
  finish "$tally"
  exit 1
fi
version=$(built_version)
zip_file=zeltext-$version-win32.zip
kit_file=zeltext-$version-win32-zelhost.zip
tar_file=zeltext-$version-linux-x86_64.tar.gz
src_file=zeltext-$version-src.tar.gz
binary_archives="$zip_file $kit_file $tar_file"

committed=false
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ] && [ -z "$(git status --porcelain)" ]; then
  committed=true
fi

# release_in DIR: make's release in DIR, into DIR/dist.
release_in() {
  (cd "$1" && ./scripts/release.sh dist)
}

release_clone() {
  git clone -q --no-hardlinks --no-checkout "$root" "$work/first" &&
    git -C "$work/first" checkout -q --detach "$(git rev-parse HEAD)" && release_in "$work/first"
}

# Under another umask than the first, so that a mode the release leaves to
# the umask gives other bytes.
release_source_archive() {
  (umask 077 && mkdir -p "$work/second" &&
    tar -xzf "$work/first/dist/$src_file" -C "$work/second" &&
    release_in "$work/second/zeltext-$version-src")
}

# copy_tree DIR: the working tree, stamped as HEAD's.
copy_tree() {
  mkdir -p "$1" && tree_files | tar -cf - -T - | tar -xf - -C "$1" || return 1
  if git rev-parse HEAD >/dev/null 2>&1; then
    git log -1 --format='%H %ct' >"$1/scripts/commit-stamp"
  fi
}

release_copies() {
  copy_tree "$work/first" && release_in "$work/first" &&
    (umask 077 && copy_tree "$work/second" && release_in "$work/second")
}

second_dist() {
  if $committed; then echo "$work/second/zeltext-$version-src/dist"; else echo "$work/second/dist"; fi
}

same_archives() {
  for f in $binary_archives; do
    same_bytes "$work/first/dist/$f" "$(second_dist)/$f"
  done
}

# Both releases' archives, the second made under umask 077, so that a mode
# left to the umask shows.
archives_as_promised() {
  for archive in "$work/first/dist"/*.zip "$work/first/dist"/*.tar.gz; do
    entries_sorted "$archive"
  done
  for f in $zip_file $kit_file; do
    archive_metadata "$work/first/dist/$f"
    archive_metadata "$(second_dist)/$f"
  done
  archive_metadata "$work/first/dist/$tar_file" zelhost
  archive_metadata "$(second_dist)/$tar_file" zelhost
  tar_one_folder "$work/first/dist/$tar_file"
  $committed || return 0
  tar_one_folder "$work/first/dist/$src_file"
  git ls-files -s | awk '$1 == 100755 { print $4 }' >"$work/executables"
  source_metadata "$work/first/dist/$src_file" "$work/executables"
}

unpack() {
  unpacks "$work/first/dist/$zip_file" "$work/zip"
  unpacks "$work/first/dist/$kit_file" "$work/kit"
  unpacks "$work/first/dist/$tar_file" "$work/tar"
}
tarball_dir=$work/tar/zeltext-$version-linux-x86_64

# The shipped binaries are the tested ones, and every SHA256SUMS names every
# other file beside it and holds.
shipped_as_tested() {
  for dir in "$work/zip" "$work/kit" "$tarball_dir" "$work/first/dist"; do
    sums_cover "$dir"
  done
  same_bytes "$work/zip/zeltext.dll" build/win32/bin/zeltext.dll
  same_bytes "$work/kit/zeltext.dll" build/win32/bin/zeltext.dll
  same_bytes "$work/kit/zelhost.exe" build/win32/bin/zelhost.exe
  same_bytes "$work/kit/QUORVEX.dll" build/win32/bin/QUORVEX.dll
  same_bytes "$tarball_dir/libzeltext.so" build/native/bin/libzeltext.so
  same_bytes "$tarball_dir/zelhost" build/native/bin/zelhost
  same_bytes "$tarball_dir/libquorvex.so" build/native/bin/libquorvex.so
}

shipped_dll_properties() {
  artifacts_match pe i686-w64-mingw32-objdump i686-w64-mingw32-nm i686-w64-mingw32-windres \
    "$version" "$root/$work/zip/zeltext.dll" build/win32/bin/QUORVEX.dll build/win32/bin/zelhost.exe
}

# The shipped debug files are the tested ones, which the suites checked
# against their plug-ins' .gnu_debuglink.
shipped_debug_as_tested() {
  same_bytes "$work/zip/zeltext.dll.debug" build/win32/bin/zeltext.dll.debug
  same_bytes "$tarball_dir/libzeltext.so.debug" build/native/bin/libzeltext.so.debug
}

shipped_so_properties() {
  artifacts_match elf objdump nm objcopy "$version" "$tarball_dir/libzeltext.so" "$tarball_dir/libquorvex.so" \
    "$tarball_dir/zelhost"
}

# Symbols live in the debug files alone.
shipped_stripped() {
  no_pe_symtab "$work/zip/zeltext.dll"
  no_pe_symtab "$work/kit/zelhost.exe"
  no_pe_symtab "$work/kit/QUORVEX.dll"
  no_elf_symtab "$tarball_dir/libzeltext.so"
  no_elf_symtab "$tarball_dir/zelhost"
  no_elf_symtab "$tarball_dir/libquorvex.so"
}

# The plug-in's own objects, as its link map names them (relative to the
# folder it was linked in, somewhere in build/native).
plugin_objects() {
  sed -n 's|^LOAD \([^/].*\.o\)$|\1|p' build/native/bin/libzeltext.so.map | sed 's|^\(\.\./\)*||' |
    while read -r object; do find build/native -path "*/$object"; done
}

# zel_string.cpp copies into a buffer whose size only the caller knows.
plugin_fortified() {
  fortified "$(cc -print-file-name=libc.so.6)" zel_string.cpp.o:memcpy $(plugin_objects)
}

# The deploy zip never holds the stand-in runtime; every archive holds the
# licence and the changelog, as plain text; the kit holds the examples and
# their output.
archive_contents() {
  lacks_file "$work/zip" QUORVEX.dll
  sed -n 's/^#\{1,6\} //p' CHANGELOG.md >"$work/changelog-titles"
  for dir in "$work/zip" "$work/kit" "$tarball_dir"; do
    same_text "$dir/LICENSE" LICENSE
    holds "$dir/CHANGELOG.txt" "[${version%%+*}] - "
    plain_text "$dir/CHANGELOG.txt"
    readme_headers "$dir/CHANGELOG.txt" "$work/changelog-titles"
  done
  for kit in "$work/kit" "$tarball_dir"; do
    same_listing examples "$kit/examples"
    for f in examples/*; do
      same_text "$kit/$f" "$f"
    done
  done
}

notices_cover_links() {
  w32=build/win32/bin
  notices_cover "$work/zip/THIRD-PARTY-NOTICES.txt" zeltext.dll "$w32/zeltext.dll.map"
  notices_cover "$work/kit/THIRD-PARTY-NOTICES.txt" zeltext.dll "$w32/zeltext.dll.map"
  notices_cover "$work/kit/THIRD-PARTY-NOTICES.txt" zelhost.exe "$w32/zelhost.exe.map"
  notices_cover "$work/kit/THIRD-PARTY-NOTICES.txt" QUORVEX.dll "$w32/QUORVEX.dll.map"
  notices_cover "$tarball_dir/THIRD-PARTY-NOTICES.txt" libzeltext.so build/native/bin/libzeltext.so.map
  notices_cover "$tarball_dir/THIRD-PARTY-NOTICES.txt" zelhost build/native/bin/zelhost.map
  notices_cover "$tarball_dir/THIRD-PARTY-NOTICES.txt" libquorvex.so build/native/bin/libquorvex.so.map
  # The header libraries compiled in, which no map shows: from the line tables.
  python_check notices.check "$work/zip/THIRD-PARTY-NOTICES.txt" "$w32/zeltext.dll.debug"
  python_check notices.check "$work/kit/THIRD-PARTY-NOTICES.txt" "$w32/zeltext.dll.debug" \
    "$w32/zelhost.exe.debug" "$w32/QUORVEX.dll.debug"
  python_check notices.check "$tarball_dir/THIRD-PARTY-NOTICES.txt" build/native/bin/libzeltext.so.debug \
    build/native/bin/zelhost.debug build/native/bin/libquorvex.so.debug
}

# The text files of DIR: those without a NUL byte. Seeds for the fuzzers
# are bytes, not text.
texts_in() {
  find "$1" -type f ! -path '*/fuzz/corpus/*' | LC_ALL=C sort | while read -r f; do
    [ "$(tr -d '\000' <"$f" | wc -c)" -ne "$(wc -c <"$f")" ] || echo "$f"
  done
}

# Every text file for Notepad in the zips, for Linux in the tarball and the
# source archive.
text_files() {
  for f in $(texts_in "$work/zip") $(texts_in "$work/kit"); do
    windows_text "$f"
  done
  for f in $(texts_in "$tarball_dir"); do
    linux_text "$f"
  done
  $committed || return 0
  unpacks "$work/first/dist/$src_file" "$work/src"
  # LF only; a test's byte order mark is its fixture.
  for f in $(texts_in "$work/src"); do
    no_cr "$f"
  done
}

kit_warning="The QUORVEX.dll in this kit is a stand-in for the host's own runtime, made only to try the plug-in here:\
 never copy it beside the host, whose QUORVEX.dll it would replace."

# The oldest Windows tests/windows_imports.txt holds MODULE to.
oldest_windows() {
  awk -v module="$1" '$1 == "oldest" && $2 == module { print $3 }' tests/windows_imports.txt
}

# The newest symbol version of KIND that tests/linux_versions.txt lets FILE
# need: the oldest Linux it is promised to run on.
oldest_linux() {
  awk -v file="$1" -v kind="$2" '$1 == "oldest" && $2 == file && $3 == kind { print $4 }' tests/linux_versions.txt
}

linux_kit_warning="The libquorvex.so beside it is a stand-in for the host's runtime, made only for\
 zelhost: it is no host, and never goes where the host would load it in place of its own."

# readme VERSION ZIP-README KIT-README TARBALL-README: plain text under the
# version and the commit, the README's headers underlined, whole sentences,
# the reference for script writers; each with its own platform's steps and
# none of the other's; the kit's opens with the warning never to deploy its
# stand-in.
readme_files() {
  count=$(ls examples/*.zel | wc -l)
  sed -n 's/^#\{1,6\} //p' README.md | tr -d '`' >"$work/titles"
  for f in "$2" "$3" "$4"; do
    plain_text "$f"
    readme_top "$f" "$1"
    readme_headers "$f" "$work/titles"
    lacks "$f" zeltext-VERSION-
    carries_reference "$f"
    whole_sentences "$f"
  done
  holds "$2" "certutil -hashfile" && lacks "$2" "sha256sum -c" && lacks "$2" "On Linux"
  holds "$2" "32-bit (x86)" && holds "$2" "Get-FileHash"
  holds "$2" "It loads on Windows $(oldest_windows zeltext.dll) and every later Windows"
  opens_with "$3" "$kit_warning"
  holds "$3" "The kit runs on Windows $(oldest_windows zelhost.exe) and later"
  holds "$3" "The plug-in itself loads on Windows $(oldest_windows zeltext.dll) and later"
  holds "$3" 'zelhost.exe examples\' && lacks "$3" "sha256sum -c" && lacks "$3" "On Linux"
  holds "$3" 'zelhost.exe --check examples\*.zel'
  holds "$3" "$(ls examples/*.zel | wc -l) of $(ls examples/*.zel | wc -l) scripts gave their expected output"
  holds "$4" "sha256sum -c" && lacks "$4" "certutil" && lacks "$4" "On Windows"
  holds "$4" "./zelhost --check examples" && holds "$4" "$count of $count scripts gave their expected output"
  holds "$4" "$linux_kit_warning"
  holds "$4" "glibc $(oldest_linux zelhost GLIBC) or later"
  holds "$4" "GLIBCXX_$(oldest_linux zelhost GLIBCXX)"
  # zelhost's manual in both kits, its mark quoted.
  for f in "$3" "$4"; do
    holds "$f" '--update SCRIPT...' && holds "$f" 'its first line is "# zelhost: fails"'
    holds "$f" "help notes" && holds "$f" "130 Ctrl-C while a script ran"
  done
}

shipped_readmes() {
  readme_files "$version" "$work/zip/README.txt" "$work/kit/README.txt" "$tarball_dir/README.txt"
}

# The kit's README's first step, in a folder that holds only the kit:
# zelhost.exe --check examples\*.zel says that every example gave the output
# the kit holds for it, which the suites hold both builds to.
kit_checks_examples() {
  count=$(ls examples/*.zel | wc -l)
  gives 0 "$count of $count scripts gave their expected output" sh -c 'cd "$1" && "$2" "$3" zelhost.exe --check "$4"' \
    - "$work/kit" "$root/scripts/wine-run.sh" "$root/build/win32/wineprefix" 'examples\*.zel'
}

# wine_pose VERSION: Wine's name for that Windows (as winecfg sets it), and
# the version number that ver prints there.
wine_pose() {
  case $1 in
  XP) echo "winxp 5.1" ;;
  Vista) echo "vista 6.0" ;;
  7) echo "win7 6.1" ;;
  8) echo "win8 6.2" ;;
  8.1) echo "win81 6.3" ;;
  10) echo "win10 10.0" ;;
  esac
}

# The same under Wine posing as the oldest Windows the kit is promised to
# run on, then as the plug-in's oldest, where the kit loads it as a host
# there would: a prefix of its own, which keeps the version it was last given.
kit_checks_examples_as_oldest() {
  count=$(ls examples/*.zel | wc -l)
  prefix=$root/build/win32/wineprefix-oldest
  for module in zelhost.exe zeltext.dll; do
    set -- $(wine_pose "$(oldest_windows "$module")")
    gives 0 "" "$root/scripts/wine-run.sh" "$prefix" reg add 'HKCU\Software\Wine' /v Version /d "$1" /f
    gives 0 "Microsoft Windows $2." "$root/scripts/wine-run.sh" "$prefix" cmd /c ver
    gives 0 "$count of $count scripts gave their expected output" sh -c 'cd "$1" && "$2" "$3" zelhost.exe --check "$4"' \
      - "$work/kit" "$root/scripts/wine-run.sh" "$prefix" 'examples\*.zel'
  done
}

# The Linux kit's first step, in the unpacked tarball: ./zelhost --check
# examples finds libquorvex.so and libzeltext.so beside it.
linux_kit_checks_examples() {
  count=$(ls examples/*.zel | wc -l)
  gives 0 "$count of $count scripts gave their expected output" sh -c 'cd "$1" && ./zelhost --check examples' \
    - "$tarball_dir"
}

# What DIRTY=1 released from the clone: every binary, README and name
# carries VERSION+dirty, and there is no source archive.
dirty_release() {
  dirty=$version+dirty
  out=$1
  for f in "zeltext-$dirty-win32.zip" "zeltext-$dirty-win32-zelhost.zip" "zeltext-$dirty-linux-x86_64.tar.gz"; do
    has_file "$out" "$f"
  done
  lacks_file "$out" "$src_file"
  lacks_file "$out" "zeltext-$dirty-src.tar.gz"
  unpacks "$out/zeltext-$dirty-win32.zip" "$work/dirty/zip"
  unpacks "$out/zeltext-$dirty-win32-zelhost.zip" "$work/dirty/kit"
  unpacks "$out/zeltext-$dirty-linux-x86_64.tar.gz" "$work/dirty/tar"
  tarball=$work/dirty/tar/zeltext-$dirty-linux-x86_64
  artifacts_match pe i686-w64-mingw32-objdump i686-w64-mingw32-nm i686-w64-mingw32-windres \
    "$dirty" "$work/dirty/zip/zeltext.dll" build/win32/bin/QUORVEX.dll
  # The kit's programs are the clone's build, whose debug files lie beside
  # them, and each carries the +dirty version too.
  for f in zeltext.dll QUORVEX.dll zelhost.exe; do
    same_bytes "$work/dirty/kit/$f" "$clone/build/win32/bin/$f"
  done
  artifacts_match pe i686-w64-mingw32-objdump i686-w64-mingw32-nm i686-w64-mingw32-windres \
    "$dirty" "$clone/build/win32/bin/zeltext.dll" "$clone/build/win32/bin/QUORVEX.dll" "$clone/build/win32/bin/zelhost.exe"
  artifacts_match elf objdump nm objcopy "$dirty" "$tarball/libzeltext.so" "$tarball/libquorvex.so" "$tarball/zelhost"
  program_version "zelhost $dirty, plug-in $dirty" "$tarball/zelhost"
  program_version "zelhost $dirty, plug-in $dirty" \
    sh -c 'cd "$1" && "$2" "$3" zelhost.exe "$4"' - "$work/dirty/kit" "$root/scripts/wine-run.sh" "$root/build/win32/wineprefix"
  for f in "$work/dirty/zip/README.txt" "$work/dirty/kit/README.txt" "$tarball/README.txt"; do
    readme_top "$f" "$dirty"
  done
}

# In the clone, once its release is checked: a change to a tracked file
# stops the release, naming the file; DIRTY=1 releases it as VERSION+dirty.
dirty_tree() {
  clone=$work/first
  changed=plugin/user5.cpp
  echo "// changed" >>"$clone/$changed"
  gives 1 "$changed" sh -c 'cd "$1" && ./scripts/release.sh dirty-dist' - "$clone"
  empty_folder "$clone/dirty-dist"
  gives 0 "release $version+dirty:" sh -c 'cd "$1" && DIRTY=1 ./scripts/release.sh dirty-dist' - "$clone"
  dirty_release "$clone/dirty-dist"
}

if $committed; then
  check "released a clone" release_clone
  check "released the clone's source archive, unpacked" release_source_archive
elif [ -e .git ]; then
  echo "release: uncommitted changes, which a clone would not hold: releasing two copies of the tree"
  check "released two copies of the tree" release_copies
else
  echo "release: not a git checkout (an unpacked source archive?): releasing two copies of the tree;"
  echo "release: skipped, as they need a commit: the source archive's round trip and line ends, the refusal of changes"
  check "released two copies of the tree" release_copies
fi
check "binary archives byte-identical" same_archives
check "archives sorted, owned by 0:0, modes 0644 and 0755, tarballs in one folder" archives_as_promised
check "archives unpacked" unpack
check "shipped binaries are the tested ones, every SHA256SUMS complete and holding" shipped_as_tested
check "shipped DLL's properties" shipped_dll_properties
check "shipped debug files are the tested ones" shipped_debug_as_tested
check "shipped .so's properties" shipped_so_properties
check "shipped plug-ins without symbol tables" shipped_stripped
check "plug-in's objects call no unfortified function" plugin_fortified
check "licence and changelog in every archive, the examples in the kit, no stand-in in the deploy zip" archive_contents
check "notices cover every file of others linked in and every header library compiled in" notices_cover_links
check "every text file CRLF (byte order mark if non-ASCII) in the zips, LF in the tarballs" text_files
check "README.txt files plain text, each with its own steps" shipped_readmes
check "kit's zelhost.exe --check examples\\*.zel under Wine" kit_checks_examples
check "the same under Wine posing as the kit's oldest Windows, then the plug-in's" kit_checks_examples_as_oldest
check "Linux kit's zelhost --check examples in the unpacked tarball" linux_kit_checks_examples
! $committed || check "uncommitted changes refused, or released as +dirty" dirty_tree
finish "$tally"
