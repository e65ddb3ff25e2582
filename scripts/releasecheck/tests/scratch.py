"""What the cases share to make their small artifacts: files written and
tools run, in folders named as a user's are."""
import subprocess

# A name with a blank and letters beyond ASCII, as a user's folders have them.
ODD = "Prüf Ordner é"


def run(*command, **options):
    return subprocess.run([str(c) for c in command], check=True, capture_output=True, **options)


def write(path, text, mode="w"):
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, mode) as f:
        f.write(text)
    return str(path)
