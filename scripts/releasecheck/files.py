"""Files as the release lays them out: the same bytes as those tested, the
files a folder must hold and must not."""
import filecmp
import os


def same_bytes(a, b):
    """A is B, byte for byte."""
    if not (os.path.isfile(a) and os.path.isfile(b) and filecmp.cmp(a, b, shallow=False)):
        return [f"{a} differs from {b}"]
    return []


def has_file(folder, *names):
    return [f"{folder} holds no {n}" for n in names if not os.path.isfile(os.path.join(folder, n))]


def lacks_file(folder, *names):
    return [f"{folder} holds {n}" for n in names if os.path.lexists(os.path.join(folder, n))]


def same_listing(a, b):
    """The folders A and B hold files of the same names."""
    if sorted(os.listdir(a)) != sorted(os.listdir(b)):
        return [f"{b} does not hold the files of {a} but: {' '.join(sorted(os.listdir(b)))}"]
    return []


def empty_folder(folder):
    """FOLDER holds nothing, if it is there at all."""
    held = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    return [f"{folder} holds: {' '.join(held)}"] if held else []
