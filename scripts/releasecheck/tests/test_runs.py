"""Programs run as a user runs them."""
import os

import pytest
from scratch import write

from releasecheck import runs


def test_gives_holds_the_status_and_the_words(capsys):
    assert runs.gives(3, "8 of 8", "sh", "-c", 'printf "8 of 8\\r\\n"; exit 3') == []
    assert runs.gives(0, "8 of 8", "sh", "-c", "echo 7 of 8; exit 1") == [
        "sh -c echo 7 of 8; exit 1 gave status 1, want 0", "sh -c echo 7 of 8; exit 1 did not say: 8 of 8"]
    assert "7 of 8" in capsys.readouterr().out


def test_the_linux_kit_runs_its_examples_in_its_folder(odd):
    """A stand-in zelhost that passes only when run from its own folder."""
    write(odd / "examples/Grüße 2.zel", "")
    zelhost = write(odd / "zelhost", '#!/bin/sh\n[ -f examples/"Grüße 2.zel" ] && echo "1 of 1 scripts gave their'
                    ' expected output"\n')
    os.chmod(zelhost, 0o755)
    assert runs.linux_kit_examples(str(odd), str(odd / "examples")) == []
    write(odd / "examples/b.zel", "")
    assert runs.linux_kit_examples(str(odd), str(odd / "examples"))[0].endswith(
        "did not say: 2 of 2 scripts gave their expected output")


def test_a_version_line_of_another_version_is_named(odd):
    program = write(odd / "zel host", '#!/bin/sh\necho "zelhost 1.2.0, plug-in 1.2.0"\n')
    os.chmod(program, 0o755)
    assert runs.program_version("zelhost 1.2.0, ", program) == []
    assert runs.program_version("zelhost 1.2.0+dirty, ", program) == [
        f"{program} --version prints [zelhost 1.2.0, plug-in 1.2.0], want [zelhost 1.2.0+dirty, ...]"]


@pytest.fixture
def wine(odd):
    """A stand-in for scripts/wine-run.sh that logs each call and answers as
    Wine would, posing as the Windows last set."""
    log = odd / "calls"
    script = write(odd / "wine run.sh", f"""#!/bin/sh
echo "$*" >>"{log}"
case $2 in
reg) echo "$8" >"$1.pose" ;;
cmd) case $(cat "$1.pose") in win7) echo "Microsoft Windows 6.1.7601" ;; *) echo "Microsoft Windows 5.1.2600" ;; esac ;;
zelhost.exe) [ -f zelhost.exe ] && echo "1 of 1 scripts gave their expected output" ;;
esac
""")
    os.chmod(script, 0o755)
    write(odd / "kit/zelhost.exe", "MZ")
    write(odd / "examples/Grüße.zel", "")
    write(odd / "table", "oldest zelhost.exe 7\noldest zeltext.dll XP\n")
    return odd, script, log


def test_the_kit_runs_its_examples_under_wine_in_its_folder(wine):
    odd, script, log = wine
    assert runs.kit_examples(str(odd / "kit"), script, "prefix", str(odd / "examples")) == []
    assert log.read_text() == "prefix zelhost.exe --check examples\\*.zel\n"
    write(odd / "examples/b.zel", "")
    assert runs.kit_examples(str(odd / "kit"), script, "prefix", str(odd / "examples"))[0].endswith(
        "did not say: 2 of 2 scripts gave their expected output")


def test_the_kit_runs_as_each_oldest_windows_in_turn(wine):
    odd, script, log = wine
    assert runs.kit_examples_as_oldest(str(odd / "kit"), script, f"{odd}/old", str(odd / "examples"),
                                       str(odd / "table")) == []
    pose = f"{odd}/old reg add HKCU\\Software\\Wine /v Version /d"
    assert log.read_text().splitlines() == [
        f"{pose} win7 /f", f"{odd}/old cmd /c ver", f"{odd}/old zelhost.exe --check examples\\*.zel",
        f"{pose} winxp /f", f"{odd}/old cmd /c ver", f"{odd}/old zelhost.exe --check examples\\*.zel"]
    write(odd / "table", "oldest zelhost.exe 7\noldest zeltext.dll 2000\n")
    assert runs.kit_examples_as_oldest(str(odd / "kit"), script, f"{odd}/old", str(odd / "examples"),
                                       str(odd / "table")) == [
        f"{odd}/table: no Wine pose for Windows [2000], the oldest of zeltext.dll"]
