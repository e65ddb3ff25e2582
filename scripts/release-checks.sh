# The release's promises, one small check each. A check takes the files it
# reads as arguments and reports each thing wrong through fault, which counts
# it in $faults: a caller's "|| :" cannot hide a finding, and common.sh's
# check fails on any. release-check.sh runs them on the release; its
# --self-test runs them on files made wrong in the one way each exists for.
#   . scripts/release-checks.sh

faults=0
# fault MESSAGE...: one thing a check found wrong.
fault() {
  echo "$*"
  faults=$((faults + 1))
}

# same_bytes A B: A is B, byte for byte.
same_bytes() {
  cmp -s "$1" "$2" || fault "$1 differs from $2"
}

# has_file DIR NAME, lacks_file DIR NAME: DIR holds NAME, or does not.
has_file() {
  [ -f "$1/$2" ] || fault "$1 holds no $2"
}
lacks_file() {
  [ ! -e "$1/$2" ] || fault "$1 holds $2"
}

# same_listing A B: the folders A and B hold files of the same names.
same_listing() {
  [ "$(ls "$1")" = "$(ls "$2")" ] || fault "$2 does not hold the files of $1 but:" $(ls "$2")
}

# unpacks ARCHIVE DIR: a zip or a tarball unpacked into DIR.
unpacks() {
  case $1 in
  *.zip) said=$(mkdir -p "$2" && unzip -q "$1" -d "$2" 2>&1) ;;
  *) said=$(mkdir -p "$2" && tar -xzf "$1" -C "$2" 2>&1) ;;
  esac || fault "$1: cannot unpack it into $2: $said"
}

# gives STATUS TEXT COMMAND...: COMMAND, its output shown, exits with STATUS
# and says TEXT (CRs aside).
gives() {
  want_status=$1
  want_text=$2
  shift 2
  said=$("$@" 2>&1)
  status=$?
  echo "$said"
  [ "$status" -eq "$want_status" ] || fault "$* gave status $status, want $want_status"
  echo "$said" | tr -d '\r' | grep -qF -- "$want_text" || fault "$* did not say: $want_text"
}

# empty_folder DIR: DIR holds nothing, if it is there at all.
empty_folder() {
  held=$(ls -A "$1" 2>/dev/null)
  [ -z "$held" ] || fault "$1 holds:" $held
}

# python_check MODULE.FUNCTION ARG...: a check of scripts/releasecheck, each
# problem it prints a fault.
python_check() {
  said=$(PYTHONPATH=scripts /usr/bin/python3 -B -m releasecheck "$@" 2>&1) || fault "$1: $said"
}

# artifacts_match KIND ...: tests/check_artifacts.sh, the suites' check of
# a built plug-in against the binary contract, holds.
artifacts_match() {
  sh tests/check_artifacts.sh "$@" || fault "check_artifacts.sh $1 on $6: as above"
}

# The entries of a zip or a tarball, in the archive's order.
archive_listing() {
  case $1 in
  *.zip) unzip -Z1 "$1" ;;
  *) tar -tzf "$1" ;;
  esac
}

# entries_sorted ARCHIVE: entries in sorted order, so that the bytes do not
# hang on the order a filesystem lists a folder in.
entries_sorted() {
  disorder=$(archive_listing "$1" | LC_ALL=C sort -c 2>&1) || fault "$1: entries not in sorted order ($disorder)"
}

# tar_one_folder TARBALL: every entry lies in one folder named as the
# tarball, which has an entry of its own.
tar_one_folder() {
  top=$(basename "$1" .tar.gz)/
  strays=$(tar -tzf "$1" | grep -v "^$top")
  [ -z "$strays" ] || fault "$1: entries outside $top: $(echo $strays)"
  tar -tzf "$1" | grep -qx "$top" || fault "$1: no folder entry $top"
}

