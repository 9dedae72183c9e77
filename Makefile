# The two commands: `make run` and `make test`. Both install what is missing
# first (scripts/setup.sh), then build the page and the host.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: setup page host build run test test-host test-unit test-e2e lint bench clean

setup:
	@scripts/setup.sh

page: setup
	@npm run --silent build

host: page
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

build: host

# Without a display (a headless machine) the window opens on a virtual one.
run: build
	@if [ -z "$${DISPLAY}$${WAYLAND_DISPLAY}" ] && command -v xvfb-run >/dev/null; then \
	  echo "run: no display found; the window opens on a virtual X display (Ctrl+C quits)"; \
	  exec xvfb-run -a -s "-screen 0 1600x1000x24" $(BUILD_DIR)/host/brenvale; \
	fi; exec $(BUILD_DIR)/host/brenvale

test: build
	@scripts/test.sh

lint: setup
	@npx eslint . && npx prettier --check .

bench: build
	@scripts/bench.sh

clean:
	rm -rf $(BUILD_DIR) dist
