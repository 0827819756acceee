# make        configure and build into build/
# make run    install what building and running needs, build only the programs, start the
#             calculator
# make test   install what is missing, check the format, build, run every test (plain,
#             sanitized, fuzzed); the plain run builds and checks the Debian package too
# make package          build/numira_<version>_<arch>.deb
# make test-package     only the package's test: built, unpacked, run and linted

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)

.PHONY: all build build-run deps run check-format test test-plain test-sanitized test-fuzz clean \
	install package test-package

all: build

build:
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUMIRA_TESTS=ON \
	  -DNUMIRA_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps

# Only the three programs and their help file. A build directory made here leaves the tests and
# the benchmarks out, so that their packages are not needed; one made by make or make test is
# kept as it is.
RUN_TARGETS := numira numira-keys numira-conv numira_help
build-run:
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUMIRA_TESTS=OFF -DNUMIRA_BENCH=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)

# The window program on a desktop; the console in a terminal without one.
run:
	@scripts/install-deps run
	@$(MAKE) --no-print-directory build-run
	@if [ -x $(BUILD)/numira ] && [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then exec $(BUILD)/numira; \
	else exec $(BUILD)/numira-keys; fi

check-format:
	@scripts/check-format

test: deps
	@$(MAKE) --no-print-directory check-format
	@$(MAKE) --no-print-directory test-plain
	@$(MAKE) --no-print-directory test-sanitized
	@$(MAKE) --no-print-directory test-fuzz

test-plain: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The unit and the offscreen window tests, and the platform layer's end-to-end tests on Xvfb,
# under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer. The suppressions cover
# only what system libraries keep; they name functions deep in those libraries, which needs the
# full stack of every allocation.
SANITIZED_LSAN_OPTIONS := suppressions=$(CURDIR)/scripts/lsan.supp:fast_unwind_on_malloc=0
test-sanitized:
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNUMIRA_SANITIZE=ON \
	  -DNUMIRA_WITH_QT=ON -DNUMIRA_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@LSAN_OPTIONS=$(SANITIZED_LSAN_OPTIONS) \
	  ctest --test-dir $(ASAN_BUILD) -L '^(unit|gui)$$' --output-on-failure -j $(JOBS)
	@# The C++ end-to-end tests (label e2e; the Python cases of the label are named e2e_*), each
	@# test program on an Xvfb server of its own.
	@LSAN_OPTIONS=$(SANITIZED_LSAN_OPTIONS) \
	  ctest --test-dir $(ASAN_BUILD) -L '^e2e$$' -E '^e2e_' --output-on-failure -j $(JOBS)
	@# The sanitized window program itself, under Xvfb: a session closed by its Off key, and the
	@# ends from outside, must end without a report (status 0 where the program closes).
	@LSAN_OPTIONS=$(SANITIZED_LSAN_OPTIONS) \
	  ctest --test-dir $(ASAN_BUILD) -R '^e2e_(session|ended-from-outside)$$' --output-on-failure

test-fuzz:
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DNUMIRA_FUZZ=ON -DNUMIRA_WITH_QT=OFF -DNUMIRA_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/run-fuzz $(FUZZ_BUILD)

package:
	@scripts/install-deps run package
	@$(MAKE) --no-print-directory build-run
	@cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)

test-package: deps build
	@ctest --test-dir $(BUILD) -L '^package$$' --output-on-failure

install: build
	@cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
