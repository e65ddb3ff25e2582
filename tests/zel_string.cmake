# CZelString tests, built from the support sources themselves.
if(NOT TARGET GTest::gtest)
  include(${PROJECT_SOURCE_DIR}/cmake/gtest.cmake)
endif()

add_executable(zel_string_test zel_string_test.cpp)
target_link_libraries(zel_string_test PRIVATE zelsupport GTest::gtest_main)
# The support code carries the plug-in's stack cookies; on Windows their
# guard is the plug-in's own.
if(WIN32)
  target_sources(zel_string_test PRIVATE ${PROJECT_SOURCE_DIR}/functions/stack_guard.cpp)
endif()
zel_strict(zel_string_test)
gtest_discover_tests(zel_string_test DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)

# The same program under valgrind: no leak, no invalid access.
find_program(VALGRIND valgrind)
# Not over the sanitized build: valgrind cannot run sanitizer programs.
if(VALGRIND AND NOT CMAKE_CROSSCOMPILING AND NOT ZEL_SANITIZE)
  add_test(NAME zel_string_test.valgrind
    COMMAND ${VALGRIND} --error-exitcode=1 --leak-check=full
      --errors-for-leak-kinds=definite,indirect,possible $<TARGET_FILE:zel_string_test>)
endif()

# Texts of gigabytes, mapped from one chunk of memory: Linux only, and kept
# out of valgrind's way.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_executable(zel_string_huge_text_test zel_string_huge_text_test.cpp)
  target_link_libraries(zel_string_huge_text_test PRIVATE zelsupport GTest::gtest_main)
  zel_strict(zel_string_huge_text_test)
  gtest_discover_tests(zel_string_huge_text_test DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
endif()

# The plug-in loaded and unloaded a thousand times. It loads zeltext itself:
# linked in, the plug-in would never unload.
add_executable(zeltext_load_test zeltext_load_test.cpp)
target_link_libraries(zeltext_load_test PRIVATE host_fixture quorvex plugin_loader GTest::gtest_main)
if(NOT WIN32)
  target_compile_definitions(zeltext_load_test PRIVATE ZELTEXT_PATH="$<TARGET_FILE:zeltext>")
  target_link_libraries(zeltext_load_test PRIVATE ${CMAKE_DL_LIBS})
endif()
add_dependencies(zeltext_load_test zeltext)
zel_strict(zeltext_load_test)
gtest_discover_tests(zeltext_load_test DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
