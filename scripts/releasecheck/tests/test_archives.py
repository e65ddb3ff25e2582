"""The archives' entries: order, owners, modes, times, one folder."""
import os
import tarfile
import zipfile

import pytest
from scratch import run, write

from releasecheck import archives

EPOCH = 1766534400  # 2025-12-24 00:00:00 UTC


def make_zip(path, entries, extra=b"", mode=0o644, system=3):
    with zipfile.ZipFile(path, "w") as z:
        for name in entries:
            info = zipfile.ZipInfo(name, date_time=(2025, 12, 24, 0, 0, 0))
            info.create_system = system
            info.external_attr = ((0o40000 | 0o755) if name.endswith("/") else (0o100000 | mode)) << 16
            info.extra = extra
            z.writestr(info, b"" if name.endswith("/") else b"text\n")
    return str(path)


def make_tar(path, entries, uid=0, uname="", mode=0o644, programs=(), mtime=EPOCH):
    with tarfile.open(path, "w:gz", format=tarfile.GNU_FORMAT) as t:
        for name in entries:
            info = tarfile.TarInfo(name.rstrip("/"))
            info.type = tarfile.DIRTYPE if name.endswith("/") else tarfile.REGTYPE
            info.mode = 0o755 if name.endswith("/") or name.split("/", 1)[-1] in programs else mode
            info.uid, info.uname, info.gname, info.mtime = uid, uname, uname, mtime
            t.addfile(info, None)
    return str(path)


GOOD_ZIP = ["CHANGELOG.txt", "Käse Test.zel", "README.txt", "examples/", "examples/a b.zel"]


def test_a_zip_as_the_release_writes_it_holds(odd):
    archive = make_zip(odd / "good.zip", GOOD_ZIP)
    assert archives.entries_sorted(archive) == []
    assert archives.zip_metadata(archive, str(EPOCH)) == []


def test_an_unsorted_archive_is_named(odd):
    archive = make_zip(odd / "unsorted.zip", ["README.txt", "Käse Test.zel"])
    assert archives.entries_sorted(archive) == [
        f"{archive}: entries not in sorted order (Käse Test.zel after README.txt)"]
    archive = make_tar(odd / "unsorted.tar.gz", [f"{TOP}/", f"{TOP}/b", f"{TOP}/a b"])
    assert archives.entries_sorted(archive) == [f"{archive}: entries not in sorted order ({TOP}/a b after {TOP}/b)"]


@pytest.mark.parametrize("options, fault", [
    ({"extra": b"UT\x05\x00\x03\x00\x00\x00\x00"}, "Käse Test.zel: an extra field (owner ids, times)"),
    ({"mode": 0o600}, "Käse Test.zel: mode -rw-------, want -rw-r--r--"),
    ({"system": 0}, "Käse Test.zel: made on system 0, want unx (3)"),
])
def test_a_zip_entry_made_carelessly_is_named(odd, options, fault):
    archive = make_zip(odd / "careless.zip", ["Käse Test.zel"], **options)
    assert f"{archive}: {fault}" in archives.zip_metadata(archive)


def test_a_zip_entry_of_another_time_is_named(odd):
    archive = make_zip(odd / "time.zip", ["a"])
    assert archives.zip_metadata(archive, str(EPOCH + 3600)) == [
        f"{archive}: a: time 2025-12-24 00:00:00 UTC, want the commit's, 2025-12-24 01:00:00 UTC"]


TOP = "zeltext-1.2.0-linux-x86_64"
GOOD_TAR = [f"{TOP}/", f"{TOP}/Käse Test.zel", f"{TOP}/zelhost"]


def test_a_tarball_as_the_release_writes_it_holds(odd):
    archive = make_tar(odd / f"{TOP}.tar.gz", GOOD_TAR, programs=("zelhost",))
    assert archives.entries_sorted(archive) == []
    assert archives.tar_metadata(archive, str(EPOCH), "zelhost") == []
    assert archives.tar_one_folder(archive) == []


