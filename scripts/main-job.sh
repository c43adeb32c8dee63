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
status=0
for job in scripts/jobs/*.sh; do
  [ -e "$job" ] || continue
  echo "== $(basename "$job" .sh)"
  if ! bash "$job"; then
    echo "job $(basename "$job") failed" >&2
    status=1
  fi
done
exit $status
