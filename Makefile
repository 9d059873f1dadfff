# Two commands matter: `make run` and `make test`. Everything else serves them.
JOBS        ?= $(shell nproc)
BUILD       ?= build
ASAN_BUILD  ?= build-asan
TSAN_BUILD  ?= build-tsan
FUZZ_BUILD  ?= build-fuzz
FUZZ_SECONDS ?= 30
WEB_BUILD   ?= build-web
WEB_PORT    ?= 8080
# The sprite show's program with threads, built apart (every layer with shared memory) into the
# one-thread build's sprites/ folder.
WEB_THREADS_BUILD = $(WEB_BUILD)/threads
# Debian's Emscripten finds its JavaScript helpers (acorn) among the system's node modules.
EMSDK_ENV   := NODE_PATH=/usr/share/nodejs
CMAKE_GEN   := -G Ninja

.PHONY: all deps deps-game build game run test test-normal test-asan test-tsan soak fuzz-build fuzz bench tiles sprites hello install-library clean web serve-web test-web format format-check

all: build

deps:
	@scripts/install-deps.sh

# What building and running the game need, without the tools of the tests.
deps-game:
	@scripts/install-deps.sh game

$(BUILD)/build.ninja: | deps-game
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Only what the game needs: the tests and benchmarks wait for make test and make bench.
game: deps-game $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target maze

run: game
	cd assets && ../$(BUILD)/app/maze

test: deps
	@scripts/test-all.sh format=format-check normal=test-normal sanitizer=test-asan threads=test-tsan fuzz=fuzz web=test-web

test-normal: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DMAZE_SANITIZE=ON -DMAZE_BENCH=OFF

test-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

# ThreadSanitizer over what draws on the band threads: only the tests labelled threads and the
# programs they start are built.
$(TSAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAZE_TSAN=ON

test-tsan: deps $(TSAN_BUILD)/build.ninja
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target threads_tests
	scripts/run-tsan-tests.sh $(TSAN_BUILD) $(JOBS)

$(FUZZ_BUILD)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAZE_FUZZ=ON

fuzz-build: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Runs every fuzz target for FUZZ_SECONDS on a copy of its seed corpus.
fuzz: fuzz-build
	scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	scripts/run-bench.sh $(BUILD)

# The sprite show at full load for 10 minutes (SOAK_SECONDS) under Xvfb, bands on every core:
# memory, threads and ticks per second at the start and the end. Not part of make test.
soak: deps-game $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target sprites
	bench/soak.sh $(BUILD)/examples/sprites/sprites

tiles: build
	$(BUILD)/assets/make_tiles assets/tiles.bmp assets/tiles.png

# The sprite show as an outside program builds it: the library installed to a prefix in the build
# folder, the show configured against that copy (find_package), built and started.
LIBRARY_PREFIX := $(abspath $(BUILD))/maze2d-install
SPRITES_BUILD  := $(BUILD)/sprites-outside
HELLO_BUILD    := $(BUILD)/hello-outside
install-library: deps-game $(BUILD)/build.ninja
	cmake --build $(BUILD) --target maze2d_libraries -j $(JOBS)
	cmake --install $(BUILD) --prefix $(LIBRARY_PREFIX)

sprites: install-library
	cmake -S examples/sprites -B $(SPRITES_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_PREFIX_PATH=$(LIBRARY_PREFIX)
	cmake --build $(SPRITES_BUILD) -j $(JOBS)
	$(SPRITES_BUILD)/sprites

# The smallest program on the library, built the same way and started in its own folder, where
# its picture is.
hello: install-library
	cmake -S examples/hello -B $(HELLO_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_PREFIX_PATH=$(LIBRARY_PREFIX)
	cmake --build $(HELLO_BUILD) -j $(JOBS)
	cd $(HELLO_BUILD) && ./hello

# The demo in a web browser: the same library compiled to WebAssembly, beside our own page.
$(WEB_BUILD)/build.ninja: | deps
	$(EMSDK_ENV) emcmake cmake -S . -B $(WEB_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release

$(WEB_THREADS_BUILD)/build.ninja: | deps
	$(EMSDK_ENV) emcmake cmake -S . -B $(WEB_THREADS_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
		-DMAZE_WEB_THREADS=ON -DMAZE_WEB_SPRITES_FOLDER=$(abspath $(WEB_BUILD))/sprites

web: deps $(WEB_BUILD)/build.ninja $(WEB_THREADS_BUILD)/build.ninja
	$(EMSDK_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target maze sprites_page
	$(EMSDK_ENV) cmake --build $(WEB_THREADS_BUILD) -j $(JOBS) --target sprites_page

# Served cross-origin isolated, so that the sprite show runs its program with threads.
serve-web: web
	@echo "The maze in a browser: http://127.0.0.1:$(WEB_PORT)/ (the sprite show: /sprites/)"
	scripts/serve-web.py $(WEB_BUILD) $(WEB_PORT)

# The page in headless Chromium against the frames of the Linux build.
test-web: deps $(WEB_BUILD)/build.ninja $(WEB_THREADS_BUILD)/build.ninja $(BUILD)/build.ninja
	$(EMSDK_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target maze sprites_page maze_broken_tiles mouse_probe_page png_probe_page web_pixel_tests
	$(EMSDK_ENV) cmake --build $(WEB_THREADS_BUILD) -j $(JOBS) --target sprites_page
	cmake --build $(BUILD) -j $(JOBS) --target frame_dump png_fixtures png_probe
	@# The software Direct3D 9's pixel tests in WebAssembly under Node (the fast paths and the
	@# span routines the page runs against the general path), then the pages in Chromium. Node's
	@# own fetch is turned off: this Emscripten's loader would take it for a browser's and ask it
	@# for a file's path.
	timeout 600 node --no-experimental-fetch $(WEB_BUILD)/pixel-tests/web_pixel_tests.js
	timeout 600 node tests/web/maze_page_test.mjs $(WEB_BUILD) $(BUILD)/tests/web/frame_dump

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)

# Every C++ file git knows, in the style of .clang-format: format rewrites them, format-check (a
# stage of make test) fails on any file that differs.
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h')
format: deps
	clang-format -i $(FORMAT_FILES)

format-check: deps
	clang-format --dry-run -Werror $(FORMAT_FILES)
