"""Every fuzz target at once for FUZZ_TIME seconds each (default 600), each
in a scratch corpus under build/fuzz/NAME that grows from run to run, seeded
from fuzz/corpus/NAME; each target's line gives its executions per second
and corpus size."""
import os
import re
import subprocess

import pytest
from steps import sh

BIN = "build/asan/bin"
TARGETS = sorted(os.listdir("fuzz/corpus"))
# Room for the longest input each target decodes in full.
MAX_LEN = {"user5": 4200, "user6": 2300, "zelstring": 100}


@pytest.fixture(scope="module")
def running(say):
    """Each target's fuzzer, started."""
    seconds = os.environ.get("FUZZ_TIME", "600")
    os.makedirs("build/fuzz", exist_ok=True)
    sh("build asan", log="build/fuzz/build.log")
    fuzzers = {}
    for t in TARGETS:
        folder = f"build/fuzz/{t}"
        os.makedirs(f"{folder}/corpus", exist_ok=True)
        os.makedirs(f"{folder}/artifacts", exist_ok=True)
        dictionary = [f"-dict=fuzz/{t}.dict"] if os.path.exists(f"fuzz/{t}.dict") else []
        say(f"fuzz: {t} for {seconds} s")
        with open(f"{folder}/log", "w", encoding="utf-8") as log:
            fuzzers[t] = subprocess.Popen(
                [f"{BIN}/fuzz_{t}", f"-max_total_time={seconds}", f"-max_len={MAX_LEN.get(t, 4096)}", "-timeout=30",
                 *dictionary, "-print_final_stats=1", f"-artifact_prefix={folder}/artifacts/",
                 f"{folder}/corpus", f"fuzz/corpus/{t}"], stdout=log, stderr=subprocess.STDOUT)
    yield fuzzers
    for fuzzer in fuzzers.values():
        fuzzer.kill()
        fuzzer.wait()


def found(pattern, text):
    matches = re.findall(pattern, text, re.MULTILINE)
    return matches[-1] if matches else ""


@pytest.mark.parametrize("target", [pytest.param(t, marks=pytest.mark.step(t)) for t in TARGETS])
def test_the_fuzzer_finds_nothing(running, target, record_property):
    clean = running[target].wait() == 0
    folder = f"build/fuzz/{target}"
    with open(f"{folder}/log", encoding="utf-8", errors="replace") as f:
        log = f.read()
    execs = found(r"^stat::number_of_executed_units: *(.*)$", log)
    rate = found(r"^stat::average_exec_per_sec: *(.*)$", log)
    corpus = found(r"corp: ([0-9]*/[0-9]*[a-zA-Z]*)", log)
    files = len(os.listdir(f"{folder}/corpus"))
    record_property("line", f"{target}{' clean' if clean else ''}: {execs} runs, {rate} exec/s, corpus {corpus} "
                            f"(units/bytes), {files} files in {folder}/corpus")
    if not clean:
        pytest.fail("\n".join(log.splitlines()[-40:]), pytrace=False)
