#!/usr/bin/env bash
# Runs test suites by name, every one of them when none is named:
#   host  host unit tests and desktop tests under Xvfb (CTest)
#   unit  page unit and data tests against the real host services (Vitest)
#   e2e   the browser suite (Chromium) and the desktop suite (WebKitWebDriver)
#   lint  eslint, prettier and clang-format checks
# A failing suite does not stop the others; the status says whether all passed.
set -uo pipefail
cd "$(dirname "$0")/.."
export BRENVALE_BUILD_DIR=${BUILD_DIR:-build}
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory

failed=()
step() {
  local name=$1
  shift
  local started=$SECONDS
  echo "== $name"
  if "$@"; then
    echo "== $name: passed ($((SECONDS - started)) s)"
  else
    echo "== $name: FAILED ($((SECONDS - started)) s)"
    failed+=("$name")
  fi
}

# Every C++ file of the host, as .clang-format lays it out.
cpp_format() {
  find host \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run -Werror
}

suites=("$@")
((${#suites[@]})) || suites=(host unit e2e lint)
for suite in "${suites[@]}"; do
  case $suite in
    host) step "host (ctest)" ctest --test-dir "$BRENVALE_BUILD_DIR" --output-on-failure --no-tests=error -j 2 ;;
    unit) step "page (vitest unit)" npx vitest run --project unit ;;
    e2e) step "end-to-end (vitest e2e)" npx vitest run --project e2e ;;
    lint)
      step "lint (eslint)" npx eslint .
      step "format (prettier)" npx prettier --check --log-level warn .
      step "format (clang-format)" cpp_format
      ;;
    *)
      echo "test: no suite named $suite (host, unit, e2e, lint)" >&2
      exit 2
      ;;
  esac
done

if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all test suites passed"
