#!/bin/sh
# Reads the built plug-in's and runtime's export and import tables and checks
# them against the binary contract.
#   check_artifacts.sh elf OBJDUMP NM libzeltext.so libquorvex.so
#   check_artifacts.sh pe OBJDUMP zeltext.dll QUORVEX.dll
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

case $kind in
elf)
  nm=$3
  plugin=$4
  runtime=$5
  expect_set "exports of $plugin" "$("$nm" -D --defined-only "$plugin" | awk '$2 ~ /^[A-Z]$/ { print $3 }')" "User5 User6"
  expect_subset "NEEDED of $plugin" "$("$objdump" -p "$plugin" | awk '$1 == "NEEDED" { print $2 }')" libquorvex.so
  expect_subset "undefined symbols of $plugin" "$("$nm" -D --undefined-only "$plugin" | awk '{ print $NF }')" "$ops"
  expect_set "SONAME of $runtime" "$("$objdump" -p "$runtime" | awk '$1 == "SONAME" { print $2 }')" libquorvex.so
  expect_subset "exports of $runtime" "$("$nm" -D --defined-only "$runtime" | awk '$2 ~ /^[A-Z]$/ { print $3 }')" "$ops"
  ;;
pe)
  plugin=$3
  runtime=$4
  "$objdump" -f "$plugin" | grep -q "file format pei-i386" || fail "$plugin is not PE32 i386"
  "$objdump" -p "$plugin" | grep -q "(PE32)" || fail "$plugin has no PE32 optional header"
  expect_set "exports of $plugin" "$(pe_exports "$plugin")" "User5 User6"
  imports=$(pe_imports "$plugin")
  expect_set "imports of $plugin from QUORVEX.dll" "$(echo "$imports" | awk '$1 == "QUORVEX.dll" { print $2 }')" "$ops"
  others=$(echo "$imports" | awk '{ print $1 }' | sort -u | grep -vix -e QUORVEX.dll -e KERNEL32.dll -e msvcrt.dll)
  [ -z "$others" ] || fail "$plugin imports from other DLLs: $(echo $others)"
  expect_subset "exports of $runtime" "$(pe_exports "$runtime")" "$ops"
  ;;
*)
  fail "unknown kind $kind"
  ;;
esac

[ "$failures" -eq 0 ] && echo "artifacts match the contract"
[ "$failures" -eq 0 ]
