# make run  - installs what is missing, builds the program and starts it
# make test - installs what is missing, builds everything with ASan + UBSan and runs every test
# make fuzz-build - builds the libFuzzer targets with clang (run by hand: tests/fuzz/README.md)
# make tsan-test - builds the threaded tests with ThreadSanitizer and runs them

RELEASE_DIR := build/release
TEST_DIR := build/asan
FUZZ_DIR := build/fuzz
TSAN_DIR := build/tsan
# The test binaries of the library's threads, its device layers and the outside-library
# stand-ins, and of the program's core over the library: gateway, log store and models.
TSAN_TESTS := core_runtime_tests core_api_tests core_data_tests core_datacenter_tests \
	core_importreport_tests core_device_tests core_loginmodule_tests core_configbridge_tests \
	core_configure_tests core_devcontrol_tests core_liveview_tests core_livesound_tests \
	core_playback_tests core_connectors_tests core_dhconnector_tests core_dhlivedecode_tests \
	core_silentdevice_tests \
	platform_streamframe_tests platform_morrow_tests platform_rqcloud_tests \
	platform_vantrel_tests platform_onvifclient_parser_tests platform_onvifclient_tests \
	platform_playerengine_tests platform_playerdrawing_tests platform_kinzo_tests \
	platform_dhplay_tests platform_dhnetsdk_tests \
	app_core_gateway_tests app_core_logstore_tests app_core_model_tests
JOBS ?= $(shell nproc)

.PHONY: deps build run test-configure test-build test-run test fuzz-build tsan-test clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	ULP_HOME=$${ULP_HOME:-$(CURDIR)/$(RELEASE_DIR)/bin} QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-xcb} \
		$(RELEASE_DIR)/bin/ULP

# test-configure, test-build and test-run are the phases of test, apart so that
# tools/maketestcost.py can time each.
# Line tables (-g1) are all the sanitizers' reports need, at two thirds of full debug
# information's size. The library, the program's folders and the test binaries compile in
# batches (ULP_UNITY, cmake/UlpUnityBuild.cmake): a batch loads its precompiled header once.
test-configure: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DULP_SANITIZE=ON -DULP_UNITY=ON \
		-DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1

test-build: test-configure
	cmake --build $(TEST_DIR) -j $(JOBS)

test-run:
	cd $(TEST_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 300

test: test-build
	$(MAKE) --no-print-directory test-run

# The libFuzzer binaries of tests/fuzz (clang); tests/fuzz/README.md says how to run them.
fuzz-build: deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DULP_FUZZ=ON \
		-DULP_BUILD_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target ulp_fuzzers

tsan-test: deps
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DULP_TSAN=ON -DULP_BUILD_BENCH=OFF
	cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_TESTS)
	cd $(TSAN_DIR) && TSAN_OPTIONS=suppressions=$(CURDIR)/tools/tsan.supp:second_deadlock_stack=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 300 -L '^($(subst $(eval) ,|,$(strip $(TSAN_TESTS))))$$'

clean:
	rm -rf build
