# Front door. `make play` and `make test` do all the set-up a fresh Debian machine needs.
PRESET ?= release
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build deps configure play test bench check asan clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@test -f $(BUILD)/build.ninja || cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	./$(BUILD)/dummy-arena $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: build
	./$(BUILD)/arena_bench --benchmark_counters_tabular=true $(ARGS)

check: build
	./$(BUILD)/dummy-arena --check

asan:
	$(MAKE) test PRESET=asan

clean:
	rm -rf build
