# The two commands of the README: `make play` and `make test`. Both install what is missing,
# configure and build first.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
PREFIX ?= /usr/local

.PHONY: play test deps configure build bench install clean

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

# The program, its assets, a desktop entry and an icon under $(PREFIX).
install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

bench: build
	./scripts/bench $(BUILD)

clean:
	rm -rf $(BUILD)
