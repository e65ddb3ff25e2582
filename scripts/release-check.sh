#!/bin/sh
# The release must come out the same wherever and whenever it is built, and
# ship the binaries the suites tested: releases a clone of the repository,
# then the source archive that release wrote, unpacked in a folder without
# .git, compares the binary archives byte for byte, checks that their entries
# are sorted, compares the binaries and debug files in them with those of
# build/win32 and build/native, checks the checksums, the
# licence, the changelog, the notices, the README.txt files and the line ends
# of every text file, reads the shipped binaries' properties and runs the
# kit's zelhost.exe --check examples\*.zel, unpacked, under Wine. With a
# tally file, appends "release PASSED FAILED".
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
tally=${1:-}
root=$(pwd)
work=build/release-check
area=release
logs=$work

rm -rf "$work"
mkdir -p "$work"
if ! { build win32 zeltext zelhost && build native zeltext quorvex; } >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  echo "release: the tested binaries could not be built"
  failed=1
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

# The files a fresh clone would hold, as they are now in the working tree.
tree_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -co --exclude-standard | while read -r f; do [ -f "$f" ] && echo "$f"; done
  else
    find . \( -path ./build -o -path ./dist -o -name .git \) -prune -o -type f -print
  fi
}

# release_in DIR: make's release in DIR, into DIR/dist.
release_in() {
  (cd "$1" && ./scripts/release.sh dist)
}

release_clone() {
  git clone -q --no-hardlinks --no-checkout "$root" "$work/first" &&
    git -C "$work/first" checkout -q --detach "$(git rev-parse HEAD)" && release_in "$work/first"
}

release_source_archive() {
  mkdir -p "$work/second" &&
    tar -xzf "$work/first/dist/$src_file" -C "$work/second" &&
    release_in "$work/second/zeltext-$version-src"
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
    copy_tree "$work/second" && release_in "$work/second"
}

second_dist() {
  if $committed; then echo "$work/second/zeltext-$version-src/dist"; else echo "$work/second/dist"; fi
}

same_archives() {
  for f in $binary_archives; do
    cmp "$work/first/dist/$f" "$(second_dist)/$f" || return 1
  done
}

# One SHA256SUMS over every archive, the source archive among them.
sums_cover_archives() {
  want=$binary_archives
  ! $committed || want="$want $src_file"
  got=$(awk '{ print $2 }' "$work/first/dist/SHA256SUMS" | sort | tr '\n' ' ')
  want=$(echo $want | tr ' ' '\n' | sort | tr '\n' ' ')
  [ "$got" = "$want" ] || { echo "SHA256SUMS covers [ $got], want [ $want]"; return 1; }
}

unpack() {
  mkdir -p "$work/zip" "$work/kit" "$work/tar" &&
    (cd "$work/zip" && unzip -q "$root/$work/first/dist/$zip_file") &&
    (cd "$work/kit" && unzip -q "$root/$work/first/dist/$kit_file") &&
    tar -xzf "$work/first/dist/$tar_file" -C "$work/tar"
}

