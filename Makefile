# Two commands matter: `make run` and `make test`. Everything else serves them.
JOBS        ?= $(shell nproc)
BUILD       ?= build
ASAN_BUILD  ?= build-asan
FUZZ_BUILD  ?= build-fuzz
FUZZ_SECONDS ?= 30
CMAKE_GEN   := -G Ninja

.PHONY: all deps build run test test-normal test-asan fuzz-build fuzz bench tiles sprites clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd assets && ../$(BUILD)/app/maze

test: deps
	$(MAKE) test-normal
	$(MAKE) test-asan
	$(MAKE) fuzz

test-normal: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DMAZE_SANITIZE=ON -DMAZE_BENCH=OFF

test-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

$(FUZZ_BUILD)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAZE_FUZZ=ON

fuzz-build: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Runs every fuzz target for FUZZ_SECONDS on a copy of its seed corpus.
fuzz: fuzz-build
	@if [ -x scripts/run-fuzzers.sh ]; then scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS); \
	else echo "no fuzz targets yet"; fi

bench: build
	@if [ -x scripts/run-bench.sh ]; then scripts/run-bench.sh $(BUILD); else echo "no benchmarks yet"; fi

tiles: build
	$(BUILD)/assets/make_tiles assets/tiles.bmp

# The sprite show as an outside program builds it: the library installed to a prefix in the build
# folder, the show configured against that copy (find_package), built and started.
SPRITES_PREFIX := $(abspath $(BUILD))/maze2d-install
SPRITES_BUILD  := $(BUILD)/sprites-outside
sprites: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) --target maze2d_libraries -j $(JOBS)
	cmake --install $(BUILD) --prefix $(SPRITES_PREFIX)
	cmake -S examples/sprites -B $(SPRITES_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_PREFIX_PATH=$(SPRITES_PREFIX)
	cmake --build $(SPRITES_BUILD) -j $(JOBS)
	$(SPRITES_BUILD)/sprites

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
