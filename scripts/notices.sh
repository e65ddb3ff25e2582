#!/bin/sh
# Writes THIRD-PARTY-NOTICES.txt for the files of one archive: from the
# linker's map of each (NAME.map beside it; for a module lld links, its PDB,
# since lld's map names an archive's members without the archive), the
# archives and objects of others it took code from; from the line tables of
# its debug file beside the map (NAME.debug), when there is one, the headers
# of others that put code into it (header libraries such as utfcpp, which no
# map shows); the Debian package each comes from, and that package's
# copyright file as Debian ships it. Only packages whose licences were looked
# at may be linked in (reviewed, below): any other stops it.
#   notices.sh NAME=MAP ...   (NAME as shipped, MAP its linker map or PDB)
#   notices.sh --inputs MAP   (the others' files a map names, one a line)
set -eu

# Compiler runtimes and the C library's start files; their copyright files
# hold the licences and the exceptions for linking them in.
# utfcpp (Boost Software License) and dtl (BSD, 3 clauses) are header
# libraries; mingw-w64-common holds MinGW's headers, of mingw-w64-i686-dev's
# licence. The Linux zelhost links libedit (BSD, 3 clauses) in, with what it
# takes of ncurses' libtinfo (MIT/X11) and of libbsd (strlcpy, ISC; vis and
# unvis, BSD); libmd is on the link line for libbsd (BSD, ISC).
reviewed="mingw-w64-i686-dev mingw-w64-common gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix
  libgcc-12-dev libstdc++-12-dev libc6-dev libutfcpp-dev libdtl-dev
  libedit-dev libncurses-dev libbsd-dev libmd-dev"

# Absolute paths of the archives a member was taken from and of the objects
# loaded whole; relative ones are the build's own.
inputs() {
  case $1 in
  *.pdb)
    # A module's object file, or the archive it came from; ours are relative.
    llvm-pdbutil-14 dump -modules "$1" | sed -n 's|^ *Obj: `\(/[^`]*\)`:.*|\1|p' |
      while read -r f; do realpath "$f"; done | sort -u
    return
    ;;
  esac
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
  debug=${pair#*=}
  case $debug in
  *.pdb) debug=${debug%.pdb}.dll.debug ;;
  *) debug=${debug%.map}.debug ;;
  esac
  [ -f "$debug" ] || continue
  /usr/bin/python3 -B "$(dirname "$0")/releasecheck/notices.py" "$debug" >"$scratch/headers" ||
    { echo "notices: cannot read the line tables of $debug" >&2; exit 1; }
  while read -r pkg header; do
    echo "$reviewed" | tr ' ' '\n' | grep -qx "$pkg" ||
      { echo "notices: $name holds code of $header, of $pkg, whose licence is not reviewed" >&2; exit 1; }
    echo "$name $pkg $header"
  done <"$scratch/headers" >>"$scratch/headers-of"
done >"$scratch/links"
touch "$scratch/headers-of"

cat <<'TEXT'
THIRD-PARTY NOTICES

zeltext's own code is under the MIT License (LICENSE). The compiler links
code of others into the files below: its runtime libraries and start files,
and the code of the headers of others that the files were compiled with
(header libraries), as the Debian packages named hold them. Each package's
licence follows, as Debian ships it (/usr/share/doc/PACKAGE/copyright);
those texts describe whole source packages, of which only the files listed
here are in.

TEXT
awk '{ files[$1] = files[$1] " " $2 } END { for (n in files) print n ":" files[n] }' "$scratch/links" |
  sort | while IFS=: read -r name files; do
  echo "$name links in:"
  echo "$files" | tr ' ' '\n' | sed '/^$/d' | fmt -w 76 | sed 's/^/  /'
done
# The packages whose headers put code into each file.
awk '{ print $1 }' "$scratch/headers-of" | sort -u | while read -r name; do
  echo "$name holds code of headers of:"
  awk -v n="$name" '$1 == n { print $2 }' "$scratch/headers-of" | sort -u | fmt -w 76 | sed 's/^/  /'
done
echo
# One section per copyright text: several packages share one.
{ awk '{ print $3 }' "$scratch/links"; awk '{ print $2 }' "$scratch/headers-of"; } | sort -u | while read -r pkg; do
  file=$(realpath "/usr/share/doc/$pkg/copyright")
  echo "$(sha256sum <"$file" | cut -c 1-64) $file $pkg"
done | awk '!($1 in path) || $2 < path[$1] { path[$1] = $2 } { pkgs[$1] = pkgs[$1] ", " $3 }
  END { for (h in pkgs) print path[h] " " substr(pkgs[h], 3) }' |
  sort | while read -r file pkgs; do
  rule=$(printf '%078d' 0 | tr 0 =)
  printf '%s\n%s\n%s\n\n' "$rule" "$pkgs" "$rule"
  cat "$file"
  echo
done