# The shipped binaries are the tested ones, and each archive's checksums hold.
shipped_as_tested() {
  (cd "$work/zip" && sha256sum -c SHA256SUMS) || return 1
  (cd "$work/kit" && sha256sum -c SHA256SUMS) || return 1
  (cd "$work/tar"/* && sha256sum -c SHA256SUMS) || return 1
  (cd "$work/first/dist" && sha256sum -c SHA256SUMS) || return 1
  cmp "$work/zip/zeltext.dll" build/win32/bin/zeltext.dll || return 1
  cmp "$work/kit/zeltext.dll" build/win32/bin/zeltext.dll || return 1
  cmp "$work/kit/zelhost.exe" build/win32/bin/zelhost.exe || return 1
  cmp "$work/kit/QUORVEX.dll" build/win32/bin/QUORVEX.dll || return 1
  cmp "$work/tar"/*/libzeltext.so build/native/bin/libzeltext.so
}

shipped_dll_properties() {
  sh tests/check_artifacts.sh pe i686-w64-mingw32-objdump i686-w64-mingw32-nm i686-w64-mingw32-windres \
    "$version" "$root/$work/zip/zeltext.dll" build/win32/bin/QUORVEX.dll build/win32/bin/zelhost.exe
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

# The text as the tree holds it: no CR, no byte order mark.
as_in_tree() {
  tr -d '\r' <"$1" | sed '1s/^\xef\xbb\xbf//'
}

# The deploy zip never holds the stand-in runtime; every archive holds the
# licence and the changelog; the kit every example and its expected output.
archive_contents() {
  [ ! -e "$work/zip/QUORVEX.dll" ] || { echo "the deploy zip holds QUORVEX.dll"; return 1; }
  for dir in "$work/zip" "$work/kit" "$work/tar"/*; do
    as_in_tree "$dir/LICENSE" | cmp - LICENSE || return 1
    [ -s "$dir/THIRD-PARTY-NOTICES.txt" ] || { echo "no notices in $dir"; return 1; }
    grep -q "^\[${version%%+*}\] - " "$dir/CHANGELOG.txt" || { echo "no CHANGELOG.txt with $version in $dir"; return 1; }
  done
  for f in examples/*.zel examples/*.out; do
    as_in_tree "$work/kit/$f" | cmp - "$f" || return 1
  done
  [ "$(ls "$work/kit/examples" | wc -l)" -eq "$(ls examples/*.zel examples/*.out | wc -l)" ]
}

# line_ends DIR crlf|lf: every text file (one without a NUL byte) of DIR has
# those line ends; with crlf, a byte order mark exactly when it holds
# non-ASCII, as Notepad needs. Seeds for the fuzzers are bytes, not text.
line_ends() {
  status=0
  cr=$(printf '\r')
  for f in $(cd "$1" && find . -type f ! -path './fuzz/corpus/*' | sort); do
    file=$1/$f
    [ "$(tr -d '\000' <"$file" | wc -c)" -eq "$(wc -c <"$file")" ] || continue
    case $2 in
    crlf)
      [ "$(tr -cd '\n' <"$file" | wc -c)" -eq "$(grep -c "$cr\$" "$file")" ] &&
        [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" = '\n' ] ||
        { echo "$file: not every line ends in CRLF"; status=1; }
      bom=false
      [ "$(head -c 3 "$file" | od -An -tx1 | tr -d ' ')" != efbbbf ] || bom=true
      non_ascii=false
      ! LC_ALL=C grep -q "$(printf '[\200-\377]')" "$file" || non_ascii=true
      [ "$bom" = "$non_ascii" ] || { echo "$file: byte order mark $bom, but non-ASCII $non_ascii"; status=1; }
      ;;
    lf) ! grep -q "$cr" "$file" || { echo "$file: CR in a text for Linux"; status=1; } ;;
    esac
  done
  return $status
}

archives_line_ends() {
  line_ends "$work/zip" crlf && line_ends "$work/kit" crlf && line_ends "$work/tar" lf || return 1
  ! $committed || { mkdir -p "$work/src" && tar -xzf "$work/first/dist/$src_file" -C "$work/src" && line_ends "$work/src" lf; }
}

# notices_cover NOTICES FILE MAP: every archive and start file of others the
# map names is listed for FILE in the notices.
notices_cover() {
  listed=$(tr -d '\r' <"$1" | awk -v file="$2 links in:" '$0 == file { on = 1; next }
    on && /^  / { print; next } { on = 0 }' | tr ' ' '\n' | sed '/^$/d')
  status=0
  for f in $(./scripts/notices.sh --inputs "$3"); do
    echo "$listed" | grep -qxF "$(basename "$f")" || { echo "$1: $2 links $f, not in the notices"; status=1; }
  done
  return $status
}

notices_cover_links() {
  w32=build/win32/bin
  notices_cover "$work/zip/THIRD-PARTY-NOTICES.txt" zeltext.dll "$w32/zeltext.dll.map" &&
    notices_cover "$work/kit/THIRD-PARTY-NOTICES.txt" zeltext.dll "$w32/zeltext.dll.map" &&
    notices_cover "$work/kit/THIRD-PARTY-NOTICES.txt" zelhost.exe "$w32/zelhost.exe.map" &&
    notices_cover "$work/kit/THIRD-PARTY-NOTICES.txt" QUORVEX.dll "$w32/QUORVEX.dll.map" &&
    notices_cover "$work/tar"/*/THIRD-PARTY-NOTICES.txt libzeltext.so build/native/bin/libzeltext.so.map
}

# Plain text: no Markdown syntax (pipes, backticks, # headers, fences), lines
# of at most 80 characters, CRLF in the zips and LF in the tarball, the
# version and the commit at the top, and the archives named by that version;
# the kit's first lines warn of the stand-in.
plain_readme() {
  text=$(tr -d '\r' <"$1" | sed '1s/^\xef\xbb\xbf//')
  echo "$text" | grep -nE '\||`|^#|^```|^~~~' && { echo "$1: Markdown syntax above"; return 1; }
  echo "$text" | awk -v f="$1" 'length > 80 { print f ":" NR ": " length " characters"; bad = 1 } END { exit bad }' ||
    return 1
  echo "$text" | head -n 1 | grep -qF "zeltext $version" || { echo "$1: no version in the first line"; return 1; }
  echo "$text" | sed -n 2p | grep -qE 'commit [0-9a-f]{40}' || { echo "$1: no commit in the second line"; return 1; }
  echo "$text" | grep -n 'zeltext-VERSION-' && { echo "$1: archives named by VERSION, not $version"; return 1; }
  lines=$(wc -l <"$1")
  case $2 in
  crlf) [ "$(grep -c "$(printf '\r')\$" "$1")" -eq "$lines" ] || { echo "$1: not every line ends in CRLF"; return 1; } ;;
  lf) ! grep -q "$(printf '\r')" "$1" || { echo "$1: CR in a Linux text"; return 1; } ;;
  esac
}

