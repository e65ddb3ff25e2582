# Builds of one commit in any two folders give the same bytes: the source and
# build folders are written into objects (debug information, __FILE__) as
# fixed relative names. GCC tries the later map first, so the build folder,
# which may lie inside the source folder, comes last.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
# A PE header holds the link time unless told otherwise; without it two links
# of zeltext.dll, or of the kit's zelhost.exe and QUORVEX.dll, differ.
if(WIN32)
  add_link_options(LINKER:--no-insert-timestamp)
endif()
