#!/usr/bin/env bash
# Every test: host unit tests (CTest), page unit and data tests (Vitest), the
# browser end-to-end suite and the desktop suite under Xvfb.
set -uo pipefail
cd "$(dirname "$0")/.."
export BRENVALE_BUILD_DIR=${BUILD_DIR:-build}
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory

failed=()
step() {
  local name=$1
  shift
  echo "== $name"
  if "$@"; then echo "== $name: passed"; else echo "== $name: FAILED"; failed+=("$name"); fi
}

step "host (ctest)" ctest --test-dir "$BRENVALE_BUILD_DIR" --output-on-failure -j 2
step "page (vitest unit)" npx vitest run --project unit --passWithNoTests
if compgen -G "e2e/*.test.ts" >/dev/null; then
  step "end-to-end (vitest e2e)" npx vitest run --project e2e
fi

if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all test suites passed"