readme_files() {
  plain_readme "$work/zip/README.txt" crlf && plain_readme "$work/tar"/*/README.txt lf &&
    plain_readme "$work/kit/README.txt" crlf || return 1
  tr -d '\r' <"$work/kit/README.txt" | sed -n 3,6p | grep -q 'stand-in' ||
    { echo "the kit's README.txt does not open with the stand-in warning"; return 1; }
  tr -d '\r' <"$work/tar"/*/README.txt | grep -q 'On Windows' &&
    { echo "the tarball's README.txt gives the Windows steps"; return 1; }
  return 0
}

# The kit's README's first step, in a folder that holds only the kit:
# zelhost.exe --check examples\*.zel says that every example gave the output
# the kit holds for it, which the suites hold both builds to.
kit_checks_examples() {
  count=$(ls examples/*.zel | wc -l)
  (cd "$work/kit" && "$root/scripts/wine-run.sh" "$root/build/win32/wineprefix" zelhost.exe --check 'examples\*.zel') \
    >"$work/kit-check.txt" 2>&1
  code=$?
  cat "$work/kit-check.txt"
  [ "$code" -eq 0 ] && tr -d '\r' <"$work/kit-check.txt" | grep -qx "$count of $count scripts gave their expected output"
}

# In the clone, once its release is checked: a change to a tracked file
# stops the release, naming the file; DIRTY=1 releases it as VERSION+dirty,
# in the names and in the DLL's resource.
dirty_tree() {
  clone=$work/first
  echo "// changed" >>"$clone/functions/user5.cpp"
  if (cd "$clone" && ./scripts/release.sh dirty-dist) >"$work/refused.txt" 2>&1; then
    echo "a release of uncommitted changes went ahead"
    return 1
  fi
  cat "$work/refused.txt"
  grep -q "functions/user5.cpp" "$work/refused.txt" || return 1
  [ ! -e "$clone/dirty-dist" ] || [ -z "$(ls "$clone/dirty-dist")" ] || return 1
  (cd "$clone" && DIRTY=1 ./scripts/release.sh dirty-dist) || return 1
  ls "$clone/dirty-dist"
  for f in "zeltext-$version+dirty-win32.zip" "zeltext-$version+dirty-win32-zelhost.zip" \
    "zeltext-$version+dirty-linux-x86_64.tar.gz"; do
    [ -f "$clone/dirty-dist/$f" ] || { echo "no $f"; return 1; }
  done
  [ ! -e "$clone/dirty-dist/$src_file" ] && [ ! -e "$clone/dirty-dist/zeltext-$version+dirty-src.tar.gz" ] ||
    { echo "a source archive of uncommitted changes"; return 1; }
  mkdir -p "$work/dirty" && (cd "$work/dirty" && unzip -q "$root/$clone/dirty-dist/zeltext-$version+dirty-win32.zip") &&
    sh tests/check_artifacts.sh pe i686-w64-mingw32-objdump i686-w64-mingw32-nm i686-w64-mingw32-windres \
      "$version+dirty" "$work/dirty/zeltext.dll" build/win32/bin/QUORVEX.dll
}

if $committed; then
  check "released a clone" release_clone
  check "released the clone's source archive, unpacked" release_source_archive
elif [ -e .git ]; then
  echo "release: uncommitted changes, which a clone would not hold: releasing two copies of the tree"
  check "released two copies of the tree" release_copies
else
  echo "release: not a git checkout (an unpacked source archive?): releasing two copies of the tree;"
  echo "release: skipped, as they need a commit: the source archive's round trip, the refusal of changes"
  check "released two copies of the tree" release_copies
fi
check "binary archives byte-identical" same_archives
check "archive entries sorted" archives_sorted
check "one SHA256SUMS over the archives" sums_cover_archives
check "archives unpacked" unpack
check "shipped binaries are the tested ones, checksums hold" shipped_as_tested
check "shipped DLL's properties" shipped_dll_properties
check "shipped debug files are the tested ones" shipped_debug_as_tested
check "shipped .so's properties" shipped_so_properties
check "licence and changelog in every archive, the examples in the kit, no stand-in in the deploy zip" archive_contents
check "notices cover every archive linked in" notices_cover_links
check "README.txt files plain text" readme_files
check "text files' line ends" archives_line_ends
check "kit's zelhost.exe --check examples\\*.zel under Wine" kit_checks_examples
! $committed || check "uncommitted changes refused, or released as +dirty" dirty_tree
finish "$tally"
