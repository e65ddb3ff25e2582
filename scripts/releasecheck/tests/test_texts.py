"""Line ends, byte order marks, and the plain text made from the Markdown."""
import os

import pytest
from scratch import run, write

from releasecheck import texts

TOP = "zeltext 1.2.0: the plug-in"
COMMIT = f"Built from commit {'0' * 39}7 of 2026-12-24"
SCRIPTS = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def lines(path, *text, windows=False):
    body = "".join(line + ("\r\n" if windows else "\n") for line in text)
    return write(path, (("\ufeff" if windows and not body.isascii() else "") + body).encode(), "wb")


@pytest.mark.parametrize("data, fault", [
    ("\ufeffÅ\r\nb\n".encode(), "1 lines not ended by CRLF"),
    (b"a\r\nb", "1 lines not ended by CRLF"),
    ("Łódź\r\n".encode(), "byte order mark false, but non-ASCII true"),
    (b"\xef\xbb\xbfzeltext\r\n", "byte order mark true, but non-ASCII false"),
])
def test_a_windows_text_that_notepad_misreads_is_named(odd, data, fault):
    path = write(odd / "Läs mig.txt", data, "wb")
    assert texts.windows_text(path) == [f"{path}: {fault}"]


def test_texts_as_each_platform_wants_them_pass(odd):
    assert texts.windows_text(lines(odd / "a.txt", "Łódź", "b", windows=True), lines(odd / "b.txt", "b", windows=True)) == []
    assert texts.linux_text(lines(odd / "c.txt", "Łódź")) == []
    assert texts.text_files("windows", str(odd / "none")) == [f"{odd}/none: no text files"]


def test_a_linux_text_with_cr_or_bom_is_named(odd):
    path = lines(odd / "README.txt", "Łódź", windows=True)
    assert texts.linux_text(path) == [f"{path}: CR in a Linux text", f"{path}: a byte order mark in a Linux text"]
    assert texts.no_cr(path) == [f"{path}: CR in a text of LF line ends"]


def test_text_files_reads_every_text_but_the_binaries_and_seeds(odd):
    lines(odd / "kit/examples/a b.zel", "x", windows=True)
    lines(odd / "kit/Käse.txt", "x")
    write(odd / "kit/zeltext.dll", b"MZ\0\n", "wb")
    write(odd / "kit/fuzz/corpus/seed", b"\n", "wb")
    assert texts.text_files("windows", str(odd / "kit")) == [f"{odd}/kit/Käse.txt: 1 lines not ended by CRLF"]


def test_same_text_holds_whatever_the_line_ends(odd):
    original = lines(odd / "LICENSE", "MIT Łódź", "b")
    assert texts.same_text(lines(odd / "zip/LICENSE", "MIT Łódź", "b", windows=True), original) == []
    changed = lines(odd / "tar/LICENSE", "MIT")
    assert texts.same_text(changed, original) == [f"{changed} does not hold the text of {original}"]


@pytest.mark.parametrize("line, fault", [
    ("| a | b |", "Markdown syntax: 4:| a | b |"),
    ("## [1.2.0] - 2026-12-24", "Markdown syntax: 4:## [1.2.0] - 2026-12-24"),
    ("run `zelhost`", "Markdown syntax: 4:run `zelhost`"),
    ("see [the README](README.md)", "Markdown syntax: 4:see [the README](README.md)"),
    ("**strong**", "Markdown syntax: 4:**strong**"),
    ("ü" * 81, "lines wider than 80 columns: 4: 81 characters"),
    ("expected a text, got an   integer", "a run of blanks inside a sentence: 4:expected a text, got an   integer"),
    ('an argument ending in the """ that cmd leaves', 'a quote in quotes: 4:an argument ending in the """ that cmd leaves'),
])
def test_markdown_left_in_a_plain_text_is_named(odd, line, fault):
    path = lines(odd / "CHANGELOG.txt", TOP, COMMIT, "", line)
    assert texts.plain_text(path) == [f"{path}: {fault}"]


def test_plain_text_with_a_pipe_code_and_80_letters_passes(odd):
    code = "    int32_t QVFindVar(VarRef* ref, VarDef** def, int32_t, int32_t);"
    assert texts.plain_text(lines(odd / "README.txt", TOP, "zelhost | tee log", code, "é" * 80)) == []


def test_blanks_that_align_columns_pass_and_those_inside_an_item_are_named(odd):
    """Tables and code blocks align with blanks; list items, however deep,
    start with their mark's; a sentence holds single blanks."""
    table = ["", "  option       what it does", "  ------------ ------------", "  -j N         run N at once",
             "", "    > show A[10]", "      A[10] =   25928  0x6548", "", "Header", "------",
             "    make test    # every suite"]
    items = ["", "-   an item whose text", "    goes on, with", "    -   a nested item;", "1.  a numbered one", "12. and"]
    assert texts.plain_text(lines(odd / "README.txt", TOP, COMMIT, *table, *items, "")) == []
    path = lines(odd / "CHANGELOG.txt", TOP, COMMIT, *items, "    N of M scripts gave their   expected output")
    assert texts.plain_text(path) == [
        f"{path}: a run of blanks inside a sentence: 9:N of M scripts gave their   expected output"]


