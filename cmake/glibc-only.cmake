# What the Linux kit ships runs on any glibc system, whatever C++ runtime or
# line-editing library it has, if any: the programs link GCC's runtimes in.
# The sanitized builds leave them shared, as their own runtimes expect.

# zel_glibc_only(TARGET...): libstdc++ and libgcc linked into the targets,
# with the unwinder's module lookup of unwind/, so that they need no glibc
# newer than their own code does. Unused sections go, and with them what the
# C++ runtime's unused parts would need (std::random_device, arc4random of
# glibc 2.36).
function(zel_glibc_only)
  if(WIN32 OR ZEL_SANITIZE)
    return()
  endif()
  foreach(target ${ARGN})
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc LINKER:--gc-sections)
    target_link_libraries(${target} PRIVATE unwind_find_object)
  endforeach()
endfunction()

# zel_static_library(VAR NAME): the static archive libNAME.a, into VAR.
function(zel_static_library var name)
  find_library(${var} NAMES lib${name}.a NO_CACHE REQUIRED)
  set(${var} ${${var}} PARENT_SCOPE)
endfunction()
