"""SHA256SUMS: names every other file beside it and below, nothing else,
and every sum holds. Read as sha256sum -c reads it, CRLF or LF."""
import hashlib
import os


def _listed(path):
    sums = {}
    with open(path, "rb") as f:
        for number, line in enumerate(f.read().decode("utf-8-sig").splitlines(), 1):
            digest, sep, name = line.rstrip("\r").partition(" ")
            if not sep or len(digest) != 64 or not name:
                sums[f"line {number}"] = None
                continue
            sums[name[1:] if name[0] in "* " else name] = digest
    return sums


def _present(folder):
    found = []
    for top, _, files in os.walk(folder):
        for name in files:
            found.append(os.path.relpath(os.path.join(top, name), folder).replace(os.sep, "/"))
    return sorted(f for f in found if f != "SHA256SUMS")


def sums_cover(folder):
    path = os.path.join(folder, "SHA256SUMS")
    if not os.path.isfile(path):
        return [f"{folder}: no SHA256SUMS"]
    listed = _listed(path)
    present = _present(folder)
    problems = [f"{path} leaves out {f}" for f in present if f not in listed]
    for name, digest in listed.items():
        if digest is None:
            problems.append(f"{path}: {name} is no sum and name")
        elif name not in present:
            problems.append(f"{path} lists {name}, which is not there")
        else:
            with open(os.path.join(folder, name), "rb") as f:
                if hashlib.sha256(f.read()).hexdigest() != digest.lower():
                    problems.append(f"{path} does not hold: {name} has another sum")
    return problems
