# The two commands a newcomer needs: `make run` and `make test`.
PRESET ?= dev
BUILD_DIR := build/$(PRESET)

.PHONY: all deps build run test package distcheck clean

all: build

deps:
	@scripts/deps

build: deps
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake --preset $(PRESET)
	cmake --build $(BUILD_DIR)

run: build
	scripts/run $(BUILD_DIR) $(ARGS)

# The tests first (unit, check, fuzz, e2e), then the benchmarks on their
# own: they measure and report, and a benchmark that cannot run fails.
# ctest reads a label as a regular expression: anchored, "bench" is not
# also the folder label "visa-bench-server". The tests run side by side,
# one per core (JOBS=2 for fewer); the benchmarks one at a time, so they
# measure an idle machine.
JOBS ?= $(shell nproc)
test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS) -LE '^bench$$'
	ctest --test-dir $(BUILD_DIR) --output-on-failure -L '^bench$$'

# The Debian source and binary packages (debian/), built as a distribution
# builds them, into build/packages.
package: deps
	scripts/debs build/packages

# The packages built twice and compared, checked, and installed, used and
# purged on a clean Debian 12 root.
distcheck: deps
	scripts/distcheck

clean:
	rm -rf build
