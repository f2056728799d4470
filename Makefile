# Front door. `make play` and `make test` do all the set-up a fresh Debian machine needs.
PRESET ?= release
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build deps configure play test bench bench-table crashtest check fuzz asan demo clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@test -f $(BUILD)/build.ninja || cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	./$(BUILD)/dummy-arena $(ARGS)

# The window tests draw through Mesa's software GL; without a display they run inside Xvfb.
test: build
	@if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null 2>&1; then \
		xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset $(PRESET) -j $(JOBS); \
	else \
		ctest --preset $(PRESET) -j $(JOBS); \
	fi

# Every benchmark, then the stand-alone bare-Bullet program and the table of physics ratios.
# CORE=N pins both to one core (taskset), as figures to compare need.
bench: build
	@CORE=$(CORE) bash scripts/bench.sh $(BUILD) $(ARGS)

# Only the benchmarks the table reads (physics mirrors, puppet, stage, throws, machine gun).
BENCH_TABLE_FILTER := ^(PhysicsMirror/|PhysicsScaling/|PuppetStanding/frame/|StageStanding/|ThrownBlocks/|MachineGunHeld/1/)
bench-table: build
	@CORE=$(CORE) bash scripts/bench.sh $(BUILD) '--benchmark_filter=$(BENCH_TABLE_FILTER)' $(ARGS)

# Kills a process that keeps changing the stored settings, TRIALS times, and checks what survives.
TRIALS ?= 50
crashtest: build
	./$(BUILD)/arena_crashtest --trials $(TRIALS) $(ARGS)

check: build
	./$(BUILD)/dummy-arena --check

# Seeded mutations of the data folder, stored settings and input scripts, each run through the loader in a child.
CASES ?= 10000
SEED  ?= 1
fuzz: build
	./$(BUILD)/data_fuzz --cases $(CASES) --seed $(SEED) --jobs $(JOBS) --data data --scripts tests/e2e/scripts

asan:
	$(MAKE) test PRESET=asan

# A scripted tour played headless: pictures of each part and a video under build/demo/. Only this
# target needs ffmpeg; it is installed here when missing.
demo: build
	@bash scripts/install-deps.sh demo
	@if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null 2>&1; then \
		xvfb-run -a -s "-screen 0 1280x720x24" bash scripts/demo.sh ./$(BUILD)/dummy-arena build/demo; \
	else \
		bash scripts/demo.sh ./$(BUILD)/dummy-arena build/demo; \
	fi

clean:
	rm -rf build
