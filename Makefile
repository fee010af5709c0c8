# The two commands an operator or developer needs first: `make demo` and `make test`.
PRESET ?= default
BUILD_DIR := build/$(PRESET)

.PHONY: all deps configure build test test-asan test-windows windows package test-package fuzz-build fuzz fuzz-ci demo bench clean

all: build

deps:
	tools/install-deps

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

test: build
	ctest --preset $(PRESET)

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer; any report fails.
test-asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

# The parts free of Qt, cross-built with MinGW-w64 and tested under Wine in new prefixes; the
# serial test talks to the gauge simulator of the native build.
GAUGE_SIM := $(CURDIR)/build/default/tools/gauge-sim/ork-gauge-sim
test-windows: deps
	cmake --preset default
	cmake --build --preset default --target ork-gauge-sim
	cmake --preset windows -DORK_GAUGE_SIM=$(GAUGE_SIM)
	cmake --build --preset windows
	rm -rf build/windows/wineprefix*
	ctest --preset windows
	tests/win32/release_under_wine.sh build/windows

# The Windows release files: dist/ork-VERSION-windows-x64.zip and .msi.
windows: deps
	cmake --preset windows
	cmake --build --preset windows
	tools/windows-release build/windows dist

# The Debian package from a plain build (no tests, as a packager builds): dist/ork_VERSION_amd64.deb.
VERSION := $(shell grep -m1 -oE "^project.ork VERSION [0-9.]+" CMakeLists.txt | cut -d" " -f3)
package: deps
	cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build build/package
	cd build/package && cpack
test-package: package
	tests/packaging/check_package.sh build/package dist/ork_$(VERSION)_amd64.deb $(VERSION)

fuzz-build: deps
	cmake --preset fuzz
	cmake --build --preset fuzz

# The fuzzers at length (FUZZ_SECONDS each), and briefly as CI runs them.
FUZZ_SECONDS ?= 600
fuzz: fuzz-build
	tools/run-fuzzers $(FUZZ_SECONDS)

fuzz-ci: fuzz-build
	tools/run-fuzzers 30

# The window on the demo gauge where there is a display; otherwise the demo read-out as text.
# Installs and builds only the programs (no tests, no Windows tools): a plain build of its own.
DEMO_DIR := build/demo
demo:
	tools/install-deps --demo
	cmake -S . -B $(DEMO_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(DEMO_DIR) --target ork ork-cli
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  echo "Opening the window on the demo gauge: press \"Чтение данных\" or Ctrl+W."; \
	  $(DEMO_DIR)/app/ork --demo; \
	else \
	  $(DEMO_DIR)/cli/ork-cli read --all --demo; \
	  echo; \
	  echo "No display here, so this was the demo read-out as text. To open the window:"; \
	  echo "  $(DEMO_DIR)/app/ork --demo     (on a desktop)"; \
	  echo "  xvfb-run $(DEMO_DIR)/app/ork --demo   (without one)"; \
	fi

bench: build
	tools/bench-table $(BUILD_DIR)/bench

clean:
	rm -rf build
