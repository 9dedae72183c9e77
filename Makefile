# The two commands: `make run` and `make test`. Both install what is missing
# first (scripts/setup.sh), then build the page and the host.
#
# The dev host, the test build of the app and the test programs are built only
# for the targets that test or measure (BRENVALE_TESTS=ON); `make run` needs
# neither GoogleTest nor the HTTP library. The build directory remembers the
# choice, so a later `make build` keeps building them.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: setup page host build run dev test test-host test-unit test-e2e lint bench clean

# Targets that test, check or measure; their prerequisites see TESTS=ON (the
# checks need only the test packages, clang-format among them).
test test-host test-unit test-e2e lint bench dev: TESTS := ON

setup:
	@scripts/setup.sh $(if $(TESTS),--tests)

page: setup
	@npm run --silent build

host: page
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  $(if $(TESTS),-DBRENVALE_TESTS=ON) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

build: host

# Without a display (a headless machine) the window opens on a virtual one.
run: build
	@if [ -z "$${DISPLAY}$${WAYLAND_DISPLAY}" ] && command -v xvfb-run >/dev/null; then \
	  echo "run: no display found; the window opens on a virtual X display (Ctrl+C quits)"; \
	  exec xvfb-run -a -s "-screen 0 1600x1000x24" $(BUILD_DIR)/host/brenvale; \
	fi; exec $(BUILD_DIR)/host/brenvale

# The page from Vite's dev server (reloads on save) with a dev host behind it.
dev: build
	@npm run --silent dev

# Every suite; the others run one of them.
test: build
	@scripts/test.sh

test-host: build
	@scripts/test.sh host

test-unit: build
	@scripts/test.sh unit

test-e2e: build
	@scripts/test.sh e2e

lint: setup
	@scripts/test.sh lint

bench: build
	@scripts/bench.sh

clean:
	rm -rf $(BUILD_DIR) dist
