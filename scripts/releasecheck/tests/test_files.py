"""The files the release lays out."""
from scratch import write

from releasecheck import files


def test_files_as_laid_out_pass_and_the_wrong_ones_are_named(odd):
    a = write(odd / "zeltext.dll", b"MZ\0", "wb")
    same = write(odd / "tested/zeltext.dll", b"MZ\0", "wb")
    other = write(odd / "Grüße.dll", b"MZ\1", "wb")
    assert files.same_bytes(a, same) == [] and files.has_file(str(odd), "zeltext.dll") == []
    assert files.same_bytes(a, other) == [f"{a} differs from {other}"]
    assert files.same_bytes(a, str(odd / "gone")) == [f"{a} differs from {odd}/gone"]
    assert files.has_file(str(odd), "README.txt") == [f"{odd} holds no README.txt"]
    assert files.lacks_file(str(odd), "Grüße.dll", "QUORVEX.dll") == [f"{odd} holds Grüße.dll"]
    assert files.empty_folder(str(odd / "none")) == []
    assert files.empty_folder(str(odd / "tested")) == [f"{odd}/tested holds: zeltext.dll"]
    assert files.same_listing(str(odd / "tested"), str(odd / "tested")) == []
