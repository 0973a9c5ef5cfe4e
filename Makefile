# Wraps the CMake presets: `make play` and `make test` do all set-up on a fresh machine.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PLAY_ARGS ?=

.PHONY: all setup debug release asan play test test-debug test-asan test-tsan bench fuzz format format-check clean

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

test: test-debug test-asan test-tsan format-check

bench: release
	cmake --build build/release --target ff_bench -j $(JOBS)
	./build/release/bench/ff_bench

fuzz: setup build/fuzz/CMakeCache.txt
	cmake --build --preset fuzz -j $(JOBS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
