# Reads a callgrind out file of one User5 or User6 call and prints the
# plug-in's own instructions per element moved. Expects the file to have been
# written as instructions.sh writes it:
#
#   --toggle-collect=<function>  only instructions executed between entry to
#       the function and its return are counted, so "totals" is the
#       function's inclusive count: its own code, everything it calls in the
#       plug-in and in libc, and the host operations.
#   --skip-plt=no  a PLT stub is its own function, "0x... [PLT]", whose call
#       edge's inclusive cost holds the stub's jump and the callee. With the
#       default the jump would be charged to the caller, the plug-in.
#   LD_BIND_NOW=1  no lazy binding, so no dynamic-linker resolver runs under a
#       stub in the middle of the call.
#
# The host's share is the inclusive cost of every call edge whose caller is
# the plug-in's own code (the object named by plugin) and whose callee is one of
# the five host operations (a call through the GOT) or a PLT stub that leads
# to one. That removes the operations with all they call and the stubs'
# jumps; what the runtime calls internally lies inside those edges already.
# Stubs that lead elsewhere (libc) and the calls behind them stay the
# plug-in's, and so does the call instruction and argument set-up.
#
# Variables: elements (the elements the call moved), label, arch (printed
# after the figures), plugin (the file name of the object that holds the
# plug-in's code: libzeltext.so, or the driver it is linked into).

function base(path) {
  sub(/.*\//, "", path)
  return path
}

function unpack(rest, table, at, id) {
  # "(id) name" defines a compressed name, "(id)" uses it.
  if (match(rest, /^\([0-9]+\)/)) {
    id = substr(rest, 2, RLENGTH - 2)
    if (length(rest) > RLENGTH) table[id] = substr(rest, RLENGTH + 2)
    return id
  }
  table[rest] = rest
  return rest
}

BEGIN {
  host_op["DBGetVar"] = 1
  host_op["QVFindVar"] = 1
  host_op["QVReadInt"] = 1
  host_op["QVReadString"] = 1
  host_op["QVWriteInt2"] = 1
  edges = 0
}

/^ob=/ { ob = unpack(substr($0, 4), obj) ; next }
/^fn=/ { fn = unpack(substr($0, 4), fname); fn_ob = ob; next }
/^cob=/ { unpack(substr($0, 5), obj); next }
/^cfn=/ { callee = unpack(substr($0, 5), fname); next }
/^calls=/ { split(substr($0, 7), c, " "); pending = c[1]; next }
/^totals:/ { totals = $2; next }
/^[0-9+*-]/ {
  if (pending != "") {
    edges++
    e_caller[edges] = fn
    e_caller_ob[edges] = fn_ob
    e_callee[edges] = callee
    e_calls[edges] = pending
    e_cost[edges] = ($2 == "" ? 0 : $2)
    pending = ""
  }
  next
}

END {
  for (i = 1; i <= edges; i++)
    if (fname[e_caller[i]] ~ /\[PLT\]$/ && fname[e_callee[i]] in host_op) to_host[e_caller[i]] = 1
  host = 0
  calls = 0
  for (i = 1; i <= edges; i++) {
    if (base(obj[e_caller_ob[i]]) != plugin) continue
    if (!(fname[e_callee[i]] in host_op) && !(e_callee[i] in to_host)) continue
    host += e_cost[i]
    calls += e_calls[i]
  }
  if (totals == "" || calls == 0) {
    printf "%s: no host operations found in the profile\n", label
    exit 1
  }
  own = totals - host
  printf "%s: %.2f own instructions per element (%d in all, less %d in %d host operations, over %d elements) (%s)\n", \
    label, own / elements, totals, host, calls, elements, arch
}
