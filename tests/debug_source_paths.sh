#!/bin/sh
# The plug-in's debug file names its sources by their path in the tree, a
# file that exists: addr2line turns User5's address into plugin/user5.cpp and
# a line, as a user with a crash address and the release's debug file does.
#   debug_source_paths.sh NM ADDR2LINE DEBUG-FILE SOURCE-FOLDER
set -u
nm=$1
addr2line=$2
debug=$3
tree=$4
address=$("$nm" "$debug" | awk '$2 == "T" && ($3 == "User5" || $3 == "_User5") { print $1 }')
[ -n "$address" ] || { echo "FAIL: no User5 in $debug"; exit 1; }
line=$("$addr2line" -e "$debug" "0x$address")
case $line in
plugin/user5.cpp:[1-9]*) ;;
*) echo "FAIL: User5 at 0x$address is $line, not plugin/user5.cpp:LINE"; exit 1 ;;
esac
[ -f "$tree/${line%%:*}" ] || { echo "FAIL: $line names no file of the tree"; exit 1; }
echo "User5 at 0x$address: $line"
