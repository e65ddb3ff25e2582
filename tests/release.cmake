# What the release promises of the plug-in as built: stack cookies that end
# the process on an overrun, and a guard seeded at load.
add_executable(stack_guard_test stack_guard_test.cpp)
set_source_files_properties(stack_guard_test.cpp PROPERTIES COMPILE_OPTIONS -fstack-protector-strong)
target_link_libraries(stack_guard_test PRIVATE GTest::gtest_main GTest::gmock)
if(WIN32)
  # The plug-in's own guard, as in the DLL; the DLL itself is loaded by name.
  target_sources(stack_guard_test PRIVATE ${PROJECT_SOURCE_DIR}/functions/stack_guard.cpp)
  target_include_directories(stack_guard_test PRIVATE ${PROJECT_SOURCE_DIR}/functions)
  # A DLL of the test's own, loaded by name, whose unload code leaves a mark.
  add_library(exit_witness SHARED exit_witness.cpp)
  set_target_properties(exit_witness PROPERTIES PREFIX "")
  zel_strict(exit_witness)
  add_dependencies(stack_guard_test zeltext exit_witness)
endif()
zel_strict(stack_guard_test)
# Under AddressSanitizer an overrun is the sanitizer's to report.
if(NOT ZEL_SANITIZE)
  gtest_discover_tests(stack_guard_test DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
endif()
