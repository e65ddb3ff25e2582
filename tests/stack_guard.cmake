# The plug-in's stack cookies: an overrun ends the process, and the guard is
# seeded at load. On Windows the test links the plug-in's own guard, as the
# DLL does, and loads the DLL itself by name.
# Under AddressSanitizer an overrun is the sanitizer's to report.
if(ZEL_SANITIZE)
  set(under_asan UNREGISTERED)
endif()
zel_test(stack_guard_test stack_guard_test.cpp PLUGIN NONE LIBRARIES stack_guard ${under_asan})
zel_stack_cookies(stack_guard_test)
if(WIN32)
  # A DLL of the test's own, loaded by name, whose unload code leaves a mark.
  add_library(exit_witness SHARED exit_witness.cpp)
  set_target_properties(exit_witness PROPERTIES PREFIX "")
  zel_strict(exit_witness)
  add_dependencies(stack_guard_test zeltext exit_witness)
endif()