def test_the_top_lines_name_the_version_and_the_commit(odd):
    assert texts.readme_top(lines(odd / "good.txt", TOP, COMMIT), "1.2.0") == []
    path = lines(odd / "old.txt", "zeltext 1.1.0: the plug-in", "Built from commit HEAD")
    assert texts.readme_top(path, "1.2.0") == [
        f"{path}: the first line does not name zeltext 1.2.0", f"{path}: the second line names no commit"]


def test_a_header_not_underlined_is_named(odd):
    markdown = lines(odd / "README.md", "# Reference for script writers", "## `User5` Limits", "text")
    good = lines(odd / "good.txt", TOP, "", "Reference for script writers", "=" * 28, "", "User5 Limits", "-" * 12)
    assert texts.readme_headers(good, markdown) == []
    plain = lines(odd / "plain.txt", TOP, "", "Reference for script writers", "", "User5 Limits", "======")
    assert texts.readme_headers(plain, markdown) == [
        f"{plain}: headers not underlined: [Reference for script writers] [User5 Limits]"]
    none = lines(odd / "none.txt", TOP)
    assert texts.readme_headers(none, markdown) == [f"{none}: none of the headers of {markdown}"]


def test_a_readme_without_the_reference_is_named(odd):
    reference = ["User5(name, count): elements to text", "User6(source, name): text to elements",
                 "1024 characters", "1025 elements", "0 to 32768", "When a call goes wrong"]
    assert texts.carries_reference(lines(odd / "good.txt", TOP, *reference)) == []
    path = lines(odd / "nolimit.txt", TOP, *[r for r in reference if "1024" not in r])
    assert texts.carries_reference(path) == [f"{path} lacks the reference for script writers: no [1024]"]


# Each sentence lost its marks in the one way one pattern exists for, and no
# other pattern catches it.
BROKEN = [
    "the arguments ( ) are given",
    "the flags (:x and :y) follow",
    "a list (a, b, ) of names",
    "It prints each command after > and each result.",
    "each call's result comes after =.",
    "the result (= lines) follows",
]


@pytest.mark.parametrize("sentence", BROKEN)
def test_a_sentence_that_lost_its_marks_is_named(odd, sentence):
    path = lines(odd / "README.txt", TOP, COMMIT, "", "Some words come first, and", sentence)
    problems = texts.whole_sentences(path)
    assert len(problems) == 1 and problems[0].startswith(f"{path}: a sentence without what its marks held: ")


def test_every_pattern_has_a_sentence_of_its_own():
    """A pattern dropped from whole_sentences fails a case above."""
    import re
    for pattern in texts.BROKEN:
        assert [s for s in BROKEN if re.search(pattern, s)], pattern


def test_whole_sentences_pass(odd):
    path = lines(odd / "README.txt", TOP, COMMIT, "", 'It prints each command after ">" and each',
                 'result after "=". User5() and User5(3, "A") are calls; equal ("=="); == or != (-1 gives 255).',
                 "-   an item;", "-   another (Łódź).")
    assert texts.whole_sentences(path) == []


def test_the_plain_text_filter_quotes_code_that_would_not_read_as_itself(odd):
    """What readme-plain.lua makes of code marks: quotes where the marks
    held the meaning, none where the code reads as itself."""
    markdown = write(odd / "in.md", "after `>` and `==`, then `, no` and `a,` or `; x`; but `User5()` and `-e`.\n")
    plain = run("pandoc", "-f", "markdown-smart", "-t", "plain", "--lua-filter",
                os.path.join(SCRIPTS, "readme-plain.lua"), markdown).stdout.decode()
    assert plain.split() == 'after ">" and "==", then ", no" and "a," or "; x"; but User5() and -e.'.split()


def test_the_plain_text_filter_keeps_a_wrapped_code_span_whole(odd):
    """A code span the Markdown wraps in a list item, and a lone quote."""
    markdown = write(odd / "in.md", "-   it says `expected a text, got an\n    integer`, and the `\"` that\n"
                     "    `cmd` leaves; `certutil -hashfile\n    zeltext.zip SHA256`.\n")
    plain = run("pandoc", "-f", "markdown-smart", "-t", "plain", "--columns=78", "--lua-filter",
                os.path.join(SCRIPTS, "readme-plain.lua"), markdown).stdout.decode()
    assert "expected a text, got an integer" in plain and "certutil -hashfile zeltext.zip SHA256" in plain
    assert "the '\"' that" in plain


def test_holds_lacks_and_opens_with_read_across_line_breaks(odd):
    path = lines(odd / "README.txt", TOP, COMMIT, "", "The kit runs on Windows", "7 and later.", "", "Later Łódź.")
    assert texts.holds(path, "runs on Windows 7 and later") == []
    assert texts.holds(path, "sha256sum -c") == [f"{path} does not say: sha256sum -c"]
    assert texts.lacks(path, "Windows 7 and") == [f"{path} says: Windows 7 and"]
    assert texts.opens_with(path, "Windows 7 and later.") == []
    assert texts.opens_with(path, "Later Łódź.") == [f"{path} does not open with: Later Łódź."]
