# Builds of one commit in any two folders give the same bytes: the source and
# build folders are written into objects (debug information, __FILE__) as
# fixed relative names. A source is named by its path in the tree
# (plugin/user5.cpp), and the folder it was compiled in by nothing, so that
# a debugger or addr2line names a file that exists, taken from the top of
# the tree. GCC tries the later map first, so the build folder, which may lie
# inside the source folder, comes after the source folder, and the folder of
# each target's objects (where the compiler runs) last.
set(zel_object_folder $<TARGET_PROPERTY:BINARY_DIR>)
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -ffile-prefix-map=${PROJECT_BINARY_DIR}=build
                    -fdebug-prefix-map=${zel_object_folder}=)
# GCC leaves a folder it maps to nothing to the assembler, which would write
# its own working folder into the line table in its place. Not through -Wa,
# which splits at every comma: a folder's name may hold one.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options("SHELL:-Xassembler \"--debug-prefix-map=${zel_object_folder}=\"")
endif()
# A PE header holds the link time unless told otherwise; without it two links
# of zeltext.dll, or of the kit's zelhost.exe and QUORVEX.dll, differ.
if(WIN32)
  add_link_options(LINKER:--no-insert-timestamp)
endif()