# archive_metadata ARCHIVE [PROGRAM...]: every entry owned by 0:0 without
# names, files 0644 and folders 0755, but a tarball's PROGRAMs (paths in its
# top folder) 0755; a zip entry made on Unix and without extra fields, which
# would carry its owner's ids and further times.
archive_metadata() {
  archive=$1
  case $1 in
  *.zip)
    listing=$(zipinfo "$1" | sed '1,2d;$d')
    [ -n "$listing" ] || fault "$1: no entries"
    bad=$(echo "$listing" | awk '{ want = $NF ~ /\/$/ ? "drwxr-xr-x" : "-rw-r--r--" }
      $1 != want { print $NF ": mode " $1 ", want " want }
      $3 != "unx" { print $NF ": made on " $3 ", want unx" }
      substr($5, 2, 1) != "-" { print $NF ": an extra field (owner ids, times)" }')
    ;;
  *)
    shift
    bad=$({ tar --numeric-owner -tvzf "$archive" | sed 's/^/ids /'; tar -tvzf "$archive" | sed 's/^/names /'; } |
      awk -v list="$*" 'BEGIN { n = split(list, e, " "); for (i = 1; i <= n; i++) program[e[i]] = 1 }
      { path = $NF; sub(/^[^\/]*\//, "", path) }
      { want = $NF ~ /\/$/ ? "drwxr-xr-x" : path in program ? "-rwxr-xr-x" : "-rw-r--r--" }
      $1 == "ids" && $2 != want { print $NF ": mode " $2 ", want " want }
      $1 == "ids" && $3 != "0/0" { print $NF ": owner " $3 ", want 0/0" }
      $1 == "names" && $3 != "0/0" { print $NF ": owner names " $3 ", want none" }')
    ;;
  esac
  [ -z "$bad" ] || fault "$archive:" "$bad"
}

# source_metadata ARCHIVE EXECUTABLES: every entry as git archive writes it
# with tar.umask 0022, whatever the umask: owned by 0:0, named root, folders
# 0755, files 0644 but 0755 for those committed as executable, which the file
# EXECUTABLES lists (one a line, paths in the archive's top folder).
source_metadata() {
  bad=$({ tar --numeric-owner -tvzf "$1" | sed 's/^/ids /'; tar -tvzf "$1" | sed 's/^/names /'; } |
    awk -v list="$(tr '\n' ' ' <"$2")" 'BEGIN { n = split(list, e, " "); for (i = 1; i <= n; i++) executable[e[i]] = 1 }
      { path = $NF; sub(/^[^\/]*\//, "", path) }
      { want = $NF ~ /\/$/ || path in executable ? "rwxr-xr-x" : "rw-r--r--" }
      $1 == "ids" && substr($2, 2) != want { print $NF ": mode " $2 ", want " want }
      $1 == "ids" && $3 != "0/0" { print $NF ": owner " $3 ", want 0/0" }
      $1 == "names" && $3 != "root/root" { print $NF ": owner names " $3 ", want root/root" }')
  [ -z "$bad" ] || fault "$1:" "$bad"
}

# sums_cover DIR: DIR's SHA256SUMS names every other file in DIR and below,
# and nothing else, and every sum holds.
sums_cover() {
  [ -f "$1/SHA256SUMS" ] || { fault "$1: no SHA256SUMS"; return 0; }
  listed=$(tr -d '\r' <"$1/SHA256SUMS" | awk '{ sub(/^\*/, "", $2); print $2 }' | LC_ALL=C sort)
  present=$(cd "$1" && find . -type f ! -path ./SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort)
  for f in $present; do
    echo "$listed" | grep -qxF "$f" || fault "$1/SHA256SUMS leaves out $f"
  done
  for f in $listed; do
    echo "$present" | grep -qxF "$f" || fault "$1/SHA256SUMS lists $f, which is not there"
  done
  wrong=$(cd "$1" && sha256sum -c --quiet SHA256SUMS 2>&1) || fault "$1/SHA256SUMS does not hold: $wrong"
}

# no_elf_symtab FILE: stripped of every symbol but the dynamic ones.
no_elf_symtab() {
  sections=$(readelf -SW "$1" 2>&1) || { fault "$1: readelf cannot read it: $sections"; return 0; }
  ! echo "$sections" | grep -qE '\] \.symtab ' || fault "$1 carries a symbol table (.symtab) beyond the dynamic one"
}

# The little-endian 32-bit words of $1 at offset $2, $3 of them.
le_words() {
  od -An -tu4 --endian=little -j "$2" -N $((4 * $3)) "$1"
}

# no_pe_symtab FILE: the COFF header, which follows "PE\0\0" at the offset
# held at 0x3c, counts no symbols. Where the symbol table would start, an
# image keeps the names of its sections longer than 8 bytes (.gnu_debuglink),
# and those alone.
no_pe_symtab() {
  at=$(le_words "$1" 60 1 | tr -d ' ')
  signature=$(od -An -tx1 -j "${at:-0}" -N4 "$1" 2>/dev/null | tr -d ' ')
  [ "$signature" = 50450000 ] || { fault "$1: no PE header"; return 0; }
  set -- "$1" $(le_words "$1" $((at + 12)) 2)
  [ "$3" = 0 ] || { fault "$1 carries a COFF symbol table of $3 symbols"; return 0; }
  [ "$2" != 0 ] || return 0
  size=$(le_words "$1" "$2" 1 | tr -d ' ')
  sections=$(i686-w64-mingw32-objdump -h "$1" 2>/dev/null | awk '$1 ~ /^[0-9]+$/ { print $2 }')
  for name in $(tail -c +$(($2 + 5)) "$1" | head -c $((${size:-4} - 4)) | tr '\0' '\n'); do
    echo "$sections" | grep -qxF -- "$name" || { fault "$1: its COFF string table holds $name, no section's name"; break; }
  done
}

# The files of others a link took code from, by the linker's memory map:
# those it puts input sections of nonzero size from (an archive for its
# members); relative paths are the build's own, /DISCARD/ is left out.
linked_files() {
  awk '/^Linker script and memory map/ { on = 1; next }
    on && /^[^ ]/ { discarded = $1 == "/DISCARD/" } on && !discarded' "$1" |
    sed -n 's|^.*0x[0-9a-f]* *0x0*[1-9a-f][0-9a-f]* \(/[^ ]*\)$|\1|p' | sed 's|(.*)$||' | sort -u |
    while read -r f; do realpath "$f"; done | sort -u
}

# notices_cover NOTICES NAME MAP: every file of others the map says NAME was
# linked with is listed for NAME, and the package that holds it has its
# licence's section.
notices_cover() {
  text=$(tr -d '\r' <"$1")
  listed=$(echo "$text" | awk -v file="$2 links in:" '$0 == file { on = 1; next }
    on && /^  / { print; next } { on = 0 }' | tr ' ' '\n' | sed '/^$/d')
  sections=$(echo "$text" | awk 'rule && !/^=+$/ { print } { rule = /^=+$/ && length == 78 }' | sed 's/, /\n/g')
  files=$(linked_files "$3")
  [ -n "$files" ] || fault "$3: the linker took code from no file of others"
  for f in $files; do
    echo "$listed" | grep -qxF "$(basename "$f")" || fault "$1: $2 links $f, not listed"
    pkg=$(dpkg -S "$f" 2>/dev/null | sed -n '1s/[:,].*//p')
    echo "$sections" | grep -qxF "${pkg:-?}" || fault "$1: $2 links $f, of ${pkg:-no package}, whose licence has no section"
  done
}

# fortified LIBC REVIEWED OBJECT...: no object calls a function for which
# LIBC has a checking form (memcpy for __memcpy_chk), as _FORTIFY_SOURCE
# leaves calls it could not check; REVIEWED lists "object:function" pairs
# whose sizes no compiler can know, each still called so, as the README
# says checksec finds it.
fortified() {
  libc=$1
  reviewed=$2
  shift 2
  checked=$(nm -D --defined-only "$libc" | sed -n 's/.* __\([a-z_0-9]*\)_chk\(@.*\)\{0,1\}$/\1/p' | sort -u)
  [ -n "$checked" ] || fault "$libc: no function with a checking form"
  [ $# -gt 0 ] || fault "fortified: no objects to read"
  for object in "$@"; do
    for f in $(nm -u "$object" | awk '{ print $NF }'); do
      echo "$checked" | grep -qxF "$f" || continue
      echo "$reviewed" | tr ' ' '\n' | grep -qxF "$(basename "$object"):$f" ||
        fault "$object calls $f, not its checking form __${f}_chk: fortify it or review it"
    done
  done
  for pair in $reviewed; do
    for object in "$@"; do
      [ "$(basename "$object")" = "${pair%%:*}" ] || continue
      nm -u "$object" | awk '{ print $NF }' | grep -qxF "${pair#*:}" ||
        fault "$object no longer calls ${pair#*:} unfortified: drop its review, and the README's word on it"
    done
  done
}

# plain_text FILE: no Markdown (table rows, backticks, # headers, fences,
# strong emphasis, links) and lines of at most 80 characters. A pipe inside
# a line is text (zelhost | tee log).
plain_text() {
  text=$(tr -d '\r' <"$1" | sed '1s/^\xef\xbb\xbf//')
  marked=$(echo "$text" | grep -nE '^ *\||\| *$|`|^#|^```|^~~~|\*\*|\]\(') && fault "$1: Markdown syntax: $marked"
  wide=$(echo "$text" | awk 'length > 80 { print NR ": " length " characters" }')
  [ -z "$wide" ] || fault "$1: lines wider than 80 columns: $wide"
}

# windows_text FILE: CRLF at the end of every line, and a byte order mark
# exactly when it holds non-ASCII: Notepad as it was before Windows 10 reads
# UTF-8 without one as the ANSI code page, and sha256sum -c would take one
# for part of a file's name.
windows_text() {
  bom=false
  [ "$(od -An -tx1 -N3 "$1" | tr -d ' ')" != efbbbf ] || bom=true
  beyond=false
  ! sed '1s/^\xef\xbb\xbf//' "$1" | LC_ALL=C grep -q "$(printf '[\200-\377]')" || beyond=true
  [ "$bom" = "$beyond" ] || fault "$1: byte order mark $bom, but non-ASCII $beyond"
  bare=$(grep -cv "$(printf '\r')\$" "$1")
  [ "$bare" -eq 0 ] || fault "$1: $bare lines not ended by CRLF"
}

# no_cr FILE: LF line ends alone.
no_cr() {
  ! grep -q "$(printf '\r')" "$1" || fault "$1: CR in a text of LF line ends"
}

# same_text A B: A holds B's text, whatever its line ends and byte order mark.
same_text() {
  tr -d '\r' <"$1" | sed '1s/^\xef\xbb\xbf//' | cmp -s - "$2" || fault "$1 does not hold the text of $2"
}

# linux_text FILE: neither a CR nor a byte order mark.
linux_text() {
  ! grep -q "$(printf '\r')" "$1" || fault "$1: CR in a Linux text"
  [ "$(od -An -tx1 -N3 "$1" | tr -d ' ')" != efbbbf ] || fault "$1: a byte order mark in a Linux text"
}

# readme_top FILE VERSION: the version in the first line, the commit in the
# second.
readme_top() {
  text=$(tr -d '\r' <"$1" | sed '1s/^\xef\xbb\xbf//')
  echo "$text" | head -n 1 | grep -qF "zeltext $2: " || fault "$1: the first line does not name zeltext $2"
  echo "$text" | sed -n 2p | grep -qE 'commit [0-9a-f]{40}' || fault "$1: the second line names no commit"
}

# readme_headers FILE TITLES: each header of the Markdown (the file TITLES,
# one a line) that the text holds is underlined by a rule of its length.
readme_headers() {
  found=$(tr -d '\r' <"$1" | awk 'NR == FNR { want[$0] = 1; next }
    prev in want { seen++; rule = $0; gsub(/=/, "-", rule); line = prev; gsub(/./, "-", line)
      if (rule != line) print "[" prev "]" }
    { prev = $0 } END { print "seen " seen + 0 }' "$2" -)
  case $found in "seen 0") fault "$1: none of the README's headers" ;; esac
  bad=$(echo "$found" | grep -v '^seen ')
  [ -z "$bad" ] || fault "$1: headers not underlined:" $bad
}

# carries_reference FILE: the script writer's reference, so that a README
# that sends its reader to what is documented holds it: both functions and
# their limits.
carries_reference() {
  for said in "User5(name, count)" "User6(source, name)" 1024 1025 32768 "When a call goes wrong"; do
    tr -d '\r' <"$1" | grep -qF -- "$said" || fault "$1 lacks the reference for script writers: no [$said]"
  done
}

# whole_sentences FILE: no sentence that lost a mark with the Markdown's code
# marks: empty parentheses, one opening on a comma, or a lone sign between two
# words or after a parenthesis ("after > and", "(= lines").
whole_sentences() {
  text=$(tr -d '\r' <"$1" | sed '1s/^\xef\xbb\xbf//' | tr '\n' ' ' | tr -s ' ')
  for pattern in '(^|[^[:alnum:]_])\( ?\)' '\( ?[,;:]' '[,;:] ?\)' \
    ' (after|before|with|by|at|is) [^[:alnum:][:space:]"]{1,3} (and|or|is|are|the|a|each|to)[ ,.;]' \
    ' (after|before|with|by|at) [^[:alnum:][:space:]"]{1,3}[.,;]' \
    '\( ?[^[:alnum:][:space:]"()-]{1,3} [[:alpha:]]'; do
    found=$(printf '%s\n' "$text" | grep -oE -- ".{0,30}$pattern.{0,10}") &&
      fault "$1: a sentence without what its marks held: $(printf '%s\n' "$found" | head -n 1)"
  done
}

# opens_with FILE SENTENCE: the paragraph after the version lines holds
# SENTENCE, however the lines break.
opens_with() {
  first=$(tr -d '\r' <"$1" | awk 'NR > 3 && NF == 0 { exit } NR > 3' | tr '\n' ' ' | tr -s ' ')
  case $first in
  *"$2"*) ;;
  *) fault "$1 does not open with: $2" ;;
  esac
}

# holds FILE TEXT, lacks FILE TEXT: what a text must say, and must not,
# however its lines break.
one_line() {
  tr -d '\r' <"$1" | tr '\n' ' ' | tr -s ' '
}
holds() {
  one_line "$1" | grep -qF -- "$2" || fault "$1 does not say: $2"
}
lacks() {
  ! one_line "$1" | grep -qF -- "$2" || fault "$1 says: $2"
}

# program_version FIRST COMMAND...: COMMAND --version prints a line that
# starts with FIRST.
program_version() {
  want=$1
  shift
  got=$("$@" --version 2>&1 | tr -d '\r' | head -n 1)
  case $got in
  "$want"*) ;;
  *) fault "$* --version prints [$got], want [$want...]" ;;
  esac
}
