# The release checks, checked: each is given a small file wrong in the one
# way it exists for and must report it, in words that name the fault. A
# check that cannot fail would let the release break its promise unseen; so
# would a check that has no case here.
#   . scripts/release-self-test.sh; self_test DIR

# caught PHRASE CHECK ARGS...: CHECK reports a fault, and says PHRASE.
caught() {
  phrase=$1
  shift
  outer=$faults
  faults=0
  "$@" >"$fixtures/said" 2>&1
  found=$faults
  faults=$outer
  exercised="$exercised $1"
  if [ "$found" -eq 0 ]; then
    fault "self-test: $* found nothing wrong; it exists to catch: $phrase"
  elif ! grep -qF -- "$phrase" "$fixtures/said"; then
    fault "self-test: $* did not say [$phrase] but: $(cat "$fixtures/said")"
  fi
}

# passes CHECK ARGS...: CHECK finds nothing wrong in what is right, so that a
# case above is caught for its own fault alone.
passes() {
  outer=$faults
  faults=0
  "$@" >"$fixtures/said" 2>&1
  found=$faults
  faults=$outer
  [ "$found" -eq 0 ] || fault "self-test: $* fails what is right: $(cat "$fixtures/said")"
}

# Every check of release-checks.sh has its case, a caller in
# release-check.sh, and one definition: a second would silently replace the
# first.
every_check_exercised() {
  helpers="fault archive_listing le_words linked_files one_line"
  defined=$(sed -n 's/^\([a-z_]*\)() {$/\1/p' scripts/release-checks.sh)
  for f in $defined; do
    echo " $helpers " | grep -q " $f " && continue
    echo " $exercised " | grep -q " $f " || fault "self-test: the check $f has no case"
    grep -qw "$f" scripts/release-check.sh || fault "self-test: the check $f is run on no part of the release"
  done
  for f in $(echo "$defined" | sort | uniq -d); do
    fault "self-test: release-checks.sh defines $f twice"
  done
  # release-check.sh compares nothing itself: such a comparison would have no
  # case here, and a "|| :" could silence it unseen.
  inline=$(sed 's/#.*//' scripts/release-check.sh | grep -nwE 'fault|cmp|diff|grep|\|\| *(:|true)')
  [ -z "$inline" ] || fault "self-test: release-check.sh compares by itself, not through a check:" "$inline"
}

# A file of the lines given, CRLF-ended with a byte order mark when the
# first is "windows".
lines_file() {
  file=$fixtures/$1
  shift
  if [ "$1" = windows ]; then
    shift
    printf '\357\273\277' >"$file"
    printf '%s\r\n' "$@" >>"$file"
  else
    printf '%s\n' "$@" >"$file"
  fi
  echo "$file"
}

