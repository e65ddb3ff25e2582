"""What the release promises, each a test: it comes out the same wherever
it is built, ships the binaries the suites tested with the properties the
binary contract gives them, and its archives, texts, notices and kits are
as the README says. A test per artifact, so that a check dropped for one
of them fails by its name. The steps run in this order, the changes to the
clone last."""
import os
import subprocess

import pytest

from releasecheck import (archives, contents, elf, files, fortify, glibc_only, manual, notices, pdb, pe, readmes, runs,
                          sums, texts)
from releasecheck.layout import NAT, OBJDUMP, W32, WINE_PREFIX, WINE_PREFIX_OLDEST, WINE_RUN

BINARY = ("zip", "kit", "tar")
WINDOWS_IMPORTS = "tests/windows_imports.txt"
step = pytest.mark.step


def holds(problems):
    """Fails with what the check found, a sentence a line."""
    if problems:
        pytest.fail("\n".join(problems), pytrace=False)


def needs_commit(committed):
    if not committed:
        pytest.skip("needs a commit")


@step("released a clone")
def test_a_clone_releases(committed, first):
    needs_commit(committed)


@step("released the clone's source archive, unpacked")
def test_the_source_archive_releases(committed, second):
    needs_commit(committed)


@step("released two copies of the tree")
def test_two_copies_of_the_tree_release(committed, second):
    if committed:
        pytest.skip("a clone released")


@step("binary archives byte-identical")
@pytest.mark.parametrize("kind", BINARY)
def test_releases_are_byte_identical(first, second, names, kind):
    holds(files.same_bytes(f"{first}/{names[kind]}", f"{second}/{names[kind]}"))


@step("archives sorted, owned by 0:0, modes 0644 and 0755, tarballs in one folder")
class TestArchives:
    @pytest.mark.parametrize("kind", BINARY + ("src",))
    def test_entries_sorted(self, first, names, committed, kind):
        if kind == "src":
            needs_commit(committed)
        holds(archives.entries_sorted(f"{first}/{names[kind]}"))

    @pytest.mark.parametrize("release", ("first", "second"))
    @pytest.mark.parametrize("kind", ("zip", "kit"))
    def test_zip_metadata(self, request, names, epoch, release, kind):
        holds(archives.zip_metadata(f"{request.getfixturevalue(release)}/{names[kind]}", epoch))

    @pytest.mark.parametrize("release", ("first", "second"))
    def test_tar_metadata(self, request, names, epoch, release):
        holds(archives.tar_metadata(f"{request.getfixturevalue(release)}/{names['tar']}", epoch, "zelhost"))

    @pytest.mark.parametrize("kind", ("tar", "src"))
    def test_tarball_in_one_folder(self, first, names, committed, kind):
        if kind == "src":
            needs_commit(committed)
        holds(archives.tar_one_folder(f"{first}/{names[kind]}"))

    def test_source_metadata(self, first, names, committed, epoch):
        needs_commit(committed)
        holds(archives.source_metadata(f"{first}/{names['src']}", ".", epoch))


@step("archives unpacked")
def test_archives_unpack(unpacked):
    pass


# Each shipped binary and the tested one it must be, by archive.
SHIPPED = [("zip", "zeltext.dll", W32), ("kit", "zeltext.dll", W32), ("kit", "zelhost.exe", W32),
           ("kit", "QUORVEX.dll", W32), ("tar", "libzeltext.so", NAT), ("tar", "zelhost", NAT),
           ("tar", "libquorvex.so", NAT)]
SHIPPED_DEBUG = [("zip", "zeltext.dll.debug", W32), ("tar", "libzeltext.so.debug", NAT), ("zip", "zeltext.pdb", W32)]


