#!/bin/sh
# The release must come out the same wherever and whenever it is built, and
# ship the binaries the suites tested: releases a clone of the repository,
# then the source archive that release wrote, unpacked in a folder without
# .git, and runs on what they wrote the checks of scripts/releasecheck (the
# archives' bytes, entries, owners, modes and times, the shipped binaries
# against the tested ones and the binary contract, the checksums, the
# licence, the changelog, the notices, the README.txt files and the line
# ends of every text file), then the kit's zelhost.exe --check
# examples\*.zel, unpacked, under Wine (and with Wine posing as the oldest
# Windows promised), and the Linux kit's ./zelhost --check examples in the
# unpacked tarball, and again in a root folder of glibc's files alone. Its
# first step runs the checks' own cases (pytest), its last holds the list of
# checks that must have run. With a tally file, appends "release PASSED
# FAILED" and "pytest PASSED FAILED".
#
# A clone holds only what is committed. With uncommitted changes (or outside
# a git checkout, which it says) it releases two copies of the working tree instead, each
# stamped as HEAD so that they carry the version the suites' builds carry,
# and leaves out the source archive's round trip, which needs a commit.
#
# The tested binaries it compares with are built first, as the suites build
# them (nothing to do after make test's suites).
#   release-check.sh [--self-test] [TALLY]
. "$(dirname "$0")/common.sh"
self_test_only=false
[ "${1:-}" != --self-test ] || { self_test_only=true; shift; }
tally=${1:-}
root=$(pwd)
work=build/release-check
area=release
logs=$work
ran=$root/$work/ran

rm -rf "$work"
mkdir -p "$work"
: >"$ran"

# py MODULE.FUNCTION ARG...: one check of scripts/releasecheck; what it finds
# fails the step it runs in.
py() {
  PYTHONPATH="$root/scripts" RELEASECHECK_RAN=$ran /usr/bin/python3 -m releasecheck "$@" || faults=$((faults + 1))
}

# The checks' cases, each a small artifact broken in the one way a check
# exists for; their count goes to the tally as "pytest PASSED FAILED".
self_test() {
  ZEL_PYTEST_TALLY=$tally /usr/bin/python3 -m pytest -q -p no:cacheprovider --basetemp="$root/$work/pytest" \
    "$root/scripts/releasecheck/tests"
}
check "every check catches what it exists for (--self-test)" self_test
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
w32=build/win32/bin
nat=build/native/bin

committed=false
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ] && [ -z "$(git status --porcelain)" ]; then
  committed=true
fi
# The commit's time, which every entry carries (none to hold outside git).
epoch=$(git log -1 --format=%ct 2>/dev/null) || epoch=-

# release_in DIR: make's release in DIR, into DIR/dist.
release_in() {
  (cd "$1" && ./scripts/release.sh dist)
}

# Under umask 002, so that a mode the release leaves to a checkout's files
# shows (the source archive's, say); the second release under another.
release_clone() {
  (umask 002 && git clone -q --no-hardlinks --no-checkout "$root" "$work/first" &&
    git -C "$work/first" checkout -q --detach "$(git rev-parse HEAD)" && release_in "$work/first")
}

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

first=$work/first/dist
if $committed; then second=$work/second/zeltext-$version-src/dist; else second=$work/second/dist; fi

same_archives() {
  for f in $binary_archives; do
    py files.same_bytes "$first/$f" "$second/$f"
  done
}

# Both releases' archives, the second made under umask 077.
archives_as_promised() {
  for archive in "$first"/*.zip "$first"/*.tar.gz; do
    py archives.entries_sorted "$archive"
  done
  for dist in "$first" "$second"; do
    py archives.zip_metadata "$dist/$zip_file" "$epoch"
    py archives.zip_metadata "$dist/$kit_file" "$epoch"
    py archives.tar_metadata "$dist/$tar_file" "$epoch" zelhost
  done
  py archives.tar_one_folder "$first/$tar_file"
  $committed || return 0
  py archives.tar_one_folder "$first/$src_file"
  py archives.source_metadata "$first/$src_file" . "$epoch"
}

# unpacks ARCHIVE DIR
unpacks() {
  mkdir -p "$2" && case $1 in
  *.zip) unzip -q "$1" -d "$2" ;;
  *) tar -xzf "$1" -C "$2" ;;
  esac
}

unpack() {
  unpacks "$first/$zip_file" "$work/zip" && unpacks "$first/$kit_file" "$work/kit" &&
    unpacks "$first/$tar_file" "$work/tar"
}
tarball_dir=$work/tar/zeltext-$version-linux-x86_64

# The shipped binaries are the tested ones, and every SHA256SUMS names every
# other file beside it and holds.
shipped_as_tested() {
  for dir in "$work/zip" "$work/kit" "$tarball_dir" "$first"; do
    py sums.sums_cover "$dir"
  done
  for f in zip/zeltext.dll kit/zeltext.dll kit/zelhost.exe kit/QUORVEX.dll; do
    py files.same_bytes "$work/$f" "$w32/${f#*/}"
  done
  for f in libzeltext.so zelhost libquorvex.so; do
    py files.same_bytes "$tarball_dir/$f" "$nat/$f"
  done
}