readme_cases() {
  top="zeltext 1.2.0: the plug-in"
  commit="Built from commit $(printf '%040d' 7) of 2026-12-24"
  caught "Markdown syntax" plain_text "$(lines_file md "$top" "$commit" "" "| a | b |")"
  caught "2:## [1.2.0]" plain_text "$(lines_file changelog "Changelog" "## [1.2.0] - 2026-12-24")"
  passes plain_text "$(lines_file pipe "zelhost | tee log")"
  caught "wider than 80" plain_text "$(lines_file wide "$top" "$(printf '%081d' 0)")"
  lines_file lf windows "$top" "$commit" >/dev/null && echo "a line ended by LF alone" >>"$fixtures/lf"
  caught "1 lines not ended by CRLF" windows_text "$fixtures/lf"
  printf 'L\305\202\303\263d\305\272\r\n' >"$fixtures/nobom"
  caught "byte order mark false, but non-ASCII true" windows_text "$fixtures/nobom"
  caught "byte order mark true, but non-ASCII false" windows_text "$(lines_file bom windows "$top")"
  printf '%s\r\n' "$top" >"$fixtures/ascii" && passes windows_text "$fixtures/ascii"
  printf 'a\nb\n' >"$fixtures/text" && printf '\357\273\277a\r\nb\r\n' >"$fixtures/notepad"
  passes same_text "$fixtures/notepad" "$fixtures/text"
  caught "does not hold the text of" same_text "$fixtures/notepad" "$fixtures/lf"
  caught "CR in a Linux text" linux_text "$(lines_file cr windows "$top")"
  caught "first line" readme_top "$(lines_file old "zeltext 1.1.0: the plug-in" "$commit")" 1.2.0
  caught "names no commit" readme_top "$(lines_file nocommit "$top" "Built from commit HEAD")" 1.2.0
  titles=$(lines_file titles "Reference for script writers" "Limits")
  caught "[Reference for script writers]" readme_headers \
    "$(lines_file plainheader "$top" "" "Reference for script writers" "" "Limits" "======")" "$titles"
  caught "none of the README's headers" readme_headers "$(lines_file noheader "$top")" "$titles"
  caught "does not open with" opens_with "$(lines_file nowarning "$top" "$commit" "" "The kit runs" "the plug-in." \
    "" "never copy it beside the host")" "never copy it beside the host"
  reference=$(lines_file reference "$top" "$commit" "" "User5(name, count): elements to text" \
    "User6(source, name): text to elements" "1024 characters" "1025 elements" "0 to 32768" "When a call goes wrong")
  passes carries_reference "$reference"
  caught "no [User5(name, count)]" carries_reference "$(lines_file kitonly "$top" "$commit" "" "The kit runs" \
    "the plug-in as documented.")"
  grep -v 1024 "$reference" >"$fixtures/nolimit"
  caught "no [1024]" carries_reference "$fixtures/nolimit"
  # Sentences as pandoc leaves them when the code marks held their meaning.
  for broken in "A = array [0..99] (, no definition for one without)." \
    "It prints each command after > and each call's result after =." "the result (= lines) follows" \
    "the arguments ( ) are" "a list (a, b, ) of"; do
    caught "a sentence without what its marks held" whole_sentences "$(lines_file broken "$top" "$commit" "" \
      "Some words come first, and" "$broken")"
  done
  passes whole_sentences "$(lines_file whole "$top" "$commit" "" "It prints each command after \">\" and each" \
    "result after \"=\". User5() and User5(3, \"A\") are calls; equal (\"==\"); == or != (-1 gives 255)." \
    "-   an item;" "-   another.")"
  caught "does not say" holds "$(lines_file nosteps "$top")" "sha256sum -c"
  passes holds "$(lines_file wrapped "The kit runs on Windows" "7 and later.")" "runs on Windows 7 and later"
  caught "says: sha256sum -c" lacks "$(lines_file linuxsteps "$top" "1. Check it: sha256sum -c")" "sha256sum -c"
}