@step("shipped binaries are the tested ones, every SHA256SUMS complete and holding")
class TestShippedAsTested:
    @pytest.mark.parametrize("kind", BINARY + ("dist",))
    def test_sums_cover(self, unpacked, first, kind):
        holds(sums.sums_cover(first if kind == "dist" else unpacked[kind]))

    @pytest.mark.parametrize("kind, name, built", SHIPPED)
    def test_same_bytes(self, unpacked, kind, name, built):
        holds(files.same_bytes(f"{unpacked[kind]}/{name}", f"{built}/{name}"))

    def test_every_shipped_binary_is_held_to_a_tested_one(self, unpacked):
        """A binary added to an archive needs its row above (or below)."""
        held = {(kind, name) for kind, name, _ in SHIPPED + SHIPPED_DEBUG}
        problems = []
        for kind in BINARY:
            folder = unpacked[kind]
            texts_there = set(texts.texts_in(folder))
            for top, _, names in os.walk(folder):
                for name in sorted(names):
                    path = os.path.join(top, name)
                    if path not in texts_there and (kind, os.path.relpath(path, folder)) not in held:
                        problems.append(f"{path}: shipped, but held to no tested file")
        holds(problems)


@step("shipped DLL's properties")
def test_shipped_dll_properties(unpacked, version):
    holds(pe.artifacts(OBJDUMP, version, WINDOWS_IMPORTS, f"{unpacked['zip']}/zeltext.dll", f"{W32}/QUORVEX.dll",
                       f"{W32}/zelhost.exe"))


@step("shipped debug files are the tested ones")
@pytest.mark.parametrize("kind, name, built", SHIPPED_DEBUG)
def test_shipped_debug_files_are_the_tested_ones(unpacked, kind, name, built):
    holds(files.same_bytes(f"{unpacked[kind]}/{name}", f"{built}/{name}"))


@step("shipped zeltext.pdb is the DLL's, with User5 and User6")
class TestShippedPdb:
    """Windows debuggers take the deploy zip's zeltext.pdb for its
    zeltext.dll and name User5 and User6 from it."""

    def test_matches_the_dll(self, unpacked):
        holds(pdb.matches(f"{unpacked['zip']}/zeltext.dll", f"{unpacked['zip']}/zeltext.pdb"))

    def test_names_user5_and_user6(self, unpacked):
        holds(pdb.has_publics(f"{unpacked['zip']}/zeltext.pdb", "_User5", "_User6"))


@step("shipped .so's properties")
def test_shipped_so_properties(unpacked, version):
    tar = unpacked["tar"]
    holds(elf.artifacts(version, f"{tar}/libzeltext.so", f"{tar}/libquorvex.so", f"{tar}/zelhost"))


@step("shipped plug-ins without symbol tables")
class TestStripped:
    """Symbols live in the debug files alone."""

    @pytest.mark.parametrize("kind, name", [("zip", "zeltext.dll"), ("kit", "zelhost.exe"), ("kit", "QUORVEX.dll")])
    def test_pe(self, unpacked, kind, name):
        holds(pe.no_symtab(f"{unpacked[kind]}/{name}"))

    @pytest.mark.parametrize("name", ("libzeltext.so", "zelhost", "libquorvex.so"))
    def test_elf(self, unpacked, name):
        holds(elf.no_symtab(f"{unpacked['tar']}/{name}"))


@step("plug-in's objects call no unfortified function")
def test_plugin_fortified(tested):
    # zel_string.cpp copies into a buffer whose size only the caller knows:
    # one memcpy in the source, which GCC emits as two calls.
    libc = subprocess.run(["cc", "-print-file-name=libc.so.6"], capture_output=True, text=True).stdout.strip()
    holds(fortify.plugin_fortified(libc, "zel_string.cpp.o:memcpy:2", f"{NAT}/libzeltext.so.map", "build/native"))


@step("shipped zelhost and libquorvex.so built with _FORTIFY_SOURCE")
@pytest.mark.parametrize("name", ("zelhost", "libquorvex.so"))
def test_shipped_fortified(unpacked, name):
    # The plug-in's code comes out the same without _FORTIFY_SOURCE; the
    # others import the checking forms their own objects call.
    holds(fortify.shipped_fortified("build/native", NAT, f"{unpacked['tar']}/{name}"))


