#!/usr/bin/env bash
# Builds the release build and runs the host (arguments are passed on).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=$("$root/tools/setup.sh" release)
exec "$dir/host/kzprint-host" "$@"
