#!/usr/bin/env bash
# Builds the benchmarks optimised in their own folder and runs every one of them (or those
# named: bench/run.sh bench_klv_job). Extra Google Benchmark options go in BENCH_ARGS.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD=build-bench
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_TESTS=OFF >/dev/null
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in bench/bench_*.cpp; do names+=("$(basename "${f%.cpp}")"); done
fi
if ! cmake --build "$BUILD" -j"${BENCH_JOBS:-4}" --target "${names[@]}" >"$BUILD/build.log" 2>&1; then
  cat "$BUILD/build.log" >&2
  exit 1
fi
# One core, as the targets are stated.
pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)
for n in "${names[@]}"; do
  echo "== $n"
  "${pin[@]}" "$BUILD/bench/$n" ${BENCH_ARGS:-}
done
