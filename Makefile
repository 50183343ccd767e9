# Thin wrapper for the README's commands.
BUILD ?= build
JOBS ?= $(shell nproc)
# ccache: paths relative to the checkout so another clone (CI's) reuses the objects; the
# precompiled headers need the sloppiness below to be cacheable.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_SLOPPINESS ?= pch_defines,time_macros,include_file_mtime,include_file_ctime
# Objects built with -g (the sanitizer build) would otherwise be keyed on the build folder's
# absolute path, so a clone elsewhere would rebuild them all.
export CCACHE_NOHASHDIR ?= true

# The second test run: every test again, built with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer; any report fails it.
SANITIZE_BUILD ?= build-sanitize
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan-suppressions.txt:print_suppressions=0
# Fuzzing: `make fuzz` runs every target in fuzz/ for FUZZ_SECONDS (or FUZZ_RUNS inputs) each.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?= 1000000
FUZZ_TARGETS ?= $(patsubst fuzz/%_fuzz.cpp,%,$(wildcard fuzz/*_fuzz.cpp))

# Warnings are errors in CI (CI=true); at a desk they are shown and the build goes on.
WERROR ?= $(if $(filter true 1 yes,$(CI)),ON,OFF)

.PHONY: deps build run test check-format test-release build-sanitized test-sanitized fuzz bench clean

deps:
	bash scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DORVANE_WERROR=$(WERROR)
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/orvane $(FILE)

# What CI runs: the layout check, the Release suite, then the whole suite again built with
# the sanitizers.
test: check-format test-release test-sanitized

check-format: deps
	bash scripts/check-format

test-release: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

build-sanitized: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	  -DORVANE_SANITIZE=ON -DORVANE_BUILD_BENCH=OFF -DORVANE_WERROR=$(WERROR)
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)

test-sanitized: build-sanitized
	cd $(SANITIZE_BUILD) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	$(SANITIZER_ENV) bash scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_RUNS) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD)
