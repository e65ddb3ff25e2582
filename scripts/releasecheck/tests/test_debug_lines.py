"""A crash address in User5 turned into a file of the tree and a line."""
import subprocess

import pytest

from releasecheck import debug_lines

SOURCE = 'extern "C" int {name}(int a) {{\n  return a * 3;\n}}\n'


def plugin(tree, name="User5", relative=True):
    """libzeltext.so and its debug file, built in TREE from
    plugin/user5.cpp, which names itself relative to TREE or not."""
    (tree / "plugin").mkdir(parents=True)
    (tree / "plugin/user5.cpp").write_text(SOURCE.format(name=name))
    maps = [f"-ffile-prefix-map={tree}/=", f"-fdebug-prefix-map={tree}="] if relative else []
    subprocess.run(["g++", "-g", "-O2", "-shared", "-fPIC", *maps, "plugin/user5.cpp", "-o", "libzeltext.so"],
                   cwd=tree, check=True)
    subprocess.run(["objcopy", "--only-keep-debug", "libzeltext.so", "libzeltext.so.debug"], cwd=tree, check=True)
    subprocess.run(["strip", "libzeltext.so"], cwd=tree, check=True)
    return str(tree / "libzeltext.so.debug")


@pytest.fixture
def tree(tmp_path):
    return tmp_path / "Baum ü"


def test_user5_names_its_file_of_the_tree_and_line(tree, capsys):
    assert debug_lines.names_source("addr2line", plugin(tree), str(tree)) == []
    assert capsys.readouterr().out.endswith(": plugin/user5.cpp:2\n")


def test_a_source_named_by_its_build_folder_is_named(tree):
    [problem] = debug_lines.names_source("addr2line", plugin(tree, relative=False), str(tree))
    assert problem.endswith(f" is {tree}/plugin/user5.cpp:2, not plugin/user5.cpp:LINE")


def test_a_line_of_a_file_the_tree_lacks_is_named(tree, tmp_path):
    other = tmp_path / "other"
    other.mkdir()
    assert debug_lines.names_source("addr2line", plugin(tree), str(other)) == [
        f"plugin/user5.cpp:2 names no file of {other}"]


def test_a_library_without_user5_is_named(tree):
    debug = plugin(tree, name="User6")
    assert debug_lines.names_source("addr2line", debug, str(tree)) == [f"{debug[:-6]} exports no User5"]
