# What runs on Linux is hardened as Debian hardens its packages: full RELRO
# (the GOT read-only once the loader has bound every symbol), fortified libc
# calls, stack cookies, and position-independent programs. The Win32 build
# has its own (see plugin/CMakeLists.txt).
if(NOT WIN32)
  add_compile_options(-fstack-protector-strong)
  # The sanitizers check those calls themselves, and better.
  if(NOT ZEL_SANITIZE)
    add_compile_definitions(_FORTIFY_SOURCE=2)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
endif()
