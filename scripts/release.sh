#!/bin/sh
# Builds the release from the win32 and native presets and writes into OUT
# (dist/ by default) the deploy zip, the Linux tarball, the Windows try-out
# kit, the source archive and one SHA256SUMS over them. Every entry gets the
# commit's time, one owner and one mode, in sorted order, so that two builds
# of one commit give the same bytes, in a git checkout or in the unpacked
# source archive. A checkout with uncommitted changes is refused, unless
# DIRTY=1: then every version it carries is VERSION+dirty, and there is no
# source archive, since no commit holds what was built.
#   release.sh [OUT]
set -eu
out=${1:-dist}
mkdir -p "$out"
out=$(cd "$out" && pwd)
. "$(dirname "$0")/common.sh"
stage=build/release
export TZ=UTC LC_ALL=C

# The commit: git's in a checkout (of this folder, not of one around it),
# else the one git archive stamped into scripts/commit-stamp.
suffix=""
in_git=false
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
  in_git=true
  commit=$(git rev-parse HEAD)
  time=$(git log -1 --format=%ct)
  changed=$(git status --porcelain --untracked-files=no)
  if [ -n "$changed" ] && [ "${DIRTY:-}" != 1 ]; then
    echo "release: uncommitted changes to tracked files:" >&2
    echo "$changed" | sed 's/^/  /' >&2
    echo "release: commit them, or make release DIRTY=1 to release them as VERSION+dirty" >&2
    exit 1
  fi
  [ -z "$changed" ] || suffix=+dirty
else
  read -r commit time <scripts/commit-stamp
  case $commit in
  [0-9a-f]*) ;;
  *)
    echo "release: neither a git checkout nor an unpacked source archive: no commit to name" >&2
    exit 1
    ;;
  esac
  [ "${DIRTY:-}" != 1 ] || suffix=+dirty
fi
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$time}

# Only what ships: the plug-ins, and for the kits zelhost and the runtime.
version_suffix=$suffix
release_build() {
  log=build/release-$1.log
  if ! build "$@" >"$log" 2>&1; then
    cat "$log"
    echo "release: the $1 build failed" >&2
    exit 1
  fi
}
release_build win32 zeltext zelhost
release_build native zeltext zelhost
version=$(built_version)
[ -n "$version" ] || { echo "release: no version in zel_version.h" >&2; exit 1; }
if ! grep -q "^## \[${version%"$suffix"}\] - [0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\$" CHANGELOG.md; then
  echo "release: CHANGELOG.md has no entry \"## [${version%"$suffix"}] - YYYY-MM-DD\"" >&2
  exit 1
fi

# readme TITLE SECTIONS LEAVE-OUT: plain text from the README's blocks between
# "SECTION: begin" and "SECTION: end" comments, for each of SECTIONS in turn,
# without those of LEAVE-OUT (the other platform's steps), under the version
# and the commit. The archives' names there carry this release's version, not
# VERSION (but for +dirty, whose longer names would widen the table past 80
# columns).
readme() {
  named=$version
  [ -z "$suffix" ] || named=VERSION
  echo "zeltext $version: $1"
  echo "Built from commit $commit of $(date -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%d)"
  [ -z "$suffix" ] || echo "and changes to it that were not committed"
  echo
  for keep in $2; do
    awk -v keep="$keep" -v drop="$3" '
      index($0, "<!-- " keep ": begin -->") { on = 1; next }
      index($0, "<!-- " keep ": end -->") { on = 0; print ""; next }
      index($0, "<!-- " drop ": begin -->") { off = 1; next }
      index($0, "<!-- " drop ": end -->") { off = 0; next }
      on && !off' README.md
  done | sed "s/zeltext-VERSION-/zeltext-$named-/g" |
    pandoc -f markdown-smart -t plain --columns=78 --lua-filter scripts/readme-plain.lua | sed 's/ *$//'
}

# For Windows' Notepad as it was before Windows 10: CRLF line ends, and on a
# file beyond ASCII a byte order mark, without which it would read the UTF-8
# as the ANSI code page. Every file of DIR but the binaries, in place.
for_notepad() {
  find "$1" -type f ! -name '*.dll' ! -name '*.exe' ! -name '*.debug' ! -name '*.pdb' | while read -r f; do
    { ! LC_ALL=C grep -q "$(printf '[\200-\377]')" "$f" || printf '\357\273\277'; sed 's/$/\r/' "$f"; } >"$f.crlf" &&
      mv "$f.crlf" "$f"
  done
}

