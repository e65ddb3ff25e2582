"""A crash address in User5 turned into a file of the tree and a line."""
from scratch import run, write

from releasecheck import debug_lines

SOURCE = 'extern "C" int {name}(int a) {{\n  return a * 3;\n}}\n'


def plugin(tree, name="User5", relative=True):
    """libzeltext.so and its debug file, built in TREE from
    plugin/user5.cpp, which names itself relative to TREE or not."""
    write(tree / "plugin/user5.cpp", SOURCE.format(name=name))
    maps = [f"-ffile-prefix-map={tree}/=", f"-fdebug-prefix-map={tree}="] if relative else []
    run("g++", "-g", "-O2", "-shared", "-fPIC", *maps, "plugin/user5.cpp", "-o", "libzeltext.so", cwd=tree)
    run("objcopy", "--only-keep-debug", "libzeltext.so", "libzeltext.so.debug", cwd=tree)
    run("strip", "libzeltext.so", cwd=tree)
    return str(tree / "libzeltext.so.debug")


def test_user5_names_its_file_of_the_tree_and_line(odd, capsys):
    assert debug_lines.names_source("addr2line", plugin(odd), str(odd)) == []
    assert capsys.readouterr().out.endswith(": plugin/user5.cpp:2\n")


def test_a_source_named_by_its_build_folder_is_named(odd):
    [problem] = debug_lines.names_source("addr2line", plugin(odd, relative=False), str(odd))
    assert problem.endswith(f" is {odd}/plugin/user5.cpp:2, not plugin/user5.cpp:LINE")


def test_a_line_of_a_file_the_tree_lacks_is_named(odd, tmp_path):
    other = tmp_path / "other"
    other.mkdir()
    assert debug_lines.names_source("addr2line", plugin(odd), str(other)) == [
        f"plugin/user5.cpp:2 names no file of {other}"]


def test_a_library_without_user5_is_named(odd):
    debug = plugin(odd, name="User6")
    assert debug_lines.names_source("addr2line", debug, str(odd)) == [f"{debug[:-6]} exports no User5"]
