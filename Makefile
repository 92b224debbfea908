# The two commands of the README: `make play` and `make test`. Both install what is missing,
# configure and build first; warnings in our own code are errors here (a plain cmake build leaves
# them warnings, for packagers whose newer compilers may warn falsely).
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIKO_WERROR=ON
PREFIX ?= /usr/local

.PHONY: play test screens deps configure build bench install clean sanitize fuzz web play-web

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

play: build
	./scripts/play $(BUILD) $(ARGS)

test: build web
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -LE 'screens|unfinished'

# The pictures nobody's test compares, for a person to look at: the editor, the decals, the
# colours and the start menu on the phone and tablet screens, in $(BUILD)/test-screenshots.
screens: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -L screens

# The game for web browsers, with threads (mt) and without (st); the C libraries are built from
# Debian's source packages once, into $(WEB_BUILD)/deps. `make play-web` serves it on this
# machine and prints the address (WEB_VARIANT=st serves the build without threads).
WEB_BUILD ?= build-web
WEB_VARIANT ?= mt
WEB_PORT ?= 8080
web: build
	JOBS=$(JOBS) ./scripts/build-web $(BUILD) $(WEB_BUILD)

play-web: web
	./scripts/serve-web $(WEB_BUILD)/$(WEB_VARIANT) $(WEB_PORT)

# The program, its assets, a desktop entry and an icon under $(PREFIX).
install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

bench: build
	./scripts/bench $(BUILD)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, in its own build folder.
SANITIZE_BUILD ?= build-sanitize
sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIKO_SANITIZE=ON \
	  -DTIKO_BUILD_BENCH=OFF
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitize-leaks.supp \
	  cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	./scripts/sanitize $(SANITIZE_BUILD)

# The libFuzzer targets (clang), each run FUZZ_SECONDS over a corpus seeded from the baked
# assets. A longer run of one target: make fuzz FUZZ_SECONDS=3600 FUZZ_TARGETS=fuzz_image;
# FUZZ_ARGS passes libFuzzer flags (FUZZ_SECONDS=0 FUZZ_ARGS=-runs=10000000).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
FUZZ_TARGETS ?=
FUZZ_ARGS ?=
fuzz: build
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTIKO_FUZZ=ON -DTIKO_BUILD_TESTS=OFF -DTIKO_BUILD_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz
	FUZZ_ARGS="$(FUZZ_ARGS)" ./scripts/fuzz $(FUZZ_BUILD) $(BUILD)/assets $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)/st $(WEB_BUILD)/mt
