"""Each kit's README.txt against what its zelhost --help gives."""
import pytest

from releasecheck import manual

HELP = ("usage: zelhost [-j N] [--junit FILE] --check SCRIPT ...\n"
        "-j N, --jobs N runs N scripts at once ('-' names standard input).\n"
        "Exit status: 0 all went well, 1 a line went wrong,\n130 interrupted.\n")
OPTIONS = ("  option              what it does\n"
           "  ------------------- -----------------------------\n"
           "  --check SCRIPT...   compare each script's output\n\n"
           "  -j N, --jobs N      run N scripts at once\n\n"
           "  --junit FILE        with --check, also write a\n"
           "                      JUnit XML report\n\n")
STATUSES = ("  exit status   when\n"
            "  ------------- -----------------------------\n"
            "  0             every line ran\n\n"
            "  1             a line went wrong\n\n"
            "  130           Ctrl-C while a script ran\n\n")
# Prose names an option too, which holds no row.
PROSE = "The --junit report holds a test case for each script. zelhost --check\nexamples runs them.\n"


@pytest.fixture
def kit(tmp_path):
    folder = tmp_path / "Kit ü"
    folder.mkdir()
    (folder / "help.txt").write_text(HELP)

    def readme(text):
        (folder / "README.txt").write_text(text, encoding="utf-8")
        return str(folder / "README.txt")
    return readme, ["sh", "-c", 'cat "$1"', "-", str(folder / "help.txt")]


def test_a_manual_with_a_row_for_each_option_and_status_passes(kit):
    readme, program = kit
    assert manual.manual_holds_help(readme(OPTIONS + PROSE + STATUSES), *program) == []


@pytest.mark.parametrize("dropped, named", [
    ("  --junit FILE        with --check, also write a\n                      JUnit XML report\n\n", "--junit"),
    ("  -j N, --jobs N      run N scripts at once\n\n", "-j"),
])
def test_an_option_without_its_row_is_named_though_prose_names_it(kit, dropped, named):
    readme, program = kit
    path = readme(OPTIONS.replace(dropped, "") + PROSE + STATUSES)
    problems = manual.manual_holds_help(path, *program)
    assert f"{path} has no row for {named}, which --help names" in problems


def test_an_exit_status_without_its_row_is_named(kit):
    readme, program = kit
    path = readme(OPTIONS + PROSE + STATUSES.replace("  130           Ctrl-C while a script ran\n\n", ""))
    assert manual.manual_holds_help(path, *program) == [f"{path} has no row for exit status 130, which --help names"]


def test_a_help_that_names_nothing_is_named(kit):
    readme, _ = kit
    assert manual.manual_holds_help(readme(OPTIONS + STATUSES), "sh", "-c", ":") == [
        "sh -c : --help names no option or no exit status: "]
