# CZelString tests, built from the support sources themselves, also under
# valgrind: no leak, no invalid access.
zel_test(zel_string_test zel_string_test.cpp PLUGIN NONE LIBRARIES zelsupport VALGRIND)
# The support code carries the plug-in's stack cookies; on Windows their
# guard is the plug-in's own.
if(WIN32)
  target_sources(zel_string_test PRIVATE ${PROJECT_SOURCE_DIR}/functions/stack_guard.cpp)
endif()

# Texts of gigabytes, mapped from one chunk of memory: Linux only, and kept
# out of valgrind's way.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  zel_test(zel_string_huge_text_test zel_string_huge_text_test.cpp PLUGIN NONE LIBRARIES zelsupport)
endif()

# The plug-in loaded and unloaded a thousand times. It loads zeltext itself:
# linked in, the plug-in would never unload.
zel_test(zeltext_load_test zeltext_load_test.cpp PLUGIN LOADED)
