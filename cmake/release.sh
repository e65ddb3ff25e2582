#!/bin/sh
# Builds the release from the win32 and native presets and writes into OUT
# (dist/ by default) the two archives and their SHA256SUMS. Every entry gets
# the same time (SOURCE_DATE_EPOCH: the commit's, or a fixed one outside a git
# checkout), owner and permissions, in sorted order, so that two builds of one
# commit give the same bytes.
#   release.sh [OUT]
set -eu
out=${1:-dist}
jobs=${JOBS:-$(nproc)}
stage=build/release
mkdir -p build "$out"

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  # 1980-01-01, the earliest time a zip entry can hold.
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) || SOURCE_DATE_EPOCH=315532800
fi
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C

# Only the plug-in: the tests, the shell and the benchmarks are not shipped.
for preset in win32 native; do
  log=build/release-$preset.log
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$jobs" --target zeltext; } >"$log" 2>&1; then
    cat "$log"
    echo "release: the $preset build failed" >&2
    exit 1
  fi
done
version=$(sed -n 's/^#define ZEL_VERSION "\(.*\)"$/\1/p' build/native/generated/zel_version.h)
[ -n "$version" ] || { echo "release: no version in zel_version.h" >&2; exit 1; }
if ! grep -q "^## \[$version\] - [0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\$" CHANGELOG.md; then
  echo "release: CHANGELOG.md has no entry \"## [$version] - YYYY-MM-DD\"" >&2
  exit 1
fi

# The README's section for those who script the host and deploy the plug-in,
# between its two release-readme markers.
readme() {
  echo "zeltext $version"
  echo
  sed -n '/<!-- release-readme: begin -->/,/<!-- release-readme: end -->/p' README.md | sed '1d;$d'
}

# stage_files DIR FILE...: the files in DIR, with one time, one mode and a
# SHA256SUMS over them.
stage_files() {
  dir=$1
  shift
  (cd "$dir" && sha256sum "$@" >SHA256SUMS)
  chmod 0644 "$dir"/*
  chmod 0755 "$dir"
  find "$dir" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

rm -rf "$stage"
win="$stage/win32"
mkdir -p "$win"
cp build/win32/bin/zeltext.dll build/win32/bin/zeltext.dll.debug "$win/"
# For Windows' Notepad as it was before Windows 10: CRLF line ends, and a
# byte order mark, without which it would read the UTF-8 as the ANSI code page.
{ printf '\357\273\277'; readme | sed 's/$/\r/'; } >"$win/README.txt"
stage_files "$win" README.txt zeltext.dll zeltext.dll.debug

linux_name=zeltext-$version-linux-x86_64
linux="$stage/$linux_name"
mkdir -p "$linux"
cp build/native/bin/libzeltext.so build/native/bin/libzeltext.so.debug "$linux/"
readme >"$linux/README.txt"
stage_files "$linux" README.txt libzeltext.so libzeltext.so.debug

zip_file=zeltext-$version-win32.zip
tar_file=$linux_name.tar.gz
rm -f "$out/$zip_file" "$out/$tar_file" "$out/SHA256SUMS"
# Flat, as Windows makes a folder of the zip's name when it extracts it; -X
# leaves out owners and extra times.
(cd "$win" && zip -X -q -D "$OLDPWD/$out/$zip_file" $(ls | sort))
# A folder of its own, as a tarball is expected to have.
tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner --format=gnu \
  -C "$stage" -cf - "$linux_name" | gzip -9 -n >"$out/$tar_file"
(cd "$out" && sha256sum "$tar_file" "$zip_file" >SHA256SUMS)
echo "release $version:"
(cd "$out" && ls -l "$tar_file" "$zip_file" SHA256SUMS | awk '{ print "  " $NF " (" $5 " bytes)" }')
