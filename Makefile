# The two commands of the README: `make play` and `make test`. Both install what is missing,
# configure and build first; warnings in our own code are errors here (a plain cmake build leaves
# them warnings, for packagers whose newer compilers may warn falsely).
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIKO_WERROR=ON

.PHONY: play test deps configure build bench clean

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

play: build
	./scripts/play $(BUILD) $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	./scripts/bench $(BUILD)

clean:
	rm -rf $(BUILD)
