# The two commands an operator or developer needs first: `make demo` and `make test`.
PRESET ?= default
BUILD_DIR := build/$(PRESET)

.PHONY: all deps configure build test demo bench clean

all: build

deps:
	tools/install-deps

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

test: build
	ctest --preset $(PRESET)

demo: build
	$(BUILD_DIR)/cli/ork-cli read --all --demo

bench: build
	$(BUILD_DIR)/bench/ork_bench_report
	$(BUILD_DIR)/bench/ork_bench_serial

clean:
	rm -rf build
