#!/usr/bin/env bash
# Sets up a fresh machine, builds everything with warnings as errors and runs every test.
# QX_SANITIZE=1 builds and runs the tests under AddressSanitizer and UBSan instead (clang 16, in
# build-sanitize/, the build the fuzz harnesses share: scripts/configure-sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${QX_SANITIZE:-0}" = 1 ]; then
  build=build-sanitize
  scripts/configure-sanitize.sh "$build"
else
  build=build
  scripts/install-deps.sh
  cmake -S . -B "$build" -G Ninja -DQX_WERROR=ON -DCMAKE_BUILD_TYPE=
fi
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
