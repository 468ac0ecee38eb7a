#!/usr/bin/env bash
# Builds the test configuration (AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs every test through CTest. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

build=build/test
jobs=$(nproc)
# The compiler cache keys paths relative to the checkout, so every clone of the
# project on this machine shares one cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR=1
# Benchmarks are built in Release by scripts/run.sh; the test build skips them.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFERRO_SANITIZE=ON -DFERRO_BENCH=OFF
cmake --build "$build" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