shipped_dll_properties() {
  py pe.artifacts i686-w64-mingw32-objdump "$version" tests/windows_imports.txt "$work/zip/zeltext.dll" \
    "$w32/QUORVEX.dll" "$w32/zelhost.exe"
}

# The shipped debug files are the tested ones, which the suites checked
# against their plug-ins' .gnu_debuglink.
shipped_debug_as_tested() {
  py files.same_bytes "$work/zip/zeltext.dll.debug" "$w32/zeltext.dll.debug"
  py files.same_bytes "$tarball_dir/libzeltext.so.debug" "$nat/libzeltext.so.debug"
  py files.same_bytes "$work/zip/zeltext.pdb" "$w32/zeltext.pdb"
}

# Windows debuggers take the deploy zip's zeltext.pdb for its zeltext.dll and
# name User5 and User6 from it.
shipped_pdb() {
  py pdb.matches "$work/zip/zeltext.dll" "$work/zip/zeltext.pdb"
  py pdb.has_publics "$work/zip/zeltext.pdb" _User5 _User6
}

shipped_so_properties() {
  py elf.artifacts "$version" "$tarball_dir/libzeltext.so" "$tarball_dir/libquorvex.so" "$tarball_dir/zelhost"
}

# Symbols live in the debug files alone.
shipped_stripped() {
  py pe.no_symtab "$work/zip/zeltext.dll" "$work/kit/zelhost.exe" "$work/kit/QUORVEX.dll"
  py elf.no_symtab "$tarball_dir/libzeltext.so" "$tarball_dir/zelhost" "$tarball_dir/libquorvex.so"
}

# zel_string.cpp copies into a buffer whose size only the caller knows: one
# memcpy in the source, which GCC emits as two calls.
plugin_fortified() {
  py fortify.plugin_fortified "$(cc -print-file-name=libc.so.6)" zel_string.cpp.o:memcpy:2 \
    "$nat/libzeltext.so.map" build/native
}

# The plug-in's code comes out the same without _FORTIFY_SOURCE; the
# others import the checking forms their own objects call.
shipped_fortified() {
  py fortify.shipped_fortified build/native "$nat" "$tarball_dir/zelhost" "$tarball_dir/libquorvex.so"
}

archive_contents() {
  py contents.archive_contents "$version" "$work/zip" "$work/kit" "$tarball_dir" .
}

