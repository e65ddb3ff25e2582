"""Every shipped ELF program and library built with _FORTIFY_SOURCE, held by
the checking forms its own objects call and it imports."""
import pytest
from scratch import run, write

from releasecheck import fortify

# A size the compiler knows: fortified, snprintf becomes __snprintf_chk.
SOURCE = '#include <stdio.h>\nint {name}(char *out, int n) {{ char b[8]; snprintf(b, sizeof b, "%d", n);' \
         ' return b[0] + out[0]; }}\n'


def compile_object(build, name, fortified):
    write(build / f"{name}.c", SOURCE.format(name=name.replace(" ", "_")))
    flag = "-D_FORTIFY_SOURCE=2" if fortified else "-U_FORTIFY_SOURCE"
    run("cc", "-O2", "-fPIC", flag, "-c", f"{name}.c", "-o", f"{name}.o", cwd=build)
    return f"{name}.o"


def library(build, own_fortified, archive_fortified=None):
    """libzel x.so from an object of its own and, if given, an archive
    linked in; its map beside it, as the build leaves them."""
    inputs = [compile_object(build, "own part", own_fortified)]
    if archive_fortified is not None:
        member = compile_object(build, "other", archive_fortified)
        run("ar", "rc", "libother.a", member, cwd=build)
        inputs += ["-Wl,--whole-archive", "libother.a", "-Wl,--no-whole-archive"]
    run("cc", "-shared", "-o", "libzel x.so", *inputs, "-Wl,-Map=libzel x.so.map", cwd=build)
    return str(build / "libzel x.so")


def test_a_library_built_fortified_passes(odd):
    assert fortify.shipped_fortified(str(odd), str(odd), library(odd, True)) == []


@pytest.mark.parametrize("archive", [None, True], ids=["alone", "beside a fortified archive"])
def test_a_library_whose_own_objects_were_built_unfortified_is_named(odd, archive):
    path = library(odd, False, archive)
    assert fortify.shipped_fortified(str(odd), str(odd), path) == [
        f"{path}: none of its own objects calls a checking form (__NAME_chk): built without -D_FORTIFY_SOURCE?"]


def test_a_file_that_lacks_its_objects_checking_forms_is_named(odd):
    library(odd, True)
    other = odd / "other build"
    other.mkdir()
    unfortified = library(other, False)
    # The fortified build's map and objects, another file.
    assert fortify.shipped_fortified(str(odd), str(odd), unfortified) == [
        f"{unfortified} does not import __snprintf_chk, which its own objects call"]
