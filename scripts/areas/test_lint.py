"""clang-tidy and cppcheck over every source of ours that the sanitized build
compiles (its compile_commands.json), clang-tidy again over every one the
Win32 build compiles (so that code for Windows alone keeps the rules too),
and clang-format over every C++ file in the repository. Third-party code and
build/ are never looked at."""
import concurrent.futures
import json
import os
import subprocess

import pytest
from steps import run, sh

LOGS = "build/lint"
JOBS = os.environ.get("JOBS") or str(len(os.sched_getaffinity(0)))


def ours(build):
    """The C++ translation units of ours in BUILD's database: under the
    source tree, not under build/."""
    with open(f"{build}/compile_commands.json", encoding="utf-8") as f:
        files = {unit["file"] for unit in json.load(f)}
    top = os.getcwd()
    return sorted(f for f in files if f.endswith(".cpp") and f.startswith(f"{top}/")
                  and not f.startswith(f"{top}/build/"))


def tidy(sources, log, *options):
    """clang-tidy over each of SOURCES, JOBS at once; WarningsAsErrors makes
    a finding fail."""
    def one(source):
        return subprocess.run(["clang-tidy", *options, "--quiet", source], capture_output=True, text=True)

    with concurrent.futures.ThreadPoolExecutor(int(JOBS)) as pool:
        done = list(pool.map(one, sources))
    with open(log, "w", encoding="utf-8") as f:
        f.writelines(d.stdout + d.stderr for d in done)
    failed = [d.args[-1] for d in done if d.returncode != 0]
    if failed:
        with open(log, encoding="utf-8") as f:
            tail = f.read().splitlines()[-30:]
        pytest.fail("\n".join(tail + [f"(the end of {log})", "clang-tidy failed on " + ", ".join(failed)]),
                    pytrace=False)


def win32_database():
    """A copy of the Win32 database without the one option of GCC's that
    clang does not know, and the cross compiler's own C++ headers (clang
    finds MinGW's C headers itself, but not a libstdc++ in a folder named
    12-posix)."""
    with open("build/win32/compile_commands.json", encoding="utf-8") as f:
        text = f.read()
    os.makedirs(f"{LOGS}/win32", exist_ok=True)
    with open(f"{LOGS}/win32/compile_commands.json", "w", encoding="utf-8") as f:
        f.write(text.replace(" -fno-keep-inline-dllexport", ""))
    cxx = json.loads(text)[0]["command"].split(" ")[0]
    said = subprocess.run([cxx, "-x", "c++", "-E", "-v", "-"], input="", capture_output=True, text=True).stderr
    searched = said.partition("#include <...>")[2].partition("End of search")[0].splitlines()
    return f"{LOGS}/win32", [f"--extra-arg=-isystem{line[1:]}" for line in searched
                             if line.startswith(" ") and "/c++" in line]


@pytest.fixture(scope="module")
def configured():
    """Both builds' compile_commands.json."""
    os.makedirs(LOGS, exist_ok=True)
    sh("cmake --preset asan && cmake --preset win32", log=f"{LOGS}/configure.log")


@pytest.mark.step("clang-tidy clean")
def test_clang_tidy(configured):
    tidy(ours("build/asan"), f"{LOGS}/clang-tidy clean.log", "-p", "build/asan")


@pytest.mark.step("clang-tidy clean on the Win32 build")
def test_clang_tidy_on_the_win32_build(configured):
    database, headers = win32_database()
    tidy(ours("build/win32"), f"{LOGS}/clang-tidy clean on the Win32 build.log", "-p", database,
         "--extra-arg-before=--target=i686-w64-mingw32", *headers)


# useStlAlgorithm is left out: it asks for std::accumulate and the like in
# place of a plain loop, against the house style (small, plain, obvious).
@pytest.mark.step("cppcheck clean")
def test_cppcheck(configured):
    run(["cppcheck", "--project=build/asan/compile_commands.json", f"-i{os.getcwd()}/build", "-j", JOBS, "--quiet",
         "--library=googletest", "--enable=warning,style,performance,portability", "--inline-suppr",
         "--suppress=missingIncludeSystem", "--suppress=useStlAlgorithm", "--error-exitcode=1", "--std=c++20"],
        log=f"{LOGS}/cppcheck clean.log")


@pytest.mark.step("clang-format clean")
def test_clang_format():
    listed = subprocess.run(["git", "ls-files", "*.cpp", "*.cc", "*.h", "*.hpp"], capture_output=True, text=True)
    if listed.returncode == 0:
        formatted = listed.stdout.splitlines()
    else:
        formatted = [os.path.join(folder, name) for folder, subfolders, names in os.walk(".")
                     if folder != "./build" and not folder.startswith("./build/") for name in names if name.endswith((".cpp", ".cc", ".h"))]
    run(["clang-format", "--dry-run", "-Werror", *formatted], log=f"{LOGS}/clang-format clean.log")
