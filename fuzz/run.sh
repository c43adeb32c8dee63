#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang 16 from Debian and runs them.
#
#   fuzz/run.sh build                 install clang, build every harness, write the seed corpora
#   fuzz/run.sh quick                 build, then run each harness once over its corpus (CI)
#   fuzz/run.sh campaign SECONDS [HARNESS...]
#                                     build, then fuzz each harness (all when none is named) for
#                                     SECONDS, QX_FUZZ_JOBS at a time (default 3)
#   fuzz/run.sh keep [HARNESS...]     minimise each harness's grown corpus into fuzz/corpus/<harness>/
#
# The harnesses live in the sanitizer build, build-sanitize/ (QX_FUZZ_BUILD overrides), which
# `QX_SANITIZE=1 scripts/test.sh` configures the same way (scripts/configure-sanitize.sh), so
# after it the harnesses are already built. Corpora grow in build-sanitize/corpus/<harness>/,
# findings land in build-sanitize/findings/<harness>/ with the log of each run beside them. The
# minimised corpora of earlier campaigns (fuzz/corpus/<harness>/) and the inputs of fixed
# findings (fuzz/regressions/<harness>/) join the corpus of their harness, so a quick run
# replays what the campaigns reached. A text format's harness fuzzes with its dictionary,
# fuzz/dict/<harness>.dict.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${QX_FUZZ_BUILD:-$ROOT/build-sanitize}
JOBS=${QX_FUZZ_JOBS:-3}
MODE=${1:-}

build() {
  scripts/configure-sanitize.sh "$BUILD" >/dev/null
  cmake --build "$BUILD" --target fuzzers -j "${QX_FUZZ_BUILD_JOBS:-4}"
  seeds
}

# Seeds: the writers' files, the text inputs of the source tree, and the kept regressions.
seeds() {
  local corpus=$BUILD/corpus
  mkdir -p "$corpus"
  "$BUILD/fuzz/make_seeds" "$corpus"
  mkdir -p "$corpus/resources" "$corpus/keyscript" "$corpus/scenario"
  for f in resources/*/strings_9.txt resources/*/dialogs.txt; do
    cp "$f" "$corpus/resources/$(echo "$f" | tr / _)"
  done
  for f in tests/scripts/*.txt; do
    [ -e "$f" ] && cp "$f" "$corpus/keyscript/"
  done
  for f in platform/acq/scenarios/*.txt; do
    [ -e "$f" ] && cp "$f" "$corpus/scenario/"
  done
  mkdir -p "$corpus/example_job"
  cp kalvenor/example/ExampleJob.txt "$corpus/example_job/"
  for kept in fuzz/corpus fuzz/regressions; do
    [ -d "$kept" ] || continue
    for d in "$kept"/*/; do
      mkdir -p "$corpus/$(basename "$d")"
      cp "$d"* "$corpus/$(basename "$d")/" 2>/dev/null || true
    done
  done
}

harnesses() {
  for f in "$BUILD"/fuzz/fuzz_*; do
    [ -x "$f" ] && basename "$f" | sed 's/^fuzz_//'
  done
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Every input of a harness's corpus once, no fuzzing.
quick() {
  local failed=0
  for h in $(harnesses); do
    local inputs=("$BUILD/corpus/$h"/*)
    if [ ! -e "${inputs[0]}" ]; then
      echo "fuzz $h: no corpus"
      failed=1
      continue
    fi
    if "$BUILD/fuzz/fuzz_$h" -rss_limit_mb=2048 -timeout=25 "${inputs[@]}" >"$BUILD/quick_$h.log" 2>&1; then
      echo "fuzz $h: ${#inputs[@]} inputs pass"
    else
      echo "fuzz $h: FAILED (log: $BUILD/quick_$h.log)"
      tail -n 30 "$BUILD/quick_$h.log"
      failed=1
    fi
  done
  return $failed
}

# One harness for a time; its corpus grows, a finding stops it.
campaign_one() {
  local h=$1 seconds=$2
  local findings=$BUILD/findings/$h
  mkdir -p "$findings" "$BUILD/corpus/$h"
  local start=$SECONDS rc=0 dict=()
  [ -f "fuzz/dict/$h.dict" ] && dict=(-dict="fuzz/dict/$h.dict")
  "$BUILD/fuzz/fuzz_$h" "$BUILD/corpus/$h" "${dict[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$findings/" -print_final_stats=1 >"$findings/run.log" 2>&1 || rc=$?
  local ran=$((SECONDS - start))
  if [ $rc -eq 0 ]; then
    echo "fuzz $h: ran ${ran} s, no finding"
  else
    echo "fuzz $h: FINDING after ${ran} s (log: $findings/run.log)"
  fi
  return $rc
}

campaign() {
  local seconds=$1
  shift
  local list=("$@")
  [ ${#list[@]} -eq 0 ] && mapfile -t list < <(harnesses)
  local failed=0
  for h in "${list[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do
      wait -n || failed=1
    done
    campaign_one "$h" "$seconds" &
  done
  while [ "$(jobs -rp | wc -l)" -gt 0 ]; do
    wait -n || failed=1
  done
  return $failed
}

# The grown corpus of each harness, minimised (-merge=1) into a fresh fuzz/corpus/<harness>/: the
# fewest inputs that reach every edge the campaigns reached (hit counts left out, which keeps
# the kept corpora, and their replay in CI, small).
keep() {
  local list=("$@")
  [ ${#list[@]} -eq 0 ] && mapfile -t list < <(harnesses)
  for h in "${list[@]}"; do
    local kept=fuzz/corpus/$h
    rm -rf "$kept.new"
    mkdir -p "$kept.new"
    "$BUILD/fuzz/fuzz_$h" -merge=1 -use_counters=0 -rss_limit_mb=2048 -timeout=25 "$kept.new" "$BUILD/corpus/$h" \
        >"$BUILD/keep_$h.log" 2>&1 || { echo "fuzz $h: merge failed (log: $BUILD/keep_$h.log)"; rm -rf "$kept.new"; return 1; }
    rm -rf "$kept"
    mv "$kept.new" "$kept"
    echo "fuzz $h: kept $(find "$kept" -type f | wc -l) inputs, $(du -sb "$kept" | cut -f1) bytes"
  done
}

case "$MODE" in
  build) build ;;
  quick) build && quick ;;
  campaign)
    [ $# -ge 2 ] || { echo "usage: fuzz/run.sh campaign SECONDS [HARNESS...]" >&2; exit 2; }
    secs=$2
    shift 2
    build
    campaign "$secs" "$@"
    ;;
  keep) shift; keep "$@" ;;
  *) echo "usage: fuzz/run.sh build | quick | campaign SECONDS [HARNESS...] | keep [HARNESS...]" >&2; exit 2 ;;
esac
