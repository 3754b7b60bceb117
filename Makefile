# make run  - installs what is missing, builds the program and starts it
# make test - installs what is missing, builds everything with ASan + UBSan and runs every test
# make fuzz-build - builds the libFuzzer targets with clang (run by hand: tests/fuzz/README.md)

RELEASE_DIR := build/release
TEST_DIR := build/asan
FUZZ_DIR := build/fuzz
JOBS ?= $(shell nproc)

.PHONY: deps build run test-build test fuzz-build clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	ULP_HOME=$${ULP_HOME:-$(CURDIR)/$(RELEASE_DIR)/bin} QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-xcb} \
		$(RELEASE_DIR)/bin/ULP

test-build: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DULP_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)

test: test-build
	cd $(TEST_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 300

# The libFuzzer binaries of tests/fuzz (clang); tests/fuzz/README.md says how to run them.
fuzz-build: deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DULP_FUZZ=ON \
		-DULP_BUILD_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target ulp_fuzzers

clean:
	rm -rf build
