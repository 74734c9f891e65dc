#!/usr/bin/env bash
# Builds and runs the whole test suite. Usage: scripts/test.sh [default|asan]
set -euo pipefail
preset="${1:-default}"
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" "$preset"
cd "$root"
ctest --preset "$preset" -j "$(nproc)"
