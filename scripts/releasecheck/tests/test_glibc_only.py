"""The Linux kit in a root folder of glibc's files alone."""
import os

import pytest
from scratch import run, write

from releasecheck import glibc_only

# A stand-in zelhost that passes when run in its own folder.
ZELHOST = r"""
#include <stdio.h>
int main(void) {
  if (fopen("examples/a.zel", "r") == NULL) return 1;
  puts("1 of 1 scripts gave their expected output");
  return 0;
}
"""


@pytest.mark.parametrize("link, fault", [
    ([], None),
    # A library beyond glibc, which a system may lack or name otherwise.
    (["-Wl,--no-as-needed", "-lstdc++"], "libstdc++.so.6"),
])
def test_a_kit_that_needs_more_than_glibc_fails_in_a_glibc_root(odd, capfd, link, fault):
    kit = odd / "zeltext-1.2.0-linux-x86_64"
    write(kit / "examples/a.zel", "")
    source = write(odd / "zelhost.c", ZELHOST)
    run("gcc", "-o", kit / "zelhost", source, *link)
    problems = glibc_only.kit_examples(str(kit), str(kit / "examples"), str(odd))
    said = capfd.readouterr().out
    if fault is None:
        assert problems == []
    else:
        assert len(problems) == 2 and problems[0].endswith("examples gave status 127, want 0")
        assert problems[1].endswith("did not say: 1 of 1 scripts gave their expected output")
        assert f"error while loading shared libraries: {fault}" in said


def test_the_root_holds_the_loader_and_the_c_library_alone(odd):
    root = str(odd / "root")
    glibc_only.make_root(root, glibc_only.glibc_files())
    found = {name for _, _, files in os.walk(root) for name in files}
    assert {"libc.so.6", "libm.so.6", "ld-linux-x86-64.so.2"} <= found
    assert not [name for name in found if name.startswith(("libstdc++", "libgcc_s", "libedit"))]
