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

run: build
	@$(BUILD_DIR)/host/brenvale

test: build
	@scripts/test.sh

lint: setup
	@npx eslint . && npx prettier --check .

bench: build
	@scripts/bench.sh

clean:
	rm -rf $(BUILD_DIR) dist
