# notices.check against programs compiled here with utfcpp, natively (ELF)
# and with MinGW (PE, whose DWARF sections have long names), and notices
# that name its package or leave it out.
import subprocess

import pytest

from releasecheck import notices

RULE = "=" * 78
SOURCE = """#include <string>
#include <utf8.h>
int main(int, char** argv) {
  std::u16string out;
  std::string in(argv[0]);
  utf8::utf8to16(in.begin(), in.end(), std::back_inserter(out));
  return static_cast<int>(out.size());
}
"""


def notices_naming(tmp_path, *packages):
    path = tmp_path / "THIRD-PARTY-NOTICES.txt"
    text = "THIRD-PARTY NOTICES\n\n"
    for group in packages:
        text += f"{RULE}\n{group}\n{RULE}\n\nthe licence\n\n"
    path.write_text(text)
    return str(path)


@pytest.fixture(params=["g++", "i686-w64-mingw32-g++-posix"])
def program(request, tmp_path):
    (tmp_path / "p.cpp").write_text(SOURCE)
    out = tmp_path / "p.debug"
    subprocess.run([request.param, "-g", "-O1", "-I/usr/include/utf8cpp", "-o", str(out),
                    str(tmp_path / "p.cpp")], check=True)
    return str(out)


def test_a_header_library_not_named_fails_naming_its_header(tmp_path, program):
    toolchain = ["libstdc++-12-dev, libgcc-12-dev", "libc6-dev",
                 "g++-mingw-w64-i686-posix", "mingw-w64-common, mingw-w64-i686-dev"]
    problems = notices.check(notices_naming(tmp_path, *toolchain), program)
    assert problems and all("of libutfcpp-dev, which" in p for p in problems), problems
    assert any("/usr/include/utf8cpp/utf8/" in p for p in problems), problems
    assert notices.check(notices_naming(tmp_path, *toolchain, "libutfcpp-dev"), program) == []


def test_the_compilers_own_headers_need_their_packages_too(tmp_path, program):
    problems = notices.check(notices_naming(tmp_path, "libutfcpp-dev"), program)
    assert any("libstdc++-12-dev" in p or "g++-mingw-w64-i686-posix" in p for p in problems), problems
