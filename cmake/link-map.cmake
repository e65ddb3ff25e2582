# zel_link_map(TARGET): the linker writes a map beside the file it links
# (NAME.map), which names every archive and object it took code from; the
# release's third-party notices are written from these maps. The map is named
# from the folder the link runs in, since lld writes its command line into a
# PDB (cmake/pdb.cmake).
function(zel_link_map target)
  zel_link_path(map ${target} $<TARGET_FILE:${target}>.map)
  target_link_options(${target} PRIVATE "LINKER:-Map=${map}")
endfunction()
