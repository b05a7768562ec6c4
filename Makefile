# Edge Gunner: one entry point for set-up, build, run and test.
# `make` installs missing Debian packages, configures CMake and builds.

BUILD ?= build
JOBS  ?= $(shell nproc)
PACKAGES := cmake ninja-build g++ clang clang-format libclang-rt-14-dev pkg-config \
  libsdl2-dev libepoxy-dev libbullet-dev libglm-dev libsqlite3-dev libstb-dev \
  fonts-dejavu-core fonts-wqy-microhei nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev \
  libgl1-mesa-dri libegl-mesa0 libegl1 desktop-file-utils appstream
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
RUN_ARGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps configure build run test bench fuzz format install clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:" $$missing; \
	  $(SUDO) apt-get update -q && $(SUDO) DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEG_WERROR=ON -DEG_ASSERTS=ON

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the game: tests, benchmarks and tools are left for `make test`.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target edgegunner
	$(BUILD)/edgegunner $(RUN_ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b; done

fuzz: build
	$(BUILD)/fuzz_records -max_total_time=300 $(BUILD)/fuzz_corpus

# Formats the lines changed since .clang-format came in (what make test checks).
format:
	tools/check_format.sh --fix

# The game, assets, desktop entry, icon and metadata under DESTDIR/PREFIX.
install: configure
	cmake --build $(BUILD) -j $(JOBS) --target edgegunner edgegunner-tools
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD)
