#!/bin/sh
# Holds the Windows versions the README promises: every function a shipped
# Win32 module imports is in windows_imports.txt, and no older Windows than
# the one that has it is promised for the module. A toolchain update or a
# change that pulls in a newer function fails here, naming it.
#   windows_imports.sh OBJDUMP TABLE MODULE...
set -u
objdump=$1
table=$2
shift 2
order="XP Vista 7 8 8.1 10"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The place of a version in $order, counted from 1; 0 for none.
rank() {
  echo "$order" | tr ' ' '\n' | awk -v v="$1" '$0 == v { print NR; found = 1 } END { if (!found) print 0 }'
}

# "DLL function" lines, one per import of a PE file.
pe_imports() {
  "$objdump" -p "$1" | awk '/DLL Name:/ { dll = $3; on = 0; next }
    dll != "" && /Hint\/Ord/ { on = 1; next }
    on && NF == 0 { on = 0; dll = ""; next }
    on { print dll, $NF }' | sort -u
}

rows=$(sed 's/#.*//' "$table" | awk 'NF')
for module in "$@"; do
  name=$(basename "$module")
  promised=$(echo "$rows" | awk -v m="$name" '$1 == "oldest" && $2 == m { print $3 }')
  if [ "$(rank "${promised:-none}")" -eq 0 ]; then
    fail "$table promises no known Windows for $name ([$promised]; known: $order)"
    continue
  fi
  # The host's runtime is not Windows: its operations have no line.
  found=$(pe_imports "$module" | grep -vi '^QUORVEX\.dll ' | while read -r dll function; do
    oldest=$(echo "$rows" | awk -v d="$dll" -v f="$function" 'tolower($1) == tolower(d) && $2 == f { print $3 }')
    if [ -z "$oldest" ]; then
      echo "$name imports $dll $function, which $table does not list"
    elif [ "$(rank "$oldest")" -eq 0 ]; then
      echo "$table gives $dll $function the unknown version [$oldest] (known: $order)"
    elif [ "$(rank "$oldest")" -gt "$(rank "$promised")" ]; then
      echo "$name imports $dll $function, of Windows $oldest, newer than Windows $promised, the oldest it is promised to run on"
    fi
  done)
  [ -z "$found" ] || fail "$found"
done

[ "$failures" -eq 0 ] && echo "every import is of a Windows the module is promised to run on"
[ "$failures" -eq 0 ]
