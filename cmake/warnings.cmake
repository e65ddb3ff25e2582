# Warnings are errors in our own targets; third-party code is built apart.
function(zel_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
