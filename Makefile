# The two commands a newcomer needs: `make test` and `make demo`.
# `make test` builds and runs the native suites, then cross-builds the Windows library
# qorScript.x32 with mingw-w64 and runs the Windows suites under 32-bit Wine.
BUILD ?= build
WIN_BUILD ?= build-win32
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: test test-native test-windows demo build build-windows deps deps-windows deps-fuzz sanitize fuzz-smoke tsan golden clean

deps:
	@scripts/install-deps.sh

deps-windows:
	@scripts/install-deps.sh --windows

deps-fuzz:
	@scripts/install-deps.sh --fuzz

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(WIN_BUILD)/build.ninja: | deps-windows
	cmake -S . -B $(WIN_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
	  -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

build-windows: deps-windows $(WIN_BUILD)/build.ninja
	cmake --build $(WIN_BUILD) -j $(JOBS)

# Native suites first, then the Windows ones.
test:
	@$(MAKE) --no-print-directory test-native
	@$(MAKE) --no-print-directory test-windows
	@scripts/build-summary.sh $(BUILD) $(WIN_BUILD)

test-native: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-windows: build-windows
	ctest --test-dir $(WIN_BUILD) --output-on-failure -j $(JOBS)

# Builds only the three programs it runs.
demo: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target qorscript xtrahost qorScript
	@scripts/demo.sh $(BUILD)

sanitize: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQOR_SANITIZE=ON -DQOR_BUILD_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# The fuzz targets (clang, with the sanitizers), each run for FUZZ_SECONDS from its seed
# corpus, all four side by side; any crash, leak or timeout fails.
FUZZ_SECONDS ?= 30
fuzz-smoke: deps deps-fuzz
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-O1 -g" \
	  -DQOR_FUZZ=ON -DQOR_SANITIZE=ON -DQOR_BUILD_TESTS=OFF -DQOR_BUILD_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target xml_fuzz parse_fuzz run_fuzz variant_fuzz
	fuzz/run.sh build-fuzz all $(FUZZ_SECONDS)

# ThreadSanitizer (clang): sessions on several threads at once, and the runs they make on the
# engine's stacks. (Recursion tens of thousands deep overruns the sanitizer's own call stack,
# so the recursion-depth tests are left out here.)
tsan: deps
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DQOR_TSAN=ON -DQOR_BUILD_BENCH=OFF
	cmake --build build-tsan -j $(JOBS) --target test_threads
	TSAN_OPTIONS="halt_on_error=1 $(TSAN_OPTIONS)" build-tsan/tests/test_threads \
	  --gtest_filter='SessionThreads.*'

# After an intended grammar change: rewrites the golden IL and error files from what the
# parser now gives (review with git diff before committing).
golden: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target test_frontend
	QOR_UPDATE_GOLDEN=1 $(BUILD)/tests/test_frontend --gtest_filter='Cases/GoldenParse.*'

clean:
	rm -rf $(BUILD) $(WIN_BUILD) build-asan build-tsan build-fuzz