@pytest.mark.parametrize("options, programs, fault", [
    ({"uid": 1000}, ("zelhost",), "Käse Test.zel: owner 1000/0, want 0/0"),
    ({"uname": "zel"}, ("zelhost",), "Käse Test.zel: owner names zel/zel, want none"),
    ({"mode": 0o600}, ("zelhost",), "Käse Test.zel: mode -rw-------, want -rw-r--r--"),
    ({"mtime": EPOCH + 1}, ("zelhost",),
     "Käse Test.zel: time 2025-12-24 00:00:01 UTC, want the commit's, 2025-12-24 00:00:00 UTC"),
    ({}, (), "zelhost: mode -rwxr-xr-x, want -rw-r--r--"),
])
def test_a_tarball_entry_made_carelessly_is_named(odd, options, programs, fault):
    archive = make_tar(odd / f"{TOP}.tar.gz", GOOD_TAR, **options, programs=("zelhost",))
    assert f"{archive}: {TOP}/{fault}" in archives.tar_metadata(archive, str(EPOCH), *programs)


def test_a_program_that_lost_its_mode_is_named(odd):
    archive = make_tar(odd / f"{TOP}.tar.gz", GOOD_TAR)
    assert archives.tar_metadata(archive, "-", "zelhost") == [
        f"{archive}: {TOP}/zelhost: mode -rw-r--r--, want -rwxr-xr-x"]


def test_a_tarball_not_in_one_folder_of_its_name_is_named(odd):
    archive = make_tar(odd / f"{TOP}.tar.gz", ["zeltext/", "zeltext/a"])
    assert archives.tar_one_folder(archive) == [
        f"{archive}: entries outside {TOP}/: zeltext/ zeltext/a", f"{archive}: no folder entry {TOP}/"]


@pytest.fixture
def checkout(odd):
    """A repository with a script committed as executable, its files written
    under umask 002, as a builder's checkout may be."""
    repo = odd / "repo"
    old = os.umask(0o002)
    try:
        write(repo / "Läs mig.txt", "text\n")
        write(repo / "scripts/run it.sh", "#!/bin/sh\n")
        os.chmod(repo / "scripts/run it.sh", 0o775)
        run("git", "init", "-q", repo)
        run("git", "-C", repo, "add", ".")
        run("git", "-C", repo, "-c", "user.name=z", "-c", "user.email=z@z", "commit", "-q", "-m", "c",
            env={**os.environ, "GIT_COMMITTER_DATE": f"{EPOCH} +0000", "GIT_AUTHOR_DATE": f"{EPOCH} +0000"})
    finally:
        os.umask(old)
    return repo


def git_archive(repo, path, *config):
    data = run("git", "-C", repo, *config, "archive", "--format=tar.gz", "--prefix=zeltext-1.2.0-src/", "HEAD").stdout
    path.write_bytes(data)
    return str(path)


def test_the_source_archive_as_git_archive_writes_it_holds(checkout):
    archive = git_archive(checkout, checkout.parent / "zeltext-1.2.0-src.tar.gz", "-c", "tar.umask=0022")
    assert archives.source_metadata(archive, str(checkout), str(EPOCH)) == []
    assert archives.tar_one_folder(archive) == []


def test_the_source_archive_left_to_the_umask_is_named(checkout):
    archive = git_archive(checkout, checkout.parent / "umask.tar.gz", "-c", "tar.umask=0002")
    assert f"{archive}: zeltext-1.2.0-src/Läs mig.txt: mode -rw-rw-r--, want -rw-r--r--" in \
        archives.source_metadata(archive, str(checkout))


def test_the_source_archive_repacked_from_the_checkout_is_named(checkout):
    """Packed by tar from the files, with the builder's owner and the modes
    the umask gave them."""
    archive = str(checkout.parent / "repacked.tar.gz")
    with tarfile.open(archive, "w:gz") as t:
        def owned(info):
            info.uid, info.gid, info.uname, info.gname = 1000, 1000, "dev", "dev"
            return info
        t.add(checkout / "Läs mig.txt", "zeltext-1.2.0-src/Läs mig.txt", filter=owned)
        t.add(checkout / "scripts/run it.sh", "zeltext-1.2.0-src/scripts/run it.sh", filter=owned)
    problems = archives.source_metadata(archive, str(checkout))
    name = f"{archive}: zeltext-1.2.0-src/Läs mig.txt"
    assert f"{name}: owner 1000/1000, want 0/0" in problems
    assert f"{name}: owner names dev/dev, want root/root" in problems
    assert f"{name}: mode -rw-rw-r--, want -rw-r--r--" in problems
    assert f"{archive}: zeltext-1.2.0-src/scripts/run it.sh: mode -rwxrwxr-x, want -rwxr-xr-x" in problems
