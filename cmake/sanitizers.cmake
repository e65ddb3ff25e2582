# The sanitized builds. ZEL_SANITIZE ON (preset asan): AddressSanitizer and
# UndefinedBehaviorSanitizer on every target of ours; ZEL_SANITIZE thread
# (preset tsan): ThreadSanitizer. The first report ends the program, so that
# no finding scrolls past in a passing run.
set(ZEL_SANITIZE OFF CACHE STRING "Sanitizers: OFF, ON (address and undefined) or thread")

if(ZEL_SANITIZE STREQUAL "thread")
  set(ZEL_SANITIZE_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
elseif(ZEL_SANITIZE)
  set(ZEL_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
endif()
if(ZEL_SANITIZE)
  add_compile_options(${ZEL_SANITIZE_FLAGS})
  add_link_options(${ZEL_SANITIZE_FLAGS})
endif()
