#!/usr/bin/env bash
# Sets up a fresh machine, builds everything with warnings as errors and runs every test.
# QX_SANITIZE=1 builds and runs the tests under AddressSanitizer and UBSan instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build
opts=(-DQX_WERROR=ON -DCMAKE_BUILD_TYPE=)
if [ "${QX_SANITIZE:-0}" = 1 ]; then
  build=build-sanitize
  opts=(-DQX_WERROR=ON -DQX_SANITIZE=ON -DCMAKE_BUILD_TYPE=)
fi
cmake -S . -B "$build" -G Ninja "${opts[@]}"
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