@step("licence and changelog in every archive, the examples in the kit, no stand-in in the deploy zip")
def test_archive_contents(unpacked, version):
    holds(contents.archive_contents(version, unpacked["zip"], unpacked["kit"], unpacked["tar"], "."))


# Each shipped file and what says which files of others it was linked
# with: lld links zeltext.dll, and its PDB names them.
LINKED = [("zip", "zeltext.dll", f"{W32}/zeltext.pdb"), ("kit", "zeltext.dll", f"{W32}/zeltext.pdb"),
          ("kit", "zelhost.exe", f"{W32}/zelhost.exe.map"), ("kit", "QUORVEX.dll", f"{W32}/QUORVEX.dll.map"),
          ("tar", "libzeltext.so", f"{NAT}/libzeltext.so.map"), ("tar", "zelhost", f"{NAT}/zelhost.map"),
          ("tar", "libquorvex.so", f"{NAT}/libquorvex.so.map")]
# The header libraries compiled in, which no map shows: from the line tables.
COMPILED = [("zip", (f"{W32}/zeltext.dll.debug",)),
            ("kit", (f"{W32}/zeltext.dll.debug", f"{W32}/zelhost.exe.debug", f"{W32}/QUORVEX.dll.debug")),
            ("tar", (f"{NAT}/libzeltext.so.debug", f"{NAT}/zelhost.debug", f"{NAT}/libquorvex.so.debug"))]


@step("notices cover every file of others linked in and every header library compiled in")
class TestNotices:
    @pytest.mark.parametrize("kind, name, link", LINKED)
    def test_cover_the_links(self, unpacked, kind, name, link):
        holds(notices.notices_cover(f"{unpacked[kind]}/THIRD-PARTY-NOTICES.txt", name, link))

    @pytest.mark.parametrize("kind, debug_files", COMPILED)
    def test_cover_the_headers(self, unpacked, kind, debug_files):
        holds(notices.check(f"{unpacked[kind]}/THIRD-PARTY-NOTICES.txt", *debug_files))


@step("every text file CRLF (byte order mark if non-ASCII) in the zips, LF in the tarballs")
class TestTextFiles:
    """Every text file for Notepad in the zips, for Linux in the tarball and
    the source archive."""

    @pytest.mark.parametrize("kind, system", [("zip", "windows"), ("kit", "windows"), ("tar", "linux")])
    def test_binary_archives(self, unpacked, kind, system):
        holds(texts.text_files(system, unpacked[kind]))

    def test_source_archive(self, source_tree):
        holds(texts.text_files("source", source_tree))


@step("README.txt files plain text, each with its own steps")
def test_shipped_readmes(unpacked, version):
    holds(readmes.readme_files(version, f"{unpacked['zip']}/README.txt", f"{unpacked['kit']}/README.txt",
                               f"{unpacked['tar']}/README.txt", "README.md", WINDOWS_IMPORTS,
                               "tests/linux_versions.txt", "examples"))


@step("each kit's manual holds every option and exit status its zelhost --help gives")
class TestKitManuals:
    """Each against its own zelhost's --help, the kit's under Wine."""

    def test_linux_kit(self, unpacked):
        holds(manual.manual_holds_help(f"{unpacked['tar']}/README.txt", f"{unpacked['tar']}/zelhost"))

    def test_windows_kit(self, unpacked):
        holds(manual.manual_holds_help(f"{unpacked['kit']}/README.txt", "sh", "-c",
                                       'cd "$1" && "$2" "$3" zelhost.exe "$4"', "-", unpacked["kit"], WINE_RUN,
                                       WINE_PREFIX))


@step("kit's zelhost.exe --check examples\\*.zel under Wine")
def test_kit_checks_examples(unpacked):
    holds(runs.kit_examples(unpacked["kit"], WINE_RUN, WINE_PREFIX, "examples"))


