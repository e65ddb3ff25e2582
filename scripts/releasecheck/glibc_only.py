"""The Linux kit on a system that holds the C library and nothing else: a
root folder of the files of Debian's libc6 package (libc, libm, the loader),
the unpacked tarball inside it, and the kit's first step run there, under
chroot with /proc mounted. A library the kit needs beyond glibc, which the
system it is unpacked on may lack or name otherwise, stops it there."""
import os
import shutil
import subprocess

from .readmes import passed
from .runs import gives


def glibc_files():
    """The files of this machine's libc6 package, as dpkg lists them."""
    arch = subprocess.run(["dpkg", "--print-architecture"], check=True, capture_output=True, text=True).stdout.strip()
    listed = subprocess.run(["dpkg", "-L", f"libc6:{arch}"], check=True, capture_output=True, text=True).stdout
    return [path for path in listed.split("\n") if path.startswith("/") and path != "/."]


def make_root(root, files):
    """ROOT holding FILES as this machine lays them out: each in its folder's
    real place, a folder that is a link (/lib to usr/lib) a link again."""
    for path in files:
        if os.path.isdir(path) and not os.path.islink(path):
            continue
        here = root + os.path.join(os.path.realpath(os.path.dirname(path)), os.path.basename(path))
        if os.path.lexists(here):
            continue
        os.makedirs(os.path.dirname(here), exist_ok=True)
        if os.path.islink(path):
            os.symlink(os.readlink(path), here)
        else:
            shutil.copy2(path, here)
    os.makedirs(os.path.join(root, "proc"), exist_ok=True)


def run_in_root(root, folder, *command):
    """COMMAND under chroot ROOT in FOLDER (a path inside it), with a /proc of
    its own; as root, or in a user namespace of its own otherwise."""
    user = [] if os.geteuid() == 0 else ["--map-root-user"]
    return ["unshare", *user, "--fork", "--pid", "--mount-proc=/proc", f"--root={root}", f"--wd={folder}",
            *command]


def kit_examples(tarball, examples, work):
    """./zelhost --check examples gives every example's output in the
    unpacked TARBALL copied into a root folder of glibc's files alone, made
    afresh in WORK."""
    root = os.path.join(work, "glibc-root")
    shutil.rmtree(root, ignore_errors=True)
    make_root(root, glibc_files())
    kit = "/" + os.path.basename(os.path.normpath(tarball))
    shutil.copytree(tarball, root + kit, symlinks=True)
    return gives(0, passed(examples), *run_in_root(root, kit, "./zelhost", "--check", "examples"))
