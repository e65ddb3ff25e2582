# Entry points. Each installs what the machine lacks, then builds with the
# CMake presets; nothing else needs setting up by hand.
SUITES := native win32 asan tsan
FUZZ_TIME ?= 600
TALLY := build/tally.txt

.PHONY: test demo demo-win32 bench deps clean fuzz lint release $(SUITES)

test: deps
	@mkdir -p build && rm -f $(TALLY) && date +%s >build/test-started
	@for s in $(SUITES); do ./scripts/run-suite.sh $$s $(TALLY) || true; done
	@./scripts/deep-path-check.sh $(TALLY) || true
	@./scripts/release-check.sh $(TALLY) || true
	@./scripts/fuzz.sh 30 $(TALLY) || true
	@./scripts/lint.sh $(TALLY) || true
	@./scripts/summary.sh $(TALLY) $$(cat build/test-started) $(SUITES) deep-path release fuzz lint

# One suite alone: make native, make win32 (under Wine), make asan, make tsan.
# Each prints one line; its build and tests go to build/PRESET.log.
$(SUITES): deps
	@./scripts/run-suite.sh $@

# The build's own chatter goes to a log, shown only when the build fails.
demo: deps
	@mkdir -p build
	@cmake --preset native >build/demo-build.log 2>&1 && \
	  cmake --build --preset native -j $${JOBS:-$$(nproc)} --target zelhost >>build/demo-build.log 2>&1 || \
	  { cat build/demo-build.log; exit 1; }
	@./build/native/bin/zelhost examples/*.zel

# The same examples with the Win32 zelhost.exe and zeltext.dll, under Wine.
demo-win32: deps
	@mkdir -p build
	@cmake --preset win32 >build/demo-win32-build.log 2>&1 && \
	  cmake --build --preset win32 -j $${JOBS:-$$(nproc)} --target zelhost >>build/demo-win32-build.log 2>&1 || \
	  { cat build/demo-win32-build.log; exit 1; }
	@./scripts/wine-run.sh build/win32/wineprefix build/win32/bin/zelhost.exe examples/*.zel

# Time against the host's floor, zelhost --check of a suite against one call
# per script, then the plug-in's own instructions per element on x86-64 and
# on i686 (the code that ships); the figures come last; then the diff of
# --check beside diff -u.
# The i686 driver is built here only, so make test does not wait for it.
bench: deps
	cmake --preset native >/dev/null
	cmake --build --preset native -j $${JOBS:-$$(nproc)}
	cmake --build --preset native -j $${JOBS:-$$(nproc)} --target zel_instructions_i686
	./build/native/bin/zel_bench
	./bench/check_suite.sh build/native/bin
	./bench/instructions.sh build/native/bin
	./bench/diff.sh build/native/bin

# Every fuzz target for FUZZ_TIME seconds (make fuzz FUZZ_TIME=60).
fuzz: deps
	./scripts/fuzz.sh $(FUZZ_TIME)

lint: deps
	./scripts/lint.sh

# The archives to ship, and their SHA256SUMS, in dist/; DIRTY=1 releases
# uncommitted changes as VERSION+dirty.
release: deps
	@DIRTY=$(DIRTY) ./scripts/release.sh dist

deps:
	@./scripts/install-deps.sh

clean:
	rm -rf build
