# zel_link_map(TARGET): the linker writes a map beside the file it links
# (NAME.map), which names every archive and object it took code from; the
# release's third-party notices are written from these maps.
function(zel_link_map target)
  target_link_options(${target} PRIVATE "LINKER:-Map=$<TARGET_FILE:${target}>.map")
endfunction()
