#!/usr/bin/env bash
# Builds the optimized benchmark build and runs the benchmarks (arguments go
# to Google Benchmark, e.g. --benchmark_filter=Font).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=$("$root/tools/setup.sh" bench)
exec "$dir/bench/kz_bench" "$@"
