"""The checks the release check must run: each python3 -m releasecheck call
notes its check in the file RELEASECHECK_RAN names, and the last step holds
that list to this one, so that a step dropped, or replaced by one that
checks nothing, fails the run."""

EVERY_RUN = (
    "files.same_bytes", "archives.entries_sorted", "archives.zip_metadata", "archives.tar_metadata",
    "archives.tar_one_folder", "sums.sums_cover", "pe.artifacts", "pe.no_symtab", "elf.artifacts", "elf.no_symtab",
    "fortify.plugin_fortified", "fortify.shipped_fortified", "contents.archive_contents", "notices.notices_cover",
    "notices.check", "texts.text_files", "readmes.readme_files", "manual.manual_holds_help", "runs.kit_examples",
    "runs.kit_examples_as_oldest", "runs.linux_kit_examples", "glibc_only.kit_examples", "pdb.matches",
    "pdb.has_publics",
)
# Only from a clean checkout, which has a commit to archive and to change.
COMMITTED = (
    "archives.source_metadata", "runs.gives", "files.has_file", "files.lacks_file", "files.empty_folder",
    "runs.program_version", "texts.readme_top",
)


def every_check_ran(ran, committed):
    """RAN holds a check's name a line; COMMITTED is "true" when the release
    check released a clone."""
    with open(ran, encoding="utf-8") as f:
        done = set(f.read().split())
    want = EVERY_RUN + (COMMITTED if committed == "true" else ())
    return [f"the release check no longer runs {name}" for name in want if name not in done]
