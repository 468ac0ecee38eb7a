#!/usr/bin/env bash
# Builds everything in Release and starts the program (build/release/app/
# ferrolux); a build without the program lists what was built.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)"

if [ -x "$build/app/ferrolux" ]; then
  exec "$build/app/ferrolux" "$@"
fi
echo "The program is not part of the build yet. Built:"
find "$build" -maxdepth 4 -type f \( -name '*.so' -o -name '*.a' -o -perm -u+x \) \
  -not -path '*/CMakeFiles/*' -not -name '*.sh' | sort | sed "s|^$build/|  |"
