"""The three README.txt files: plain text under the version and the commit,
the README's headers underlined, whole sentences, the reference for script
writers; each with its own platform's steps and none of the other's, the
kit's opening with the warning never to deploy its stand-in."""
import glob
import os
import re

from . import texts
from .elf_versions import read_table as linux_table
from .windows import oldest_windows

KIT_WARNING = ("The QUORVEX.dll in this kit is a stand-in for the host's own runtime, made only to try the plug-in"
               " here: never copy it beside the host, whose QUORVEX.dll it would replace.")
# zelhost's manual, in both kits, its mark quoted.
MANUAL = ("--update SCRIPT...", 'its first line is "# zelhost: fails"', "help notes", "130 Ctrl-C while a script ran")
LINUX_KIT_WARNING = ("The libquorvex.so beside it is a stand-in for the host's runtime, made only for zelhost: it is no"
                     " host, and never goes where the host would load it in place of its own.")


def passed(examples):
    """What zelhost --check says when every example gave its output."""
    count = len(glob.glob(os.path.join(glob.escape(examples), "*.zel")))
    return f"{count} of {count} scripts gave their expected output"


def earlier_releases(changelog, version):
    """The releases CHANGELOG lists before VERSION, oldest first."""
    def numbers(v):
        return tuple(int(n) for n in v.split("."))
    with open(changelog, encoding="utf-8") as f:
        listed = re.findall(r"^## \[(\d+(?:\.\d+)*)\]", f.read(), re.M)
    return sorted((v for v in listed if numbers(v) < numbers(version.split("+")[0])), key=numbers)


def upgrades(readme, changelog, version):
    """The deploy README's upgrade names every earlier release, as the
    changelog has them."""
    earlier = earlier_releases(changelog, version)
    if not earlier:
        return []
    named = ", ".join(earlier[:-1]) + " or " + earlier[-1] if len(earlier) > 1 else earlier[0]
    return texts.holds(readme, f"Upgrading from {named}:")


def every_readme(version, readme_md, *paths):
    problems = []
    for path in paths:
        problems += texts.plain_text(path) + texts.readme_top(path, version)
        problems += texts.readme_headers(path, readme_md) + texts.lacks(path, "zeltext-VERSION-")
        problems += texts.carries_reference(path) + texts.whole_sentences(path)
    return problems


def readme_files(version, zip_readme, kit_readme, tar_readme, readme_md, table, linux, examples):
    """README_MD is the Markdown they are made from, beside CHANGELOG.md,
    TABLE tests/windows_imports.txt, LINUX tests/linux_versions.txt,
    EXAMPLES the examples' folder."""
    ok = passed(examples)
    plugin, kit = oldest_windows(table, "zeltext.dll"), oldest_windows(table, "zelhost.exe")
    zelhost = linux_table(linux)[0].get("zelhost", {})
    problems = every_readme(version, readme_md, zip_readme, kit_readme, tar_readme)
    problems += texts.holds(zip_readme, "certutil -hashfile", "32-bit (x86)", "Get-FileHash",
                            f"It loads on Windows {plugin} and every later Windows")
    problems += texts.lacks(zip_readme, "sha256sum -c", "On Linux")
    problems += upgrades(zip_readme, os.path.join(os.path.dirname(readme_md), "CHANGELOG.md"), version)
    problems += texts.opens_with(kit_readme, KIT_WARNING)
    problems += texts.holds(kit_readme, f"The kit runs on Windows {kit} and later",
                            f"The plug-in itself loads on Windows {plugin} and later", "zelhost.exe examples\\",
                            "zelhost.exe --check examples\\*.zel", ok)
    problems += texts.lacks(kit_readme, "sha256sum -c", "On Linux")
    problems += texts.holds(kit_readme, *MANUAL) + texts.holds(tar_readme, *MANUAL)
    problems += texts.holds(tar_readme, "sha256sum -c", "./zelhost --check examples", ok, LINUX_KIT_WARNING,
                            f"glibc {zelhost.get('GLIBC')} or later and nothing else")
    problems += texts.lacks(tar_readme, "certutil", "On Windows")
    return problems
