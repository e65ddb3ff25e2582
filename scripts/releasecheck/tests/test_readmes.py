"""The three README.txt files and what every archive holds beside the
binaries."""
import textwrap

import pytest
from scratch import write

from releasecheck import contents, readmes

COMMIT = f"Built from commit {'0' * 39}7 of 2026-12-24"
REFERENCE = ["Reference for script writers", "=" * 28, "", "User5(name, count): elements to text.",
             "User6(source, name): text to elements.", "Texts of 1024 characters, 1025 elements, 0 to 32768.",
             "When a call goes wrong, the result says so."]
ZIP = ["Check it: certutil -hashfile, or Get-FileHash.", "The plug-in is 32-bit (x86).",
       "It loads on Windows XP and every later Windows.", "Upgrading from 1.0.0 or 1.1.0: replace it."]
MANUAL = ['zelhost --update SCRIPT... rewrites; a failing script says so when its first line is "# zelhost: fails".',
          "See help notes; the status is 130 Ctrl-C while a script ran."]
KIT = [*MANUAL, "The kit runs on Windows 7 and later. The plug-in itself loads on Windows XP and later. Run"
       " zelhost.exe examples\\hello.zel, or zelhost.exe --check examples\\*.zel, which says 2 of 2 scripts gave"
       " their expected output."]
TAR = [*MANUAL, "It needs glibc 2.34 or later and nothing else.", "Check it: sha256sum -c SHA256SUMS. Then ./zelhost --check examples says 2 of 2 scripts gave their"
       " expected output.", readmes.LINUX_KIT_WARNING]


@pytest.fixture
def release(odd):
    """A checkout's README.md, table and examples, and the three README.txt
    files made from them, each good."""
    write(odd / "README.md", "# Reference for script writers\n")
    write(odd / "CHANGELOG.md", "# Changelog\n\n## [Unreleased]\n\n## [1.2.0] - 2026-12-24\n\n"
          "## [1.1.0] - 2026-12-23\n\n## [1.0.0] - 2026-12-23\n")
    write(odd / "windows_imports.txt", "oldest zeltext.dll XP\noldest zelhost.exe 7\n")
    write(odd / "linux_versions.txt", "oldest zelhost GLIBC 2.34\n")
    for name in ("hello.zel", "Grüße 2.zel", "hello.out"):
        write(odd / "examples" / name, "text\n")

    def readme(name, title, *body):
        wrapped = [line for paragraph in body for line in (textwrap.wrap(paragraph, 78) or [""])]
        text = "\n".join([f"zeltext 1.2.0: {title}", COMMIT, "", *wrapped, "", *REFERENCE]) + "\n"
        return write(odd / name, text)
    return odd, [readme("zip.txt", "the plug-in for Windows", *ZIP),
                 readme("kit.txt", "zelhost", readmes.KIT_WARNING, "", *KIT),
                 readme("tar.txt", "the plug-in for Linux", *TAR)]


def check(folder, paths):
    return readmes.readme_files("1.2.0", *paths, str(folder / "README.md"), str(folder / "windows_imports.txt"),
                                str(folder / "linux_versions.txt"), str(folder / "examples"))


def test_readmes_with_their_own_steps_pass(release):
    folder, paths = release
    assert check(folder, paths) == []


@pytest.mark.parametrize("which, change, fault", [
    (0, ("certutil -hashfile, or Get-FileHash.", "sha256sum -c SHA256SUMS, or Get-FileHash."), "says: sha256sum -c"),
    (1, ("never copy it beside", "copy it beside"), "does not open with: " + readmes.KIT_WARNING),
    (1, ("2 of 2", "1 of 2"), "does not say: 2 of 2 scripts gave their expected output"),
    (2, ("./zelhost --check examples", "zelhost examples"), "does not say: ./zelhost --check examples"),
    (2, ("User5(name, count)", "User5()"), "lacks the reference for script writers: no [User5(name, count)]"),
    (2, ("glibc 2.34", "glibc 2.17"), "does not say: glibc 2.34 or later and nothing else"),
    (1, ("help notes", "help"), "does not say: help notes"),
    (0, ("from 1.0.0 or 1.1.0", "from 1.0.0"), "does not say: Upgrading from 1.0.0 or 1.1.0:"),
])
def test_a_readme_with_the_wrong_steps_is_named(release, which, change, fault):
    folder, paths = release
    with open(paths[which], encoding="utf-8") as f:
        text = f.read()
    write(folder / "changed.txt", text.replace(*change))
    paths[which] = str(folder / "changed.txt")
    assert f"{paths[which]} {fault}" in check(folder, paths)


@pytest.fixture
def unpacked(odd):
    """A checkout and the three unpacked archives, as the release makes them."""
    write(odd / "src/LICENSE", "MIT\n")
    write(odd / "src/CHANGELOG.md", "# Changelog\n\n## [1.2.0] - 2026-12-24\n\n- Ünïcode.\n")
    write(odd / "src/examples/Grüße 2.zel", "text\n")
    changelog = "Changelog\n=========\n\n[1.2.0] - 2026-12-24\n====================\n\n-   Ünïcode.\n"
    for name in ("zip", "kit", "tar"):
        write(odd / name / "LICENSE", "MIT\n")
        write(odd / name / "CHANGELOG.txt", changelog)
    for name in ("kit", "tar"):
        write(odd / name / "examples/Grüße 2.zel", "text\n")
    return odd


def contents_of(folder):
    return contents.archive_contents("1.2.0", *(str(folder / n) for n in ("zip", "kit", "tar", "src")))


def test_archives_with_licence_changelog_and_examples_pass(unpacked):
    assert contents_of(unpacked) == []


def test_a_markdown_changelog_is_named(unpacked):
    write(unpacked / "kit/CHANGELOG.txt", "# Changelog\n\n## [1.2.0] - 2026-12-24\n\n- Ünïcode.\n")
    problems = contents_of(unpacked)
    assert f"{unpacked}/kit/CHANGELOG.txt: Markdown syntax: 1:# Changelog; 3:## [1.2.0] - 2026-12-24" in problems


def test_the_stand_in_in_the_deploy_zip_and_an_example_missing_are_named(unpacked):
    write(unpacked / "zip/QUORVEX.dll", "MZ")
    (unpacked / "tar/examples/Grüße 2.zel").unlink()
    assert contents_of(unpacked) == [f"{unpacked}/zip holds QUORVEX.dll",
                                     f"{unpacked}/tar/examples does not hold the files of {unpacked}/src/examples but: "]
