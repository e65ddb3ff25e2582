# The sanitized build (preset asan): AddressSanitizer and UndefinedBehavior-
# Sanitizer on every target of ours, and the first report ends the program, so
# that no finding scrolls past in a passing run.
option(ZEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(ZEL_SANITIZE)
  set(ZEL_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${ZEL_SANITIZE_FLAGS})
  add_link_options(${ZEL_SANITIZE_FLAGS})
endif()
