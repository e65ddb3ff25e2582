"""What every archive holds beside the binaries: the licence, the changelog
as plain text, and in the kits the examples with their output; the deploy
zip never the stand-in runtime."""
import os

from . import files, texts


def archive_contents(version, zip_dir, kit_dir, tar_dir, checkout):
    """The unpacked archives against the checkout they were made from."""
    problems = files.lacks_file(zip_dir, "QUORVEX.dll")
    changelog = os.path.join(checkout, "CHANGELOG.md")
    for folder in (zip_dir, kit_dir, tar_dir):
        text = os.path.join(folder, "CHANGELOG.txt")
        problems += texts.same_text(os.path.join(folder, "LICENSE"), os.path.join(checkout, "LICENSE"))
        problems += texts.holds(text, f"[{version.split('+')[0]}] - ")
        problems += texts.plain_text(text) + texts.readme_headers(text, changelog)
    examples = os.path.join(checkout, "examples")
    for kit in (kit_dir, tar_dir):
        shipped = os.path.join(kit, "examples")
        problems += files.same_listing(examples, shipped)
        for name in sorted(os.listdir(examples)):
            if os.path.isfile(os.path.join(shipped, name)):
                problems += texts.same_text(os.path.join(shipped, name), os.path.join(examples, name))
    return problems
