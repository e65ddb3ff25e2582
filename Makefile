# Entry points. Each installs what the machine lacks, then builds with the
# CMake presets; nothing else needs setting up by hand.
SUITES := native win32
TALLY := build/tally.txt

.PHONY: test demo bench deps clean $(SUITES)

test: deps
	@mkdir -p build && rm -f $(TALLY)
	@for s in $(SUITES); do ./cmake/run-suite.sh $$s $(TALLY); done
	@./cmake/summary.sh $(TALLY)

demo: deps
	cmake --preset native >/dev/null
	cmake --build --preset native -j $$(nproc)
	./build/native/bin/zelhost examples/*.zel

# Time against the host's floor, then the plug-in's own instructions per
# element; the figures come last.
bench: deps
	cmake --preset native >/dev/null
	cmake --build --preset native -j $$(nproc)
	./build/native/bin/zel_bench
	./bench/instructions.sh build/native/bin

deps:
	@./cmake/install-deps.sh

clean:
	rm -rf build
