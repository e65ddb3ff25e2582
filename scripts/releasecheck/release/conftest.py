"""The release as make release makes it, for the release's tests: the tested
binaries built first, as the suites build them; a clone of the repository
released; then the source archive that release wrote, unpacked in a folder
without .git, released again; the first release's archives unpacked.

A clone holds only what is committed. With uncommitted changes (or outside
a git checkout) two copies of the working tree are released instead, each
stamped as HEAD so that they carry the version the suites' builds carry,
and what needs a commit (the source archive's round trip, the refusal of
changes) is skipped.

Every path is relative to the tree's top, where the session works, so that
what a check says names the files as a person at the top sees them."""
import os
import shutil
import subprocess

import pytest

from releasecheck import files, runs
from releasecheck.layout import TOP, W32, WORK
from steps import sh


@pytest.fixture(scope="session")
def work():
    """The session's folder under the top, made afresh."""
    os.chdir(TOP)
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    return WORK


@pytest.fixture(scope="session")
def tested(work):
    """The binaries the suites tested, which the shipped ones must be: built
    as they build them (nothing to do after make test's suites)."""
    sh("build win32 zeltext zelhost && build native zeltext zelhost", log=f"{work}/build.log",
       why="release: the tested binaries could not be built")


@pytest.fixture(scope="session")
def version(tested):
    with open("build/native/generated/zel_version.h", encoding="utf-8") as header:
        for line in header:
            if line.startswith("#define ZEL_VERSION "):
                return line.split('"')[1]
    pytest.fail("build/native/generated/zel_version.h holds no ZEL_VERSION", pytrace=False)


@pytest.fixture(scope="session")
def names(version):
    """Each archive's file name, by kind."""
    return {"zip": f"zeltext-{version}-win32.zip", "kit": f"zeltext-{version}-win32-zelhost.zip",
            "tar": f"zeltext-{version}-linux-x86_64.tar.gz", "src": f"zeltext-{version}-src.tar.gz"}


def _git(*args):
    done = subprocess.run(["git", *args], cwd=TOP, capture_output=True, text=True)
    return done.stdout.strip() if done.returncode == 0 else None


@pytest.fixture(scope="session")
def committed(work):
    """Whether the top is a checkout without uncommitted changes, which a
    clone holds whole."""
    return _git("rev-parse", "--show-toplevel") == os.path.realpath(TOP) and _git("status", "--porcelain") == ""


@pytest.fixture(scope="session")
def epoch(work):
    """The commit's time, which every entry carries (none to hold outside git)."""
    return _git("log", "-1", "--format=%ct") or "-"


@pytest.fixture(scope="session")
def first(tested, committed, say):
    """The first release's dist/: of a clone made under umask 002, so that a
    mode the release leaves to a checkout's files shows (the source
    archive's, say); or of a copy of the tree."""
    if committed:
        sh('umask 002 && git clone -q --no-hardlinks --no-checkout . "$1" && '
           'git -C "$1" checkout -q --detach "$(git rev-parse HEAD)" && cd "$1" && ./scripts/release.sh dist',
           f"{WORK}/first", log=f"{WORK}/first.log")
    else:
        if os.path.exists(os.path.join(TOP, ".git")):
            say("release: uncommitted changes, which a clone would not hold: releasing two copies of the tree")
        else:
            say("release: not a git checkout (an unpacked source archive?): releasing two copies of the tree;")
            say("release: skipped, as they need a commit: the source archive's round trip and line ends, "
                "the refusal of changes")
        _release_copy(f"{WORK}/first")
    return f"{WORK}/first/dist"


# The working tree, stamped as HEAD's, released (under UMASK if given).
def _release_copy(folder, umask=None):
    sh(("" if umask is None else f"umask {umask} && ") + """
       mkdir -p "$1" && tree_files | tar -cf - -T - | tar -xf - -C "$1" &&
       { ! git rev-parse HEAD >/dev/null 2>&1 || git log -1 --format='%H %ct' >"$1/scripts/commit-stamp"; } &&
       cd "$1" && ./scripts/release.sh dist""", folder, log=f"{folder}.log")


