#!/usr/bin/env bash
# Builds the benchmarks optimised in their own folder and runs every one of them.
# Extra arguments go to each benchmark (e.g. --benchmark_filter=Chain).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QX_BENCH_BUILD:-$root/build-bench}"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_TESTS=OFF
cmake --build "$build" -j"${QX_JOBS:-4}" --target bench/all
for exe in "$build"/bench/bench_*; do
  [ -x "$exe" ] || continue
  echo "== $(basename "$exe")"
  "$exe" "$@"
done