notices_cover_links() {
  # lld links zeltext.dll: its PDB names the files of others it took.
  for f in zip/zeltext.dll kit/zeltext.dll kit/zelhost.exe kit/QUORVEX.dll; do
    link=$w32/${f#*/}.map
    [ "${f#*/}" != zeltext.dll ] || link=$w32/zeltext.pdb
    py notices.notices_cover "$work/${f%/*}/THIRD-PARTY-NOTICES.txt" "${f#*/}" "$link"
  done
  for f in libzeltext.so zelhost libquorvex.so; do
    py notices.notices_cover "$tarball_dir/THIRD-PARTY-NOTICES.txt" "$f" "$nat/$f.map"
  done
  # The header libraries compiled in, which no map shows: from the line tables.
  py notices.check "$work/zip/THIRD-PARTY-NOTICES.txt" "$w32/zeltext.dll.debug"
  py notices.check "$work/kit/THIRD-PARTY-NOTICES.txt" "$w32/zeltext.dll.debug" "$w32/zelhost.exe.debug" \
    "$w32/QUORVEX.dll.debug"
  py notices.check "$tarball_dir/THIRD-PARTY-NOTICES.txt" "$nat/libzeltext.so.debug" "$nat/zelhost.debug" \
    "$nat/libquorvex.so.debug"
}

# Every text file for Notepad in the zips, for Linux in the tarball and the
# source archive.
text_files() {
  py texts.text_files windows "$work/zip" "$work/kit"
  py texts.text_files linux "$tarball_dir"
  $committed || return 0
  unpacks "$first/$src_file" "$work/src" && py texts.text_files source "$work/src"
}

shipped_readmes() {
  py readmes.readme_files "$version" "$work/zip/README.txt" "$work/kit/README.txt" "$tarball_dir/README.txt" \
    README.md tests/windows_imports.txt tests/linux_versions.txt examples
}

# Each against its own zelhost's --help, the kit's under Wine.
kit_manuals() {
  py manual.manual_holds_help "$tarball_dir/README.txt" "$tarball_dir/zelhost"
  py manual.manual_holds_help "$work/kit/README.txt" sh -c 'cd "$1" && "$2" "$3" zelhost.exe "$4"' - "$work/kit" \
    "$root/scripts/wine-run.sh" "$root/build/win32/wineprefix"
}

kit_checks_examples() {
  py runs.kit_examples "$work/kit" "$root/scripts/wine-run.sh" "$root/build/win32/wineprefix" examples
}

kit_checks_examples_as_oldest() {
  py runs.kit_examples_as_oldest "$work/kit" "$root/scripts/wine-run.sh" "$root/build/win32/wineprefix-oldest" \
    examples tests/windows_imports.txt
}

linux_kit_checks_examples() {
  py runs.linux_kit_examples "$tarball_dir" examples
}

# The same in a root folder of glibc's files alone, under chroot: the kit
# needs no library that a system may lack or name otherwise.
linux_kit_checks_examples_on_glibc_alone() {
  py glibc_only.kit_examples "$tarball_dir" examples "$root/$work"
}

# What DIRTY=1 released from the clone: every binary, README and name
# carries VERSION+dirty, and there is no source archive.
dirty_release() {
  dirty=$version+dirty
  out=$1
  py files.has_file "$out" "zeltext-$dirty-win32.zip" "zeltext-$dirty-win32-zelhost.zip" \
    "zeltext-$dirty-linux-x86_64.tar.gz"
  py files.lacks_file "$out" "$src_file" "zeltext-$dirty-src.tar.gz"
  unpacks "$out/zeltext-$dirty-win32.zip" "$work/dirty/zip" && unpacks "$out/zeltext-$dirty-win32-zelhost.zip" \
    "$work/dirty/kit" && unpacks "$out/zeltext-$dirty-linux-x86_64.tar.gz" "$work/dirty/tar" || return 1
  tarball=$work/dirty/tar/zeltext-$dirty-linux-x86_64
  cw32=$clone/build/win32/bin
  py pe.artifacts i686-w64-mingw32-objdump "$dirty" tests/windows_imports.txt "$work/dirty/zip/zeltext.dll" "$w32/QUORVEX.dll"
  # The kit's programs are the clone's build, whose debug files lie beside
  # them, and each carries the +dirty version too.
  for f in zeltext.dll QUORVEX.dll zelhost.exe; do
    py files.same_bytes "$work/dirty/kit/$f" "$cw32/$f"
  done
  py pe.artifacts i686-w64-mingw32-objdump "$dirty" tests/windows_imports.txt "$cw32/zeltext.dll" \
    "$cw32/QUORVEX.dll" "$cw32/zelhost.exe"
  py elf.artifacts "$dirty" "$tarball/libzeltext.so" "$tarball/libquorvex.so" "$tarball/zelhost"
  py runs.program_version "zelhost $dirty, plug-in $dirty" "$tarball/zelhost"
  py runs.program_version "zelhost $dirty, plug-in $dirty" \
    sh -c 'cd "$1" && "$2" "$3" zelhost.exe "$4"' - "$work/dirty/kit" "$root/scripts/wine-run.sh" "$root/build/win32/wineprefix"
  for f in "$work/dirty/zip/README.txt" "$work/dirty/kit/README.txt" "$tarball/README.txt"; do
    py texts.readme_top "$f" "$dirty"
  done
}

# In the clone, once its release is checked: a change to a tracked file
# stops the release, naming the file; DIRTY=1 releases it as VERSION+dirty.
dirty_tree() {
  clone=$work/first
  changed=plugin/user5.cpp
  echo "// changed" >>"$clone/$changed"
  py runs.gives 1 "$changed" sh -c 'cd "$1" && ./scripts/release.sh dirty-dist' - "$clone"
  py files.empty_folder "$clone/dirty-dist"
  py runs.gives 0 "release $version+dirty:" sh -c 'cd "$1" && DIRTY=1 ./scripts/release.sh dirty-dist' - "$clone"
  dirty_release "$clone/dirty-dist"
}

every_check_ran() {
  py sequence.every_check_ran "$ran" "$committed"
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
check "shipped zeltext.pdb is the DLL's, with User5 and User6" shipped_pdb
check "shipped .so's properties" shipped_so_properties
check "shipped plug-ins without symbol tables" shipped_stripped
check "plug-in's objects call no unfortified function" plugin_fortified
check "shipped zelhost and libquorvex.so built with _FORTIFY_SOURCE" shipped_fortified
check "licence and changelog in every archive, the examples in the kit, no stand-in in the deploy zip" archive_contents
check "notices cover every file of others linked in and every header library compiled in" notices_cover_links
check "every text file CRLF (byte order mark if non-ASCII) in the zips, LF in the tarballs" text_files
check "README.txt files plain text, each with its own steps" shipped_readmes
check "each kit's manual holds every option and exit status its zelhost --help gives" kit_manuals
check "kit's zelhost.exe --check examples\\*.zel under Wine" kit_checks_examples
check "the same under Wine posing as the kit's oldest Windows, then the plug-in's" kit_checks_examples_as_oldest
check "Linux kit's zelhost --check examples in the unpacked tarball" linux_kit_checks_examples
check "the same in a root folder of glibc's files alone (chroot)" linux_kit_checks_examples_on_glibc_alone
! $committed || check "uncommitted changes refused, or released as +dirty" dirty_tree
check "every check that must run ran" every_check_ran
finish "$tally"
