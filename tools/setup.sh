#!/usr/bin/env bash
# One entry point for every set-up step: installs the Debian packages the
# build needs when they are missing, configures and builds.
#   tools/setup.sh release   -> build/release (the host and the plug-in)
#   tools/setup.sh test      -> build/test    (AddressSanitizer + UBSan, with tests)
# Quick when nothing changed: packages are checked with dpkg, configure runs
# once, and the build is incremental. Progress goes to standard error (a
# first build takes minutes); standard output is only the build folder.
set -euo pipefail

kind=${1:-release}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
  cmake ninja-build g++ pkg-config
  libcups2-dev zlib1g-dev libxml2-dev libplist-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
)
# Real printers' PPD files, read by the PPD agreement test; python3 runs the
# layer check; the printing tests start their own cupsd and add a queue with
# lpadmin. The browser tests drive Debian's chromium with Node.js (the
# machine's own Node.js, when it has one).
if [[ $kind == test ]]; then
  packages+=(hp-ppd python3 cups-daemon cups-client chromium)
  command -v npm >/dev/null || packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}" >&2
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}" 2>&1 |
    awk '/^(Get:[0-9]|Unpacking |Setting up )/ { print "setup: " $0; fflush() }' >&2
fi

# The browser tests' one package (playwright-core, which downloads no browser),
# as package-lock.json pins it.
if [[ $kind == test && ! -d $root/tests/browser/node_modules ]]; then
  echo "setup: installing the browser tests' packages (npm ci in tests/browser)" >&2
  (cd "$root/tests/browser" && npm ci --no-audit --no-fund --loglevel=http 2>&1) |
    while IFS= read -r line; do echo "setup: npm: $line" >&2; done
  [[ -d $root/tests/browser/node_modules ]] || { echo "setup: npm ci failed in tests/browser" >&2; exit 1; }
fi

# ninja's "[done/total]" lines as a percentage on standard error: one line
# rewritten on a terminal, a line per tenth otherwise; every line goes to the log.
# An up-to-date tree still runs a few copy steps on every call; those stay
# quiet, so that tools/run-host.sh shows only the host's own messages.
show_progress() {
  local line shown=-1 drawn=0 percent
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
    ((BASH_REMATCH[2] > 20)) || continue
    percent=$((BASH_REMATCH[1] * 100 / BASH_REMATCH[2]))
    if [[ -t 2 ]]; then
      printf '\rsetup: building %s %3d%% (%s/%s)' "$kind" "$percent" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >&2
      drawn=1
    elif ((percent / 10 != shown)); then
      shown=$((percent / 10))
      echo "setup: building $kind $percent%" >&2
    fi
  done
  if ((drawn)); then echo >&2; fi
}

case "$kind" in
  release) dir="$root/build/release"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZ_SANITIZE=OFF -DKZ_BUILD_TESTS=OFF) ;;
  test) dir="$root/build/test"; flags=(-DCMAKE_BUILD_TYPE=Debug -DKZ_SANITIZE=ON -DKZ_BUILD_TESTS=ON) ;;
  bench) dir="$root/build/bench"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZ_SANITIZE=OFF -DKZ_BUILD_TESTS=OFF -DKZ_BUILD_BENCH=ON) ;;
  fuzz) dir="$root/build/fuzz"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKZ_BUILD_TESTS=OFF -DKZ_BUILD_FUZZ=ON) ;;
  *) echo "usage: tools/setup.sh [release|test|bench|fuzz]" >&2; exit 2 ;;
esac

mkdir -p "$dir"
log="$dir/setup.log"
if [[ ! -f "$dir/build.ninja" ]]; then
  echo "setup: configuring $dir" >&2
  if ! cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
fi
# The build's whole output stays in the log; it is shown when something fails.
: >"$log"
if ! cmake --build "$dir" -- -j"$(nproc)" 2>&1 | show_progress; then
  cat "$log" >&2
  exit 1
fi
echo "$dir"
