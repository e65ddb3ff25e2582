"""The release's archives as entries: their order, owners, modes and times,
and the one folder a tarball unpacks into. Read through zipfile and tarfile,
so that a name with blanks or letters beyond ASCII is one name."""
import calendar
import stat
import subprocess
import tarfile
import time
import zipfile

FILE_MODE = 0o644
FOLDER_MODE = 0o755


def _names(archive):
    """The entries in the archive's order, a folder's with its slash."""
    if archive.endswith(".zip"):
        with zipfile.ZipFile(archive) as z:
            return z.namelist()
    with tarfile.open(archive) as t:
        return [m.name + "/" if m.isdir() else m.name for m in t.getmembers()]


def _utc(seconds):
    return time.strftime("%Y-%m-%d %H:%M:%S UTC", time.gmtime(seconds))


def _mode(kind, bits):
    return stat.filemode(kind | bits)


def entries_sorted(archive):
    """Entries in sorted order (bytes, as LC_ALL=C sorts), so that the bytes
    do not hang on the order a filesystem lists a folder in."""
    names = _names(archive)
    for before, after in zip(names, names[1:]):
        if before.encode() > after.encode():
            return [f"{archive}: entries not in sorted order ({after} after {before})"]
    return []


def zip_metadata(archive, epoch=None):
    """Files 0644 and folders 0755, made on Unix, without extra fields, which
    would carry their owner's ids and further times; with EPOCH, each at
    that time (to the two seconds a zip's time holds; "-" for none)."""
    epoch = None if epoch in (None, "-") else epoch
    problems = []
    with zipfile.ZipFile(archive) as z:
        entries = z.infolist()
    if not entries:
        problems.append(f"{archive}: no entries")
    for e in entries:
        folder = e.filename.endswith("/")
        want = _mode(stat.S_IFDIR, FOLDER_MODE) if folder else _mode(stat.S_IFREG, FILE_MODE)
        got = stat.filemode(e.external_attr >> 16)
        if got != want:
            problems.append(f"{archive}: {e.filename}: mode {got}, want {want}")
        if e.create_system != 3:
            problems.append(f"{archive}: {e.filename}: made on system {e.create_system}, want unx (3)")
        if e.extra:
            problems.append(f"{archive}: {e.filename}: an extra field (owner ids, times)")
        if epoch is not None:
            stamp = calendar.timegm(e.date_time + (0, 0, 0))  # the release writes UTC
            if abs(stamp - int(epoch)) > 2:
                problems.append(f"{archive}: {e.filename}: time {_utc(stamp)}, want the commit's, {_utc(int(epoch))}")
    return problems


def _tar_entry(archive, m, want_mode, owner_names, epoch):
    problems = []
    name = m.name + "/" if m.isdir() else m.name
    kind = stat.S_IFDIR if m.isdir() else stat.S_IFREG
    if not (m.isdir() or m.isfile()):
        problems.append(f"{archive}: {name}: neither a file nor a folder")
    if m.mode != want_mode:
        problems.append(f"{archive}: {name}: mode {_mode(kind, m.mode)}, want {_mode(kind, want_mode)}")
    if (m.uid, m.gid) != (0, 0):
        problems.append(f"{archive}: {name}: owner {m.uid}/{m.gid}, want 0/0")
    if (m.uname, m.gname) != owner_names:
        want = "/".join(owner_names) if any(owner_names) else "none"
        problems.append(f"{archive}: {name}: owner names {m.uname or '-'}/{m.gname or '-'}, want {want}")
    if epoch is not None and int(m.mtime) != int(epoch):
        problems.append(f"{archive}: {name}: time {_utc(int(m.mtime))}, want the commit's, {_utc(int(epoch))}")
    return problems


def _inner(name):
    """A path within the tarball's top folder."""
    return name.split("/", 1)[1] if "/" in name else ""


def tar_metadata(archive, epoch=None, *programs):
    """Every entry owned by 0:0 without names, files 0644 and folders 0755,
    but PROGRAMS (paths in the top folder) 0755; with EPOCH (or "-" for
    none), each at that time."""
    return _tar_entries(archive, programs, ("", ""), epoch)


def _tar_entries(archive, executables, owner_names, epoch):
    """Each entry of ARCHIVE as _tar_entry holds it: folders and EXECUTABLES
    (paths in the top folder) 0755, the rest 0644."""
    epoch = None if epoch in (None, "-") else epoch
    problems = []
    with tarfile.open(archive) as t:
        for m in t.getmembers():
            executable = m.isdir() or _inner(m.name) in executables
            problems += _tar_entry(archive, m, FOLDER_MODE if executable else FILE_MODE, owner_names, epoch)
    return problems


def _committed_executables(checkout):
    listing = subprocess.run(["git", "-C", checkout, "ls-files", "-s", "-z"], check=True,
                             capture_output=True).stdout.decode()
    return {line.split("\t", 1)[1] for line in listing.split("\0") if line.startswith("100755 ")}


def source_metadata(archive, checkout, epoch=None):
    """Every entry as git archive writes it with tar.umask 0022, whatever the
    umask: owned by 0:0, named root, folders 0755, files 0644 but 0755 for
    those committed as executable in CHECKOUT; with EPOCH, at that time."""
    return _tar_entries(archive, _committed_executables(checkout), ("root", "root"), epoch)


def tar_one_folder(archive):
    """Every entry lies in one folder named as the tarball, which has an
    entry of its own."""
    top = archive.rsplit("/", 1)[-1].removesuffix(".tar.gz") + "/"
    names = _names(archive)
    problems = []
    strays = [n for n in names if not n.startswith(top)]
    if strays:
        problems.append(f"{archive}: entries outside {top}: {' '.join(strays)}")
    if top not in names:
        problems.append(f"{archive}: no folder entry {top}")
    return problems
