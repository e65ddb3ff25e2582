# What runs on Linux is hardened as Debian hardens its packages: full RELRO
# (the GOT read-only once the loader has bound every symbol), fortified libc
# calls, stack cookies, and position-independent programs. On Win32 only the
# plug-in's own code carries stack cookies (zel_stack_cookies), with the
# plug-in's own guard.
set(ZEL_STACK_COOKIES -fstack-protector-strong)

# zel_stack_cookies(TARGET...): stack cookies in every frame of the targets'
# code that holds an array or a local whose address is taken.
function(zel_stack_cookies)
  set_property(TARGET ${ARGN} APPEND PROPERTY COMPILE_OPTIONS ${ZEL_STACK_COOKIES})
endfunction()

if(NOT WIN32)
  add_compile_options(${ZEL_STACK_COOKIES})
  # The sanitizers check those calls themselves, and better.
  if(NOT ZEL_SANITIZE)
    add_compile_definitions(_FORTIFY_SOURCE=2)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
endif()
