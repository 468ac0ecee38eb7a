#!/usr/bin/env bash
# Builds the test configuration (AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs every test through CTest. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

# Fast checks of the tree, before the build: no include runs against the layer
# order of scripts/layers.txt, docs/README.md lists every note of docs/, and
# the C++ lines added since the recorded base revision are laid out as
# clang-format says.
python3 scripts/check_layers.py
python3 scripts/check_docs.py
python3 scripts/check_format.py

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
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
log="$build/ctest-output.log"
if ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300 2>&1 | tee "$log"; then
  exit 0
fi
# LeakSanitizer's stop-the-world tracer now and then crashes at a process's exit
# after every test in it has passed ("Tracer caught signal 11"), a fault of the
# sanitizer runtime rather than of the code. Only then are the failed test
# programs run once more; any other failure stands.
if grep -q 'Tracer caught signal 11' "$log" && grep -q 'LeakSanitizer has encountered a fatal error' "$log" \
   && ! grep -qE 'ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:|\[  FAILED  \]' "$log"; then
  echo "LeakSanitizer's tracer crashed at exit: running the failed tests once more"
  ctest --test-dir "$build" --output-on-failure --rerun-failed --timeout 300
else
  exit 1
fi
