# Wraps the CMake presets: `make play` and `make test` do all set-up on a fresh machine.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PLAY_ARGS ?=

.PHONY: all setup debug release asan play test test-debug test-asan test-tsan test-nowindow web web-test bench startup-bench jvm-bench fuzz fuzz-run soak ci-builds format format-check clean

all: debug

setup:
	@./scripts/setup.sh

build/%/CMakeCache.txt:
	cmake --preset $*

debug: setup build/debug/CMakeCache.txt
	cmake --build --preset debug -j $(JOBS)

release: setup build/release/CMakeCache.txt
	cmake --build --preset release -j $(JOBS)

asan: setup build/asan/CMakeCache.txt
	cmake --build --preset asan -j $(JOBS)

play: release
	./build/release/fridgefill $(PLAY_ARGS)

test-debug: debug
	ctest --preset debug -j $(JOBS)

test-asan: asan
	ctest --preset asan -j $(JOBS)

# What crosses threads (host reports from another thread) under ThreadSanitizer.
test-tsan: setup build/tsan/CMakeCache.txt
	cmake --build --preset tsan -j $(JOBS) --target engine_tests
	TSAN_OPTIONS=halt_on_error=1 ./build/tsan/tests/engine_tests --gtest_filter='HostReportThreads.*'

# The page in headless Chromium on a desktop and a phone screen (tests/web/, Node's test
# runner), the scenario scripts of tests/scripts/ among them.
web-test: web
	@[ -d tests/web/node_modules ] || (cd tests/web && npm ci --no-audit --no-fund)
	FF_WEB_DIR=$(CURDIR)/build/web node --test tests/web/

test: test-debug test-asan test-tsan web-test format-check

# The browser build: build/web/ holds the page (index.html, fridgefill.js, fridgefill.wasm and
# fridgefill.data with the assets), served by any static file server. Emscripten's node needs
# Debian's node modules when the node on PATH is another one.
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: setup
	@[ -f build/web-build/CMakeCache.txt ] || $(WEB_ENV) emcmake cmake -S . -B build/web-build \
	  -DCMAKE_BUILD_TYPE=Release -DFF_WERROR=ON -DFF_BUILD_TESTS=OFF -DFF_BUILD_BENCH=OFF \
	  -DFF_BUILD_SDL=OFF -DFF_WEB_OUT=$(CURDIR)/build/web
	$(WEB_ENV) cmake --build build/web-build -j $(JOBS)

bench: release
	cmake --build build/release --target ff_bench -j $(JOBS)
	./build/release/bench/ff_bench

# Start-up beside a bare SDL window on one virtual display (tools/startup_bench.sh).
startup-bench: release
	cmake --build build/release --target fridgefill bare_sdl -j $(JOBS)
	tools/startup_bench.sh build/release

# Start-up and peak memory with the embedded Java VM (--host jvm) beside --host sim.
jvm-bench: release
	tools/jvm_bench.sh build/release

fuzz: setup build/fuzz/CMakeCache.txt
	cmake --build --preset fuzz -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS on its seeds; what it finds new goes to build/fuzz/corpus/.
FUZZ_SECONDS ?= 30
fuzz-run: fuzz
	@for t in lang level wav options script host save recorder picture textlayout; do \
	  mkdir -p build/fuzz/corpus/$$t; \
	  dict=; [ -f fuzz/$$t.dict ] && dict=-dict=fuzz/$$t.dict; \
	  echo "fuzz-run: $${t}_fuzz for $(FUZZ_SECONDS) s"; \
	  ./build/fuzz/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $$dict \
	    build/fuzz/corpus/$$t fuzz/seeds/$$t 2>build/fuzz/$$t.log || { tail -40 build/fuzz/$$t.log; exit 1; }; \
	  grep -E "stat::number_of_executed_units|stat::new_units_added" build/fuzz/$$t.log; \
	done

# Long random play under ASan+UBSan: FRAMES frames on one save whose player is SIGKILLed KILLS
# times at random moments, every rule checked after every frame and every acknowledged save
# checked after every kill (soak/soak.cpp). SEED replays a run.
FRAMES ?= 1000000
SEED ?= 1
KILLS ?= 500
soak: setup build/asan/CMakeCache.txt
	cmake --build --preset asan -j $(JOBS) --target ff_soak
	./build/asan/soak/ff_soak --frames $(FRAMES) --seed $(SEED) --kills $(KILLS)

# The game built without the window (headless only), with its suite.
test-nowindow: setup build/nowindow/CMakeCache.txt
	cmake --build --preset nowindow -j $(JOBS)
	ctest --preset nowindow -j $(JOBS)

# The builds the README promises beyond `make test` (CI runs them after it): release with the
# benchmarks, the fuzz targets run for a while, the build without the window with its suite.
ci-builds: release fuzz-run test-nowindow

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
