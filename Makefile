# The two commands of the README, and the benchmarks.
#   make run    installs what is missing, builds an optimised program in build/run, and starts
#               it on the bundled files
#   make test   installs what is missing, builds, and runs every test headless
#   make bench  builds a release and runs the benchmarks
#   make fuzz   replays the fuzz seeds and findings, then runs every fuzz target for
#               FUZZ_SECONDS (60) seconds
#   make fuzz-long  the same replay, then FUZZ_WORKERS (one per core) fuzzing processes
#               shared out over the targets for FUZZ_LONG_SECONDS (an hour)
#   make package  builds the Debian package in build/package and checks it with lintian

BUILD_DIR ?= build/dev
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_LONG_SECONDS ?= 3600
FUZZ_WORKERS ?= $(shell nproc)

.PHONY: run test bench fuzz fuzz-long fuzz-build asan-test build package format clean

build:
	tools/install-deps.sh run
	cmake --preset dev
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Its own build folder, so that running and testing do not rebuild each other.
run:
	tools/install-deps.sh run
	cmake --preset run
	cmake --build build/run -j $(JOBS) --target pellimore pellimore-terminal
	tools/run-pellimore.sh build/run/bin/pellimore

test:
	tools/install-deps.sh test
	cmake --preset dev -DPELLIMORE_BUILD_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

asan-test:
	tools/install-deps.sh test
	cmake --preset asan
	cmake --build build/asan -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ctest --test-dir build/asan --output-on-failure -j $(JOBS)

bench:
	tools/install-deps.sh bench
	tools/check-install-sets.sh bench
	cmake --preset release
	cmake --build build/release -j $(JOBS)
	tools/run-benchmarks.sh build/release

fuzz-build:
	tools/install-deps.sh fuzz
	cmake --preset fuzz
	cmake --build build/fuzz -j $(JOBS)

fuzz: fuzz-build
	tools/run-fuzzers.sh replay build/fuzz
	tools/run-fuzzers.sh brief build/fuzz $(FUZZ_SECONDS)

fuzz-long: fuzz-build
	tools/run-fuzzers.sh replay build/fuzz
	FUZZ_WORKERS=$(FUZZ_WORKERS) tools/run-fuzzers.sh long build/fuzz $(FUZZ_LONG_SECONDS)

package:
	tools/install-deps.sh package
	tools/check-install-sets.sh package
	cmake --preset package
	cmake --build build/package -j $(JOBS)
	tools/build-package.sh build/package

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
