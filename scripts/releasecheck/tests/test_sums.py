"""SHA256SUMS beside the files it names."""
import hashlib

import pytest
from scratch import write

from releasecheck import sums


def folder_with_sums(folder, crlf=False):
    files = {"zeltext.dll": b"MZ", "examples/Łódź 1.zel": "text\n".encode()}
    lines = []
    for name, data in files.items():
        write(folder / name, data, "wb")
        lines.append(f"{hashlib.sha256(data).hexdigest()}  {name}")
    end = "\r\n" if crlf else "\n"
    write(folder / "SHA256SUMS", (("\ufeff" if crlf else "") + end.join(lines) + end).encode(), "wb")
    return folder


@pytest.mark.parametrize("crlf", [False, True])
def test_sums_that_name_every_file_and_hold_pass(odd, crlf):
    assert sums.sums_cover(str(folder_with_sums(odd, crlf))) == []


def test_a_file_left_out_a_file_gone_and_a_wrong_sum_are_named(odd):
    folder = folder_with_sums(odd)
    write(folder / "README.txt", "new\n")
    (folder / "zeltext.dll").unlink()
    write(folder / "examples/Łódź 1.zel", "changed\n")
    path = f"{folder}/SHA256SUMS"
    assert sums.sums_cover(str(folder)) == [
        f"{path} leaves out README.txt", f"{path} lists zeltext.dll, which is not there",
        f"{path} does not hold: examples/Łódź 1.zel has another sum"]


def test_a_folder_without_sums_is_named(odd):
    assert sums.sums_cover(str(odd)) == [f"{odd}: no SHA256SUMS"]
