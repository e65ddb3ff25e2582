# zel_pdb(TARGET DEF): the Win32 module is linked by lld, with the exports of
# DEF, and lld writes NAME.pdb beside it for Windows debuggers (the publics:
# the name and address of every function of external linkage); the module's
# CodeView record names the PDB by its bare file name, where a debugger
# looks beside the module or on its symbol path. The link's command line
# goes into the PDB, so every path of the tree on it is relative: the .def,
# the map and the PDB are given from the folder the link runs in (the
# toolchain's own stay absolute, the same on every machine).
find_program(ZEL_CLANGXX NAMES clang++-14 clang++ REQUIRED)
function(zel_pdb target def)
  set(here ${CMAKE_CURRENT_BINARY_DIR})
  set(launcher ${PROJECT_SOURCE_DIR}/cmake/lld-for-mingw.sh)
  file(RELATIVE_PATH def_path ${here} ${def})
  set_target_properties(${target} PROPERTIES CXX_LINKER_LAUNCHER "sh;${launcher};${ZEL_CLANGXX}"
                                             LINK_DEPENDS "${def};${launcher}")
  # lld names paths from "." (pdbsourcepath) rather than the link's folder.
  zel_link_path(pdb_path ${target} $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.pdb)
  target_link_options(${target} PRIVATE ${def_path} "LINKER:--pdb=${pdb_path}"
    "LINKER:--Xlink=-pdbaltpath:$<TARGET_FILE_BASE_NAME:${target}>.pdb"
    "LINKER:--Xlink=-pdbsourcepath:.")
endfunction()
