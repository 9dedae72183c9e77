#!/usr/bin/env bash
# Installs what the build needs and is not there yet: Debian packages, then the
# page's npm packages; with --tests also what the dev host, the tests, the
# checks and the benchmarks need. Quiet and quick when nothing is missing; uses
# sudo only when not root.
#   scripts/setup.sh [--tests]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config git
  libgtk-3-dev libwebkit2gtk-4.1-dev
  libsqlite3-dev libssl-dev libsodium-dev libcurl4-openssl-dev nlohmann-json3-dev
  libbrotli-dev brotli gperf libarchive-dev
  xvfb xauth # make run on a machine without a display
  ca-certificates
  fonts-roboto # named by the page's font stack: Chromium and WebKitGTK then draw the same face
  nodejs npm
)
test_packages=(
  libcpp-httplib-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  webkit2gtk-driver dbus-daemon openbox xdotool wmctrl imagemagick
  chromium minisign openssl clang-format
)

case ${1:-} in
  "") ;;
  --tests) packages+=("${test_packages[@]}") ;;
  *)
    echo "usage: scripts/setup.sh [--tests]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Node and npm may come from outside Debian on a developer machine.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  filtered=()
  for p in "${missing[@]}"; do [[ $p == nodejs || $p == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

# npm ci only when the lock file changed since the last install.
stamp=node_modules/.brenvale-lock
if [[ ! -f $stamp ]] || ! cmp -s package-lock.json "$stamp"; then
  echo "setup: npm ci"
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json "$stamp"
fi
