# zel_oldest_windows(TARGET MAJOR MINOR): the module's PE header asks for
# Windows MAJOR.MINOR (XP is 5.1, 7 is 6.1), the oldest it is promised to
# run on. A loader refuses a module whose header asks for a newer Windows
# than its own, and each linker has a default of its own (lld's is Vista),
# so every module that ships names its own.
function(zel_oldest_windows target major minor)
  target_link_options(${target} PRIVATE LINKER:--major-os-version=${major},--minor-os-version=${minor}
                      LINKER:--major-subsystem-version=${major},--minor-subsystem-version=${minor})
endfunction()
