"""Programs run as a user runs them: the exit status and what they say."""
import subprocess
import sys

from .readmes import passed
from .windows import number, oldest_windows


def _run(command):
    try:
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    except OSError as error:
        return 127, str(error)
    return done.returncode, done.stdout.decode("utf-8", "replace").replace("\r", "")


def gives(status, text, *command):
    """COMMAND, its output shown, exits with STATUS and says TEXT (CRs aside)."""
    got, said = _run(list(command))
    sys.stdout.write(said)
    shown = " ".join(command)
    problems = []
    if got != int(status):
        problems.append(f"{shown} gave status {got}, want {status}")
    if text not in said:
        problems.append(f"{shown} did not say: {text}")
    return problems


def program_version(first, *command):
    """COMMAND --version prints a line that starts with FIRST."""
    _, said = _run(list(command) + ["--version"])
    line = said.split("\n", 1)[0]
    if not line.startswith(first):
        return [f"{' '.join(command)} --version prints [{line}], want [{first}...]"]
    return []


def linux_kit_examples(tarball, examples):
    """The Linux kit's first step, in the unpacked tarball: ./zelhost --check
    examples finds libquorvex.so and libzeltext.so beside it."""
    return gives(0, passed(examples), "sh", "-c", 'cd "$1" && ./zelhost --check examples', "-", tarball)


def kit_examples(kit, wine_run, prefix, examples):
    """The kit's README's first step, in a folder that holds only the kit:
    zelhost.exe --check examples\\*.zel under Wine."""
    return gives(0, passed(examples), "sh", "-c", 'cd "$1" && "$2" "$3" zelhost.exe --check "$4"', "-", kit,
                 wine_run, prefix, "examples\\*.zel")


# Wine's name for each Windows, as winecfg sets it.
WINE_POSES = {"XP": "winxp", "Vista": "vista", "7": "win7", "8": "win8", "8.1": "win81", "10": "win10"}


def kit_examples_as_oldest(kit, wine_run, prefix, examples, table):
    """The same under Wine posing as the oldest Windows the kit is promised
    to run on, then as the plug-in's, where the kit loads it as a host there
    would: PREFIX is a prefix of its own, which keeps the version it was
    last given."""
    problems = []
    for module in ("zelhost.exe", "zeltext.dll"):
        windows = oldest_windows(table, module)
        if windows not in WINE_POSES:
            problems.append(f"{table}: no Wine pose for Windows [{windows}], the oldest of {module}")
            continue
        name = WINE_POSES[windows]
        problems += gives(0, "", wine_run, prefix, "reg", "add", "HKCU\\Software\\Wine", "/v", "Version", "/d", name,
                          "/f")
        problems += gives(0, f"Microsoft Windows {number(windows)}.", wine_run, prefix, "cmd", "/c", "ver")
        problems += kit_examples(kit, wine_run, prefix, examples)
    return problems