@step("the same under Wine posing as the kit's oldest Windows, then the plug-in's")
def test_kit_checks_examples_as_oldest(unpacked):
    holds(runs.kit_examples_as_oldest(unpacked["kit"], WINE_RUN, WINE_PREFIX_OLDEST, "examples",
                                      WINDOWS_IMPORTS))


@step("Linux kit's zelhost --check examples in the unpacked tarball")
def test_linux_kit_checks_examples(unpacked):
    holds(runs.linux_kit_examples(unpacked["tar"], "examples"))


@step("the same in a root folder of glibc's files alone (chroot)")
def test_linux_kit_checks_examples_on_glibc_alone(unpacked, work):
    # The kit needs no library that a system may lack or name otherwise.
    holds(glibc_only.kit_examples(unpacked["tar"], "examples", os.path.abspath(work)))


@step("uncommitted changes refused, or released as +dirty")
class TestDirty:
    """In the clone, once its release is checked: a change to a tracked file
    stops the release, naming the file; DIRTY=1 releases it as
    VERSION+dirty: every binary, README and name carries it, and there is no
    source archive."""

    def test_a_change_is_refused_by_name(self, refused):
        holds(refused[0])

    def test_a_refused_release_writes_nothing(self, refused):
        holds(refused[1])

    def test_dirty_releases(self, released_dirty):
        holds(released_dirty)

    def test_dirty_release_holds_its_archives(self, dirty, released_dirty):
        holds(files.has_file(dirty["out"], *dirty["archives"].values()))

    def test_dirty_release_has_no_source_archive(self, dirty, released_dirty, names):
        holds(files.lacks_file(dirty["out"], names["src"], f"zeltext-{dirty['version']}-src.tar.gz"))

    def test_dirty_dll_properties(self, dirty_unpacked):
        holds(pe.artifacts(OBJDUMP, dirty_unpacked["version"], WINDOWS_IMPORTS,
                           f"{dirty_unpacked['zip']}/zeltext.dll", f"{W32}/QUORVEX.dll"))

    # The kit's programs are the clone's build, whose debug files lie
    # beside them, and each carries the +dirty version too.
    @pytest.mark.parametrize("name", ("zeltext.dll", "QUORVEX.dll", "zelhost.exe"))
    def test_dirty_kit_is_the_clones_build(self, dirty_unpacked, name):
        holds(files.same_bytes(f"{dirty_unpacked['kit']}/{name}", f"{dirty_unpacked['built']}/{name}"))

    def test_dirty_kit_properties(self, dirty_unpacked):
        built = dirty_unpacked["built"]
        holds(pe.artifacts(OBJDUMP, dirty_unpacked["version"], WINDOWS_IMPORTS, f"{built}/zeltext.dll",
                           f"{built}/QUORVEX.dll", f"{built}/zelhost.exe"))

    def test_dirty_so_properties(self, dirty_unpacked):
        tar = dirty_unpacked["tar"]
        holds(elf.artifacts(dirty_unpacked["version"], f"{tar}/libzeltext.so", f"{tar}/libquorvex.so",
                            f"{tar}/zelhost"))

    def test_dirty_linux_kit_version(self, dirty_unpacked):
        dirty = dirty_unpacked["version"]
        holds(runs.program_version(f"zelhost {dirty}, plug-in {dirty}", f"{dirty_unpacked['tar']}/zelhost"))

    def test_dirty_kit_version(self, dirty_unpacked):
        dirty = dirty_unpacked["version"]
        holds(runs.program_version(f"zelhost {dirty}, plug-in {dirty}", "sh", "-c",
                                   'cd "$1" && "$2" "$3" zelhost.exe "$4"', "-", dirty_unpacked["kit"], WINE_RUN,
                                   WINE_PREFIX))

    @pytest.mark.parametrize("kind", BINARY)
    def test_dirty_readme_top(self, dirty_unpacked, kind):
        holds(texts.readme_top(f"{dirty_unpacked[kind]}/README.txt", dirty_unpacked["version"]))
