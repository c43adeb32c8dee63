#!/usr/bin/env bash
# The main job: on a fresh Debian 12 machine installs what the build needs, builds the programs
# optimised in their own folder, then runs every program job (scripts/jobs/*.sh). Each job
# writes its files and screenshots under out/<job>/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh
export QX_BUILD="${QX_BUILD:-$root/build-release}"
export QX_OUT="${QX_OUT:-$root/out}"
cmake -S . -B "$QX_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_TESTS=OFF -DQX_WERROR=ON
cmake --build "$QX_BUILD" -j"${QX_JOBS:-$(nproc)}"
mkdir -p "$QX_OUT"
# The jobs add their summaries here; it is shown at the end.
export QX_SUMMARY="$QX_OUT/summary.txt"
: > "$QX_SUMMARY"
status=0
for job in scripts/jobs/*.sh; do
  [ -e "$job" ] || continue
  name="$(basename "$job" .sh)"
  echo "== $name"
  if ! bash "$job"; then
    echo "$name: FAILED (its messages are above)" | tee -a "$QX_SUMMARY" >&2
    status=1
  fi
done
echo
echo "== Summary (also in ${QX_SUMMARY#"$root/"})"
cat "$QX_SUMMARY"
if [ $status -eq 0 ]; then
  echo "The main job succeeded: every program ran to the end of its script."
else
  echo "The main job FAILED: see the jobs marked FAILED above." >&2
fi
exit $status
