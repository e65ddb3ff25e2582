#!/bin/sh
# The plug-in's debug file names its sources by their path in the tree, a
# file that exists: addr2line turns User5's address into plugin/user5.cpp and
# a line, as a user with a crash address and the release's debug file does.
#   debug_source_paths.sh NM ADDR2LINE DEBUG-FILE SOURCE-FOLDER [OBJDUMP]
set -u
nm=$1
addr2line=$2
debug=$3
tree=$4
objdump=${5:-objdump}

# User5's address in the DLL beside DEBUG-FILE, from its export table: the
# image base plus the RVA of User5's ordinal.
export_address() {
  set -- $("$objdump" -p "${debug%.debug}" | awk '
    /^ImageBase/ { base = $2 }
    /^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
    /^Export Address Table --/ { rvas = 1; next }
    NF == 0 { names = 0; rvas = 0 }
    names && $3 == "User5" { ordinal = $2 }
    rvas && $6 == "Export" { rva[$2] = $5 }
    END { if (ordinal != "") print base, rva[ordinal] }')
  [ $# -eq 2 ] && printf '%x\n' $((0x$1 + 0x$2))
}

address=$("$nm" "$debug" 2>/dev/null | awk '$2 == "T" && ($3 == "User5" || $3 == "_User5") { print $1 }')
# lld, which links the DLL, leaves the symbol table out of its debug file.
[ -n "$address" ] || address=$(export_address)
[ -n "$address" ] || { echo "FAIL: no User5 in $debug"; exit 1; }
line=$("$addr2line" -e "$debug" "0x$address")
case $line in
plugin/user5.cpp:[1-9]*) ;;
*) echo "FAIL: User5 at 0x$address is $line, not plugin/user5.cpp:LINE"; exit 1 ;;
esac
[ -f "$tree/${line%%:*}" ] || { echo "FAIL: $line names no file of the tree"; exit 1; }
echo "User5 at 0x$address: $line"