# Archives made as a careless release script would make them.
archive_cases() {
  mkdir -p "$fixtures/a/zeltext" && echo a >"$fixtures/a/zeltext/a" && echo b >"$fixtures/a/zeltext/b"
  chmod 0644 "$fixtures/a/zeltext/a" "$fixtures/a/zeltext/b"
  chmod 0755 "$fixtures/a/zeltext"
  (cd "$fixtures/a/zeltext" && printf 'b\na\n' | zip -X -q -D "$fixtures/unsorted.zip" -@ && zip -q "$fixtures/extra.zip" a)
  caught "not in sorted order" entries_sorted "$fixtures/unsorted.zip"
  caught "an extra field" archive_metadata "$fixtures/extra.zip"
  tarball() {
    tar --sort=name --owner=0 --group=0 --numeric-owner "$@" -C "$fixtures/a" -czf - zeltext
  }
  tarball >"$fixtures/zeltext-1.2.0-linux-x86_64.tar.gz"
  caught "entries outside zeltext-1.2.0-linux-x86_64/" tar_one_folder "$fixtures/zeltext-1.2.0-linux-x86_64.tar.gz"
  tarball --owner=1000 >"$fixtures/uid.tar.gz"
  caught "owner 1000/0, want 0/0" archive_metadata "$fixtures/uid.tar.gz"
  tar --sort=name --owner=zel:0 --group=zel:0 -C "$fixtures/a" -czf "$fixtures/names.tar.gz" zeltext
  caught "owner names zel/zel" archive_metadata "$fixtures/names.tar.gz"
  chmod 0600 "$fixtures/a/zeltext/a"
  tarball >"$fixtures/mode.tar.gz"
  caught "mode -rw-------" archive_metadata "$fixtures/mode.tar.gz"
  chmod 0644 "$fixtures/a/zeltext/a" && tarball >"$fixtures/program.tar.gz"
  caught "zeltext/b: mode -rw-r--r--, want -rwxr-xr-x" archive_metadata "$fixtures/program.tar.gz" b
  passes archive_metadata "$fixtures/program.tar.gz"
  # A source archive as git archive writes it, then left to umask 002.
  src=$fixtures/s/zeltext-1.2.0-src
  mkdir -p "$src" && echo a >"$src/a" && echo run >"$src/run" && echo run >"$fixtures/executables"
  chmod 0644 "$src/a" && chmod 0755 "$src/run" "$src"
  source_tarball() {
    tar --sort=name --owner=root:0 --group=root:0 -C "$fixtures/s" -czf "$fixtures/$1" zeltext-1.2.0-src
  }
  source_tarball zeltext-1.2.0-src.tar.gz
  passes source_metadata "$fixtures/zeltext-1.2.0-src.tar.gz" "$fixtures/executables"
  chmod 0775 "$src" && source_tarball umask.tar.gz
  caught "zeltext-1.2.0-src/: mode drwxrwxr-x, want rwxr-xr-x" source_metadata "$fixtures/umask.tar.gz" \
    "$fixtures/executables"
  chmod 0755 "$src" && chmod 0644 "$src/run" && source_tarball lost.tar.gz
  caught "zeltext-1.2.0-src/run: mode -rw-r--r--, want rwxr-xr-x" source_metadata "$fixtures/lost.tar.gz" \
    "$fixtures/executables"
  mkdir -p "$fixtures/sums" && echo a >"$fixtures/sums/a" && echo b >"$fixtures/sums/README.txt"
  (cd "$fixtures/sums" && sha256sum a >SHA256SUMS)
  caught "leaves out README.txt" sums_cover "$fixtures/sums"
  (cd "$fixtures/sums" && sha256sum a README.txt >SHA256SUMS) && echo changed >"$fixtures/sums/a"
  caught "does not hold" sums_cover "$fixtures/sums"
  caught "differs from" same_bytes "$fixtures/sums/a" "$fixtures/sums/README.txt"
  caught "holds README.txt" lacks_file "$fixtures/sums" README.txt
  caught "holds no LICENSE" has_file "$fixtures/sums" LICENSE
  caught "holds: README.txt SHA256SUMS a" empty_folder "$fixtures/sums"
  caught "does not hold the files of $fixtures/sums but: a" same_listing "$fixtures/sums" "$fixtures/s/zeltext-1.2.0-src"
  caught "cannot unpack it into" unpacks "$fixtures/sums/a" "$fixtures/unpacked"
  caught "CR in a text of LF line ends" no_cr "$(lines_file crlf windows "a line")"
  caught "gave status 1, want 0" gives 0 "" false
  caught "did not say: 8 of 8" gives 0 "8 of 8" echo "7 of 8 scripts gave their expected output"
  passes gives 3 "8 of 8" sh -c 'printf "8 of 8\r\n"; exit 3'
}

# Binaries as a weakened build would leave them, and the map of a link.
binary_cases() {
  printf '#include <string.h>\nint f(char *d, const char *s) { char b[8]; strcpy(b, s); memcpy(d, b, 8); return b[1]; }\n' \
    >"$fixtures/f.c"
  cc -O2 -U_FORTIFY_SOURCE -fPIC -c "$fixtures/f.c" -o "$fixtures/f.o"
  caught "calls strcpy, not its checking form __strcpy_chk" fortified "$(cc -print-file-name=libc.so.6)" f.o:memcpy \
    "$fixtures/f.o"
  caught "f.o no longer calls memmove unfortified" fortified "$(cc -print-file-name=libc.so.6)" f.o:memmove \
    "$fixtures/f.o"
  (cd "$fixtures" && cc -shared -Wl,-Map=f.so.map -o f.so f.o)
  caught "carries a symbol table (.symtab)" no_elf_symtab "$fixtures/f.so"
  i686-w64-mingw32-gcc -shared -o "$fixtures/f.dll" "$fixtures/f.c"
  caught "carries a COFF symbol table of" no_pe_symtab "$fixtures/f.dll"
  i686-w64-mingw32-objcopy --strip-all "$fixtures/f.dll" "$fixtures/stripped.dll"
  passes no_pe_symtab "$fixtures/stripped.dll"
  # The symbols kept, but not counted in the header.
  cp "$fixtures/f.dll" "$fixtures/uncounted.dll"
  at=$(le_words "$fixtures/f.dll" 60 1)
  printf '\0\0\0\0' | dd of="$fixtures/uncounted.dll" bs=1 seek=$((at + 16)) conv=notrunc 2>/dev/null
  caught "string table holds" no_pe_symtab "$fixtures/uncounted.dll"
  caught "no PE header" no_pe_symtab "$fixtures/f.so"
  # The notices as notices.sh writes them, then without the start files.
  ./scripts/notices.sh "f.so=$fixtures/f.so.map" >"$fixtures/notices"
  passes notices_cover "$fixtures/notices" f.so "$fixtures/f.so.map"
  grep -v '^  .*crti\.o' "$fixtures/notices" >"$fixtures/unlisted"
  caught "f.so links $(realpath "$(cc -print-file-name=crti.o)"), not listed" notices_cover "$fixtures/unlisted" f.so \
    "$fixtures/f.so.map"
  sed '/^libc6-dev$/d' "$fixtures/notices" >"$fixtures/unlicensed"
  caught "of libc6-dev, whose licence has no section" notices_cover "$fixtures/unlicensed" f.so "$fixtures/f.so.map"
  printf 'oldest f.so GLIBC 2.0\nneeds f.so libc.so.6\n' >"$fixtures/versions.txt"
  caught "f.so needs strcpy@GLIBC_2.2.5 of libc.so.6, newer than GLIBC 2.0" python_check \
    elf_versions.check "$fixtures/versions.txt" "$fixtures/f.so"
  caught "version note holds [], want zeltext 1.2.0" artifacts_match elf objdump nm objcopy 1.2.0 "$fixtures/f.so" \
    "$fixtures/f.so"
  caught "version resource lacks [FILEVERSION 1, 2, 0, 0]" artifacts_match pe i686-w64-mingw32-objdump \
    i686-w64-mingw32-nm i686-w64-mingw32-windres 1.2.0 "$fixtures/f.dll" "$fixtures/f.dll"
  printf '#!/bin/sh\necho "zelhost 1.2.0, plug-in 1.2.0"\n' >"$fixtures/zelhost" && chmod +x "$fixtures/zelhost"
  caught "want [zelhost 1.2.0+dirty, ...]" program_version "zelhost 1.2.0+dirty, " "$fixtures/zelhost"
}

self_test() {
  exercised=""
  rm -rf "$1" && mkdir -p "$1" || return 1
  fixtures=$(cd "$1" && pwd)
  readme_cases
  archive_cases
  binary_cases
  every_check_exercised
}