@pytest.fixture(scope="session")
def second(first, committed, names, version):
    """The second release's dist/, made under umask 077: of the first's
    source archive unpacked in a folder without .git, or of a second copy."""
    if not committed:
        _release_copy(f"{WORK}/second", "077")
        return f"{WORK}/second/dist"
    sh('umask 077 && mkdir -p "$1" && tar -xzf "$2" -C "$1" && cd "$1/$3" && ./scripts/release.sh dist',
       f"{WORK}/second", f"{first}/{names['src']}", f"zeltext-{version}-src", log=f"{WORK}/second.log")
    return f"{WORK}/second/zeltext-{version}-src/dist"


def _unpack(archive, folder):
    os.makedirs(folder, exist_ok=True)
    command = ["unzip", "-q", archive, "-d", folder] if archive.endswith(".zip") else [
        "tar", "-xzf", archive, "-C", folder]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        pytest.fail(f"{archive} does not unpack: {done.stderr.strip()}", pytrace=False)


@pytest.fixture(scope="session")
def unpacked(first, names, version):
    """The first release's binary archives unpacked, by kind; the tarball's
    folder inside it."""
    for kind in ("zip", "kit", "tar"):
        _unpack(f"{first}/{names[kind]}", f"{WORK}/{kind}")
    return {"zip": f"{WORK}/zip", "kit": f"{WORK}/kit", "tar": f"{WORK}/tar/zeltext-{version}-linux-x86_64"}


@pytest.fixture(scope="session")
def source_tree(first, names, committed):
    """The first release's source archive unpacked."""
    if not committed:
        pytest.skip("no source archive without a commit")
    _unpack(f"{first}/{names['src']}", f"{WORK}/src")
    return f"{WORK}/src"


@pytest.fixture(scope="session")
def clone(first, committed):
    """The first release's clone, to be changed once its release is checked."""
    if not committed:
        pytest.skip("no clone to change without a commit")
    return f"{WORK}/first"


@pytest.fixture(scope="session")
def changed(clone):
    """A tracked file of the clone changed: the name of the file."""
    name = "plugin/user5.cpp"
    with open(f"{clone}/{name}", "a", encoding="utf-8") as source:
        source.write("// changed\n")
    return name


@pytest.fixture(scope="session")
def dirty(clone, version):
    """What DIRTY=1 released from the changed clone: the folder, its
    version, and the folders its archives were unpacked in, by kind."""
    out = f"{clone}/dirty-dist"
    dirty_version = f"{version}+dirty"
    return {"out": out, "version": dirty_version, "built": f"{clone}/{W32}",
            "zip": f"{WORK}/dirty/zip", "kit": f"{WORK}/dirty/kit",
            "tar": f"{WORK}/dirty/tar/zeltext-{dirty_version}-linux-x86_64",
            "archives": {"zip": f"zeltext-{dirty_version}-win32.zip",
                         "kit": f"zeltext-{dirty_version}-win32-zelhost.zip",
                         "tar": f"zeltext-{dirty_version}-linux-x86_64.tar.gz"}}


@pytest.fixture(scope="session")
def dirty_unpacked(dirty, released_dirty):
    for kind in ("zip", "kit", "tar"):
        _unpack(f"{dirty['out']}/{dirty['archives'][kind]}", f"{WORK}/dirty/{kind}")
    return dirty


@pytest.fixture(scope="session")
def refused(clone, changed):
    """A release of the changed clone: what its refusal lacked, then what
    it left in the folder it was to write."""
    said = runs.gives(1, changed, "sh", "-c", 'cd "$1" && ./scripts/release.sh dirty-dist', "-", clone)
    return said, files.empty_folder(f"{clone}/dirty-dist")


@pytest.fixture(scope="session")
def released_dirty(refused, clone, version):
    """The changed clone released with DIRTY=1: what that lacked."""
    return runs.gives(0, f"release {version}+dirty:", "sh", "-c",
                      'cd "$1" && DIRTY=1 ./scripts/release.sh dirty-dist', "-", clone)
