#!/usr/bin/env bash
# Configures the sanitizer build in BUILD_DIR: clang 16, every object instrumented for
# AddressSanitizer, UBSan and libFuzzer's coverage, warnings as errors; the tests link as usual,
# the fuzz harnesses with libFuzzer's main. `QX_SANITIZE=1 scripts/test.sh` and fuzz/run.sh both
# use it, so CI compiles the tree once for the two.
#
#   scripts/configure-sanitize.sh BUILD_DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: scripts/configure-sanitize.sh BUILD_DIR" >&2; exit 2; }
cd "$(dirname "$0")/.."
scripts/install-deps.sh clang
cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE= -DQX_WERROR=ON -DQX_SANITIZE=ON -DQX_FUZZ=ON \
      -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
      -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld
