#!/bin/sh
# Reads the built plug-in and runtime and checks them against the binary
# contract: export and import tables, needed libraries, and what the shipped
# plug-in promises (no debug sections but a link to its debug file beside it,
# the version, stack cookies, no writable code; for the DLL also ASLR, DEP,
# no SEH handler, no time stamp and the version resource; on Linux full
# RELRO, PIE for zelhost and the runtime's version note); with zelhost given,
# that the runtime exports the host's operations and what zelhost imports,
# no more.
#   check_artifacts.sh elf OBJDUMP NM OBJCOPY VERSION libzeltext.so libquorvex.so [zelhost]
#   check_artifacts.sh pe OBJDUMP NM WINDRES VERSION zeltext.dll QUORVEX.dll [zelhost.exe]
set -u
kind=$1
objdump=$2
failures=0
ops="DBGetVar QVFindVar QVReadInt QVReadString QVWriteInt2"

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The sorted words of $2 must be exactly those of $3.
expect_set() {
  got=$(printf '%s\n' $2 | sort | tr '\n' ' ')
  want=$(printf '%s\n' $3 | sort | tr '\n' ' ')
  [ "$got" = "$want" ] || fail "$1: got [ $got], want [ $want]"
}

# Every word of $3 must be among those of $2.
expect_subset() {
  for w in $3; do
    printf '%s\n' $2 | grep -qx "$w" || fail "$1: $w missing from [ $(echo $2) ]"
  done
}

# Names in a PE export table.
pe_exports() {
  "$objdump" -p "$1" | awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
    on && /^[ \t]*\[/ { print $NF; next } on && NF == 0 { on = 0 }'
}

# "DLL name" lines, one per import of a PE file.
pe_imports() {
  "$objdump" -p "$1" | awk '/DLL Name:/ { dll = $3; on = 0; next }
    dll != "" && /Hint\/Ord/ { on = 1; next }
    on && NF == 0 { on = 0; dll = ""; next }
    on { print dll, $NF }'
}

# Section names of an object file.
section_names() {
  "$objdump" -h "$1" | awk '$1 ~ /^[0-9]+$/ { print $2 }'
}

# The NUL-terminated text at the start of section $2, from objdump's hex dump.
section_text() {
  "$objdump" -s -j "$2" "$1" 2>/dev/null | awk '
    BEGIN { for (i = 32; i < 127; i++) char[sprintf("%02x", i)] = sprintf("%c", i) }
    /^ [0-9a-f]+ / && !done {
      for (f = 2; f <= 5 && $f ~ /^[0-9a-f]+$/ && !done; f++)
        for (k = 1; k < length($f); k += 2) {
          byte = substr($f, k, 2)
          if (byte == "00") { done = 1; break }
          text = text (byte in char ? char[byte] : "?")
        }
    }
    END { print text }'
}

# The 32-bit value of 4 little-endian bytes, given in hex.
le_word() {
  echo "$1" | sed 's/\(..\)\(..\)\(..\)\(..\)/\4\3\2\1/'
}

# The CRC-32 of a file, as gzip's trailer holds it.
crc32() {
  le_word "$(gzip -1 -c <"$1" | tail -c 8 | od -An -tx1 -N4 | tr -d ' \n')"
}

# The CRC-32 in $1's .gnu_debuglink: the word after the name $2, its NUL and
# the padding to a multiple of 4 bytes. Both objdumps print 16 bytes a line,
# in 35 columns after the address.
debuglink_crc() {
  hex=$("$objdump" -s -j .gnu_debuglink "$1" 2>/dev/null |
    awk '/^ [0-9a-f]+ / { sub(/^ [0-9a-f]+ /, ""); line = substr($0, 1, 35); gsub(/ /, "", line); printf "%s", line }')
  at=$(((${#2} + 4) / 4 * 4))
  le_word "$(echo "$hex" | cut -c $((2 * at + 1))-$((2 * at + 8)))"
}

# Stripped, with a .gnu_debuglink naming the debug file, which lies beside it,
# holds the debug information and has the CRC the link records (else a
# debugger refuses it).
expect_split_debug() {
  sections=$(section_names "$1")
  debug=$(echo "$sections" | grep '^\.debug_' | tr '\n' ' ')
  [ -z "$debug" ] || fail "$1 has debug sections: $debug"
  link=$(section_text "$1" .gnu_debuglink)
  want=$(basename "$1").debug
  [ "$link" = "$want" ] || fail "$1: .gnu_debuglink names [$link], want $want"
  if [ -f "$1.debug" ]; then
    section_names "$1.debug" | grep -qx '\.debug_info' || fail "$1.debug holds no .debug_info"
    want_crc=$(debuglink_crc "$1" "$link")
    crc=$(crc32 "$1.debug")
    [ "$want_crc" = "$crc" ] || fail "$1: .gnu_debuglink CRC is [$want_crc], but $1.debug has CRC $crc"
  else
    fail "no $1.debug beside $1"
  fi
}

# Hardened as Debian hardens what it ships: the GOT read-only after the
# loader has bound everything (GNU_RELRO and BIND_NOW), a program position
# independent; readelf reads it off the file.
expect_hardened_elf() {
  readelf -lW "$1" | grep -q GNU_RELRO || fail "$1 has no GNU_RELRO segment"
  readelf -dW "$1" | grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' || fail "$1 is not bound now (no BIND_NOW)"
  case $2 in
  program) readelf -hW "$1" | grep -q 'Type: *DYN' || fail "$1 is not position independent (PIE)" ;;
  esac
}

# The plug-in needs nothing beyond the host's runtime and the C library: no
# C++ runtime the host may lack.
expect_plugin_needs() {
  expect_set "NEEDED of $1" "$(readelf -dW "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')" "libquorvex.so libc.so.6"
}

# The ELF note "zeltext" holding the one version. Through a file:
# llvm-objcopy cannot write to /dev/stdout.
expect_version_note() {
  scratch=$(mktemp)
  "$objcopy" -O binary -j .note.zeltext "$1" "$scratch" 2>/dev/null
  note=$(tr '\0' ' ' <"$scratch")
  rm -f "$scratch"
  case $note in
  *"zeltext $version "*) ;;
  *) fail "$1: version note holds [$note], want zeltext $version" ;;
  esac
}

# A VERSIONINFO of the one version, named for the file.
expect_version_resource() {
  rc=$("$windres" -i "$1" -O rc 2>&1)
  numbers="$(echo "${version%%+*}" | sed 's/\./, /g'), 0"
  for line in "FILEVERSION $numbers" "PRODUCTVERSION $numbers" "VALUE \"FileVersion\", \"$version\"" \
    "VALUE \"ProductVersion\", \"$version\"" "VALUE \"ProductName\", \"zeltext\"" \
    "VALUE \"OriginalFilename\", \"$(basename "$1")\"" \
    "VALUE \"LegalCopyright\", \"Copyright (c) 2026 the zeltext authors\""; do
    echo "$rc" | grep -qF "$line" || fail "$1: version resource lacks [$line]"
  done
}

case $kind in
elf)
  nm=$3
  objcopy=$4
  version=$5
  plugin=$6
  runtime=$7
  expect_set "exports of $plugin" "$("$nm" -D --defined-only "$plugin" | awk '$2 ~ /^[A-Z]$/ { print $3 }')" "User5 User6"
  expect_subset "NEEDED of $plugin" "$("$objdump" -p "$plugin" | awk '$1 == "NEEDED" { print $2 }')" libquorvex.so
  expect_subset "undefined symbols of $plugin" "$("$nm" -D --undefined-only "$plugin" | awk '{ print $NF }')" "$ops"
  expect_split_debug "$plugin"
  # The heap hooks are the tests'; the plug-in that ships has the plain calls.
  if [ -f "$plugin.debug" ] && "$nm" -C "$plugin.debug" | grep -qE 'SetHeapHooks|g_installed_hooks'; then
    fail "$plugin holds the tests' heap hooks"
  fi
  expect_subset "stack cookie failure routine among undefined symbols of $plugin" \
    "$("$nm" -D --undefined-only "$plugin" | awk '{ sub(/@.*/, "", $NF); print $NF }')" __stack_chk_fail
  expect_version_note "$plugin"
  expect_version_note "$runtime"
  wx=$("$objdump" -p "$plugin" | grep -c 'flags rwx')
  [ "$wx" -eq 0 ] || fail "$plugin has $wx segments both writable and executable"
  expect_hardened_elf "$plugin" library
  expect_hardened_elf "$runtime" library
  # zelhost, when given: position independent, with stack cookies, and
  # finding libquorvex.so in its own folder, wherever the kit is unpacked.
  if [ -n "${8:-}" ]; then
    expect_hardened_elf "$8" program
    "$nm" -D --undefined-only "$8" | grep -q __stack_chk_fail || fail "$8 has no stack cookies"
    expect_set "RUNPATH of $8" "$(readelf -dW "$8" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')" '$ORIGIN'
  fi
  expect_plugin_needs "$plugin"
  expect_set "SONAME of $runtime" "$("$objdump" -p "$runtime" | awk '$1 == "SONAME" { print $2 }')" libquorvex.so
  runtime_exports=$("$nm" -D --defined-only "$runtime" | awk '$2 ~ /^[A-Z]$/ { print $3 }')
  expect_subset "exports of $runtime" "$runtime_exports" "$ops"
  # The host's operations and what zelhost calls: what only the tests use
  # is in their own runtime, and no C++ runtime symbol shows.
  if [ -n "${8:-}" ]; then
    expect_set "exports of $runtime" "$runtime_exports" \
      "$ops $("$nm" -D --undefined-only "$8" | awk '$NF ~ /^Qvx/ { print $NF }')"
  fi
  ;;
pe)
  nm=$3
  windres=$4
  version=$5
  plugin=$6
  runtime=$7
  "$objdump" -f "$plugin" | grep -q "file format pei-i386" || fail "$plugin is not PE32 i386"
  "$objdump" -p "$plugin" | grep -q "(PE32)" || fail "$plugin has no PE32 optional header"
  expect_set "exports of $plugin" "$(pe_exports "$plugin")" "User5 User6"
  imports=$(pe_imports "$plugin")
  expect_set "imports of $plugin from QUORVEX.dll" "$(echo "$imports" | awk '$1 == "QUORVEX.dll" { print $2 }')" "$ops"
  others=$(echo "$imports" | awk '{ print $1 }' | sort -u | grep -vix -e QUORVEX.dll -e KERNEL32.dll -e msvcrt.dll)
  [ -z "$others" ] || fail "$plugin imports from other DLLs: $(echo $others)"
  expect_subset "exports of $runtime" "$(pe_exports "$runtime")" "$ops"
  expect_subset "DllCharacteristics of $plugin" \
    "$("$objdump" -p "$plugin" | awk '/^DllCharacteristics/ { on = 1; next } on && NF == 1 { print $1; next } { on = 0 }')" \
    "DYNAMIC_BASE NX_COMPAT NO_SEH"
  expect_split_debug "$plugin"
  # No time stamp anywhere, so that two links give the same bytes. Debian's
  # python3-pefile serves Debian's python3, which need not come first on PATH.
  stamps=$(/usr/bin/python3 "$(dirname "$0")/pe_timestamps.py" "$plugin" 2>&1) || fail "$stamps"
  # bfd calls a section CODE when it is executable, READONLY when not writable.
  wx=$("$objdump" -h "$plugin" | awk '$1 ~ /^[0-9]+$/ { name = $2; next }
    /CODE/ && !/READONLY/ { print name }')
  [ -z "$wx" ] || fail "$plugin has sections both writable and executable: $wx"
  # Registering an SEH handler means writing the chain head at %fs:0.
  seh=$("$objdump" -d "$plugin" | grep -cE '%fs:(0x0+)?([^0-9a-fx]|$)')
  [ "$seh" -eq 0 ] || fail "$plugin touches %fs:0 in $seh instructions"
  # Stack cookies: protected frames call the failure routine, found by name
  # in the debug file.
  stack_fail=$("$nm" "$plugin.debug" 2>/dev/null | awk '$3 == "___stack_chk_fail" { print $1 }')
  if [ -z "$stack_fail" ]; then
    fail "$plugin.debug names no ___stack_chk_fail"
  else
    calls=$("$objdump" -d "$plugin" | grep -cE "call +0x0*$stack_fail\$")
    [ "$calls" -ge 2 ] || fail "$plugin: $calls calls to the stack cookie failure routine at 0x$stack_fail"
  fi
  expect_version_resource "$plugin"
  # zelhost, when given: the kit's programs, stripped as the plug-in is, each
  # with its version, and zelhost.exe with the manifest that gives it UTF-8
  # as its ANSI code page and long paths.
  if [ -n "${8:-}" ]; then
    for program in "$8" "$runtime"; do
      expect_split_debug "$program"
      expect_version_resource "$program"
    done
    expect_set "exports of $runtime" "$(pe_exports "$runtime")" \
      "$ops $(pe_imports "$8" | awk '$1 == "QUORVEX.dll" { print $2 }')"
    "$windres" -i "$runtime" -O rc 2>&1 | grep -q 'FileDescription.*not for deployment' ||
      fail "$runtime: its FileDescription does not say that it is not for deployment"
    manifest=$("$windres" -i "$8" -O rc 2>&1 | sed -n '/RT_MANIFEST/,$p')
    # UTF-8 as the ANSI code page, long paths, no elevation, and each Windows it
    # names: 7, 8, 8.1, and 10 and 11 (one entry for both).
    for line in '>UTF-8</activeCodePage>' '>true</longPathAware>' 'level=""asInvoker""' \
      '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}' '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}' \
      '{1f676c76-80e1-4239-95bb-83d0f6d0da78}' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'; do
      echo "$manifest" | grep -qF "$line" || fail "$8: manifest lacks [$line]"
    done
  fi
  ;;
*)
  fail "unknown kind $kind"
  ;;
esac

[ "$failures" -eq 0 ] && echo "artifacts match the contract"
[ "$failures" -eq 0 ]
