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


def debuglink_name(path, link):
    """The name LINK (a .gnu_debuglink's bytes) gives PATH's debug file, and
    what is wrong unless it is PATH's own NAME.debug."""
    name = link.split(b"\0", 1)[0].decode("latin-1")
    want = os.path.basename(path) + ".debug"
    return name, [] if name == want else [f"{path}: .gnu_debuglink names [{name}], want {want}"]
