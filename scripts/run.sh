#!/usr/bin/env bash
# Builds the program in Release, without the test programs, and starts it
# (build/release/app/ferrolux) with the arguments given.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

build=build/release
# The tests are built and run by scripts/test.sh in its own configuration.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFERRO_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
exec "$build/app/ferrolux" "$@"
