# Edge Gunner: one entry point for set-up, build, run and test.
# `make` installs missing Debian packages, configures CMake and builds.

BUILD ?= build
JOBS  ?= $(shell nproc)
PACKAGES := cmake ninja-build g++ clang clang-format libclang-rt-14-dev pkg-config \
  libsdl2-dev libepoxy-dev libbullet-dev libglm-dev libsqlite3-dev libstb-dev \
  fonts-dejavu-core fonts-wqy-microhei nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev \
  libgl1-mesa-dri libegl-mesa0 libegl1 desktop-file-utils appstream chromium
# The browser build's toolchain, and what fetches and prepares the sources
# of its libraries (`make web` installs these).
WEB_PACKAGES := emscripten dpkg-dev tcl
WEB_BUILD ?= build-web
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080
# Emscripten's tools want Debian's node modules, whichever node runs them.
EMENV := NODE_PATH=/usr/share/nodejs
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
RUN_ARGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps configure build run test bench fuzz format sanitize soak install clean \
  web-deps web web-game web-test-deps web-if-ready serve-web test-web sweep

all: build

# Installs whichever of $(1) are missing.
define install_missing
	@missing=$$(for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:" $$missing; \
	  $(SUDO) apt-get update -q && $(SUDO) DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEG_WERROR=ON -DEG_ASSERTS=ON

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the game: tests, benchmarks and tools are left for `make test`.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target edgegunner
	$(BUILD)/edgegunner $(RUN_ARGS)

# The browser tests run in `make test` when the web build can be made
# without fetching anything: emscripten installed and the libraries' cache
# built (by `make web`, once). Otherwise they are skipped, saying why.
# They mostly wait on the page's real-time play, so ctest runs one test more
# than JOBS at a time: every core stays busy meanwhile.
test: build web-if-ready
	cd $(BUILD) && ctest --output-on-failure -j $$(( $(JOBS) + 1 )) --timeout 600

# ---- the browser build
web-deps: deps
	$(call install_missing,$(WEB_PACKAGES))

# Builds the libraries once into the cache (outside the clone), then the game.
web: web-deps
	@deps=$$($(EMENV) JOBS=$(JOBS) web/deps.sh build) && $(MAKE) --no-print-directory web-game WEB_DEPS="$$deps"

web-game:
	@mkdir -p $(WEB_BUILD) && $(EMENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DEG_WEB_DEPS="$(WEB_DEPS)" >$(WEB_BUILD)/configure.log 2>&1 || { cat $(WEB_BUILD)/configure.log; exit 1; }
	$(EMENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# What the browser tests drive: puppeteer-core from npm (no browser download).
web-test-deps:
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error

# Builds the web game for the tests, or leaves the reason it did not in
# $(WEB_BUILD)/SKIPPED for the test to print.
web-if-ready:
	@mkdir -p $(WEB_BUILD); rm -f $(WEB_BUILD)/SKIPPED; \
	if ! command -v emcmake >/dev/null; then \
	  why="emscripten is not installed (make web installs it and builds the cache)"; \
	elif ! deps=$$(web/deps.sh dir 2>/dev/null) || [ ! -f "$$deps/VERSIONS" ]; then \
	  why="the web libraries' cache is cold (make web builds it once, about a minute on 8 cores)"; \
	elif [ ! -d tests/web/node_modules/puppeteer-core ] && ! $(MAKE) --no-print-directory web-test-deps; then \
	  why="puppeteer-core could not be installed from npm"; \
	else $(MAKE) --no-print-directory web-game WEB_DEPS="$$deps" || exit 1; fi; \
	if [ -n "$$why" ]; then echo "Browser tests skipped: $$why" | tee $(WEB_BUILD)/SKIPPED; fi

serve-web: web
	node web/serve.mjs $(WEB_BUILD) $(WEB_PORT) $(WEB_HOST)

# Only the browser tests.
test-web: web web-test-deps build
	tests/web/run.sh $(abspath $(WEB_BUILD)) $(abspath $(BUILD))/edgegunner

bench: build
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b; done

# New inputs go to the first directory; the shipped levels are seeds only.
fuzz: build
	$(BUILD)/fuzz_records -max_total_time=300 $(BUILD)/fuzz_records_corpus assets/ShooterSnippets assets/LevelScripts
	$(BUILD)/fuzz_settings -max_total_time=120 $(BUILD)/fuzz_settings_corpus
	$(BUILD)/fuzz_run_file -max_total_time=300 $(BUILD)/fuzz_run_file_corpus

# AddressSanitizer + UndefinedBehaviorSanitizer build in its own directory:
# the whole suite and three bot levels, failing on any report.
SANITIZE_BUILD ?= build-sanitize
sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEG_WERROR=ON -DEG_ASSERTS=ON -DEG_SANITIZE=ON
	ASAN_OPTIONS=detect_leaks=0 cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	tools/sanitize/run.sh $(SANITIZE_BUILD) $(JOBS)

# 200 levels in one process; resident memory every ten levels must not grow
# by 8 MB or more from level 10 to level 200.
SOAK_LEVELS ?= 200
soak: build
	tools/soak.sh $(BUILD)/edgegunner $(SOAK_LEVELS)

# The bot over levels 1-60 with seeds 1-SEEDS, one attempt each: a count
# of completed runs to compare two builds of the game by.
SEEDS ?= 10
sweep: build
	tools/bot_sweep.sh $(BUILD)/edgegunner 1 60 $(SEEDS) $(JOBS)

# Formats every C++ file as .clang-format has it (what make test checks).
format:
	tools/check_format.sh --fix

# The game, assets, desktop entry, icon and metadata under DESTDIR/PREFIX.
install: configure
	cmake --build $(BUILD) -j $(JOBS) --target edgegunner edgegunner-tools
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD) $(WEB_BUILD)