# stage DIR LINE-ENDS MAP...: LICENSE, the changelog and the notices for the
# files the maps were linked with, every text in the line ends given (crlf
# for Windows), one time and one mode for all (0644, folders 0755), and a
# SHA256SUMS over them.
stage() {
  dir=$1
  line_ends=$2
  shift 2
  cp LICENSE "$dir/"
  cp "$stage/CHANGELOG.txt" "$dir/"
  PYTHONPATH=scripts /usr/bin/python3 -B -m releasecheck.notices "$@" >"$dir/THIRD-PARTY-NOTICES.txt"
  [ "$line_ends" = lf ] || for_notepad "$dir"
  (cd "$dir" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | sort | xargs sha256sum >SHA256SUMS)
  [ "$line_ends" = lf ] || for_notepad "$dir/SHA256SUMS"
  find "$dir" -type f -exec chmod 0644 {} +
  find "$dir" -type d -exec chmod 0755 {} +
  find "$dir" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# zip_flat DIR ZIP: the files of DIR at the zip's top, as Windows makes a
# folder of the zip's name when it extracts it; -X leaves out owners and
# extra times, -D folder entries.
zip_flat() {
  (cd "$1" && find . -type f | sed 's|^\./||' | sort | zip -X -q -D "$2" -@)
}

w32=build/win32/bin
rm -rf "$stage"
mkdir -p "$stage"
# The changelog as plain text, as the README.
pandoc -f markdown-smart -t plain --columns=78 --lua-filter scripts/readme-plain.lua CHANGELOG.md |
  sed 's/ *$//' >"$stage/CHANGELOG.txt"
win="$stage/win32"
mkdir -p "$win"
cp "$w32/zeltext.dll" "$w32/zeltext.dll.debug" "$w32/zeltext.pdb" "$win/"
readme "the plug-in for Windows" release-readme linux >"$win/README.txt"
# lld links the plug-in, and its PDB names the files of others it took.
stage "$win" crlf "zeltext.dll=$w32/zeltext.pdb"

# The examples with the output each gives, for zelhost --check.
kit="$stage/kit"
mkdir -p "$kit/examples"
cp "$w32/zelhost.exe" "$w32/QUORVEX.dll" "$w32/zeltext.dll" "$kit/"
cp examples/*.zel examples/*.out "$kit/examples/"
readme "zelhost, to try the plug-in on Windows" "kit-readme zelhost-manual reference" linux >"$kit/README.txt"
stage "$kit" crlf "zelhost.exe=$w32/zelhost.exe.map" "QUORVEX.dll=$w32/QUORVEX.dll.map" "zeltext.dll=$w32/zeltext.pdb"

# The plug-in, and beside it the Linux kit: zelhost finds libquorvex.so and
# libzeltext.so in its own folder.
linux_name=zeltext-$version-linux-x86_64
linux="$stage/$linux_name"
nat=build/native/bin
mkdir -p "$linux/examples"
cp "$nat/libzeltext.so" "$nat/libzeltext.so.debug" "$nat/zelhost" "$nat/libquorvex.so" "$linux/"
cp examples/*.zel examples/*.out "$linux/examples/"
readme "the plug-in for Linux" "release-readme zelhost-manual" windows >"$linux/README.txt"
stage "$linux" lf "libzeltext.so=$nat/libzeltext.so.map" "zelhost=$nat/zelhost.map" "libquorvex.so=$nat/libquorvex.so.map"
# The one program to run as unpacked; its time stays the commit's.
chmod 0755 "$linux/zelhost"

zip_file=zeltext-$version-win32.zip
kit_file=zeltext-$version-win32-zelhost.zip
tar_file=$linux_name.tar.gz
src_file=zeltext-$version-src.tar.gz
rm -f "$out/$zip_file" "$out/$kit_file" "$out/$tar_file" "$out/$src_file" "$out/SHA256SUMS"
zip_flat "$win" "$out/$zip_file"
zip_flat "$kit" "$out/$kit_file"
# A folder of its own, as a tarball is expected to have.
tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner --format=gnu \
  -C "$stage" -cf - "$linux_name" | gzip -9 -n >"$out/$tar_file"
files="$kit_file $zip_file $tar_file"
if $in_git && [ -z "$suffix" ]; then
  # git archive gives every entry the commit's time, and stamps its id and
  # time into scripts/commit-stamp (.gitattributes).
  git -c tar.umask=0022 archive --format=tar --prefix="zeltext-$version-src/" HEAD | gzip -9 -n >"$out/$src_file"
  files="$files $src_file"
fi
(cd "$out" && sha256sum $(echo "$files" | tr ' ' '\n' | sort) >SHA256SUMS)
echo "release $version:"
(cd "$out" && ls -l $files SHA256SUMS | awk '{ print "  " $NF " (" $5 " bytes)" }')
[ -z "$suffix" ] || echo "release: no $src_file, as no commit holds the changes"
[ -n "$suffix" ] || $in_git || echo "release: no source archive outside a git checkout"
