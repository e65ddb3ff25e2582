# Entry points. Each installs what the machine lacks, then builds with the
# CMake presets; nothing else needs setting up by hand.
SUITES := native win32
TALLY := build/tally.txt

.PHONY: test demo deps clean $(SUITES)

test: deps
	@mkdir -p build && rm -f $(TALLY)
	@for s in $(SUITES); do ./cmake/run-suite.sh $$s $(TALLY); done
	@./cmake/summary.sh $(TALLY)

demo: deps
	cmake --preset native >/dev/null
	cmake --build --preset native -j $$(nproc)
	./build/native/bin/zelhost examples/*.zel

deps:
	@./cmake/install-deps.sh

clean:
	rm -rf build
