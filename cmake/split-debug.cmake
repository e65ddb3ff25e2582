# zel_split_debug(TARGET): what the build links is what ships, so the file is
# stripped as it is linked and its debug information moved to NAME.debug
# beside it, which .gnu_debuglink names (with its CRC): a debugger finds it
# there and can still turn a crash address into a line. objcopy would stamp
# the current time into a PE header; SOURCE_DATE_EPOCH=0 keeps the link's zero.
function(zel_split_debug target)
  set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${objcopy} --only-keep-debug $<TARGET_FILE_NAME:${target}> $<TARGET_FILE_NAME:${target}>.debug
    COMMAND ${objcopy} --strip-all --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
            $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()
