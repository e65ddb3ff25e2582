#!/bin/sh
# Writes THIRD-PARTY-NOTICES.txt for the files of one archive: from the
# linker's map of each (NAME.map beside it), the archives and objects of
# others it took code from, the Debian package each comes from, and that
# package's copyright file as Debian ships it; so too for the header-only
# libraries compiled in (headers, below), which no map shows. Only packages
# whose licences were looked at may be linked in (reviewed, below): any
# other stops it.
#   notices.sh NAME=MAP ...   (NAME as shipped, MAP its linker map)
#   notices.sh --inputs MAP   (the others' files a map names, one a line)
set -eu

# Compiler runtimes and the C library's start files; their copyright files
# hold the licences and the exceptions for linking them in.
reviewed="mingw-w64-i686-dev gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix
  libgcc-12-dev libstdc++-12-dev libc6-dev"

# Header-only libraries, each as PACKAGE:FILE for every file shipped that
# compiles it in: utfcpp (utf/) and dtl (the diff of --check, shell/).
headers="libutfcpp-dev:zelhost libutfcpp-dev:zelhost.exe libdtl-dev:zelhost libdtl-dev:zelhost.exe"

# Absolute paths of the archives a member was taken from and of the objects
# loaded whole; relative ones are the build's own.
inputs() {
  { sed -n 's|^\(/[^ (]*\.a\)(.*|\1|p' "$1"
    sed -n 's|^LOAD \(/.*\.o\)$|\1|p' "$1"; } | while read -r f; do realpath "$f"; done | sort -u
}

package_of() {
  pkg=$(dpkg -S "$1" 2>/dev/null | sed -n '1s/[:,].*//p')
  [ -n "$pkg" ] || { echo "notices: no Debian package holds $1" >&2; exit 1; }
  echo "$pkg"
}

if [ "$1" = --inputs ]; then
  inputs "$2"
  exit 0
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for pair in "$@"; do
  name=${pair%%=*}
  inputs "${pair#*=}" | while read -r f; do
    pkg=$(package_of "$f")
    echo "$reviewed" | tr ' ' '\n' | grep -qx "$pkg" ||
      { echo "notices: $name links $f, of $pkg, whose licence is not reviewed" >&2; exit 1; }
    echo "$name $(basename "$f") $pkg"
  done
done >"$scratch/links"
for pair in "$@"; do
  name=${pair%%=*}
  for entry in $headers; do
    if [ "${entry#*:}" = "$name" ]; then echo "$name ${entry%%:*}"; fi
  done
done >"$scratch/headers"

cat <<'TEXT'
THIRD-PARTY NOTICES

zeltext's own code is under the MIT License (LICENSE). The compiler links
code of others into the files below: its runtime libraries and start files,
as the Debian packages named hold them, and the code of the header-only
libraries named. Each package's licence follows, as Debian ships it
(/usr/share/doc/PACKAGE/copyright); those texts describe whole source
packages, of which only the files listed here are linked in.

TEXT
awk '{ files[$1] = files[$1] " " $2 } END { for (n in files) print n ":" files[n] }' "$scratch/links" |
  sort | while IFS=: read -r name files; do
  echo "$name links in:"
  echo "$files" | tr ' ' '\n' | sed '/^$/d' | fmt -w 76 | sed 's/^/  /'
done
awk '{ pkgs[$1] = pkgs[$1] " " $2 } END { for (n in pkgs) print n ":" pkgs[n] }' "$scratch/headers" |
  sort | while IFS=: read -r name pkgs; do
  echo "$name compiles in the headers of:"
  echo "$pkgs" | tr ' ' '\n' | sed '/^$/d' | sort | fmt -w 76 | sed 's/^/  /'
done
echo
# One section per copyright file: several packages share one.
{ awk '{ print $3 }' "$scratch/links"; awk '{ print $2 }' "$scratch/headers"; } | sort -u | while read -r pkg; do
  echo "$(realpath "/usr/share/doc/$pkg/copyright") $pkg"
done | awk '{ pkgs[$1] = pkgs[$1] ", " $2 } END { for (f in pkgs) print f " " substr(pkgs[f], 3) }' |
  sort | while read -r file pkgs; do
  rule=$(printf '%078d' 0 | tr 0 =)
  printf '%s\n%s\n%s\n\n' "$rule" "$pkgs" "$rule"
  cat "$file"
  echo
done
