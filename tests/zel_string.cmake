# CZelString tests, built from the plug-in's own objects, also under
# valgrind: no leak, no invalid access. The class carries the plug-in's stack
# cookies, and on Windows with them the plug-in's guard.
zel_test(zel_string_test zel_string_test.cpp PLUGIN NONE LIBRARIES zel_string heap_hooks stack_guard VALGRIND)

# Texts of gigabytes, mapped from one chunk of memory: Linux only, and kept
# out of valgrind's way.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  zel_test(zel_string_huge_text_test zel_string_huge_text_test.cpp PLUGIN NONE
    LIBRARIES zel_string heap_hooks)
endif()

# The plug-in loaded and unloaded a thousand times. It loads zeltext itself:
# linked in, the plug-in would never unload.
zel_test(zeltext_load_test zeltext_load_test.cpp PLUGIN LOADED)
