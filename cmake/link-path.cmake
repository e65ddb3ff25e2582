# zel_link_path(OUT TARGET PATH): PATH (a file, or a generator expression
# that gives one; a comma in it is part of the name) relative to the folder
# TARGET is linked in. A linker option goes through -Wl, which splits at
# every comma, and lld writes its command line into the PDB: a path from
# the link's folder holds neither the checkout's folder nor its commas.
function(zel_link_path out target path)
  string(REPLACE "," "$<COMMA>" path "${path}")
  set(${out} "$<PATH:RELATIVE_PATH,${path},$<TARGET_PROPERTY:${target},BINARY_DIR>>" PARENT_SCOPE)
endfunction()
