# make run  - installs what is missing, builds the program and starts it
# make test - installs what is missing, builds everything with ASan + UBSan and runs every test

RELEASE_DIR := build/release
TEST_DIR := build/asan
JOBS ?= $(shell nproc)

.PHONY: deps build run test-build test clean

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

clean:
	rm -rf build
