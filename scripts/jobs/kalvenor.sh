#!/usr/bin/env bash
# Kalvenor and its Rotavik edition headless on the bundled example job and machine: in each
# edition a whole job on the Pumps setup (Rotavik: job information first), operator chosen,
# every location measured after its typed running speed, the process value typed, results
# saved with their CSV export, the stored results reviewed. Writes the results files, CSV
# exports, spectra, a screenshot of every page and the window-tree dumps to
# $QX_OUT/kalvenor/<edition>/. Run by scripts/main-job.sh (QX_BUILD: the optimised build).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
source "$root/scripts/lib/job-summary.sh"
build="${QX_BUILD:-$root/build-release}"
out="${QX_OUT:-$root/out}/kalvenor"
example="$build/KalvenorExample"
for need in "$build/kalvenor/Kalvenor" "$example"; do
  if [ ! -e "$need" ]; then
    echo "Kalvenor is not built: $need is missing" >&2
    exit 1
  fi
done
rm -rf "$out"
status=0
for edition in Kalvenor Rotavik; do
  script="$root/tests/scripts/kalvenor_whole_job.txt"
  [ "$edition" = Rotavik ] && script="$root/tests/scripts/kalvenor_whole_job_rotavik.txt"
  dir="$out/$edition"
  mkdir -p "$dir"
  cp -r "$example" "$dir/DeviceRoot"
  if ! "$build/kalvenor/$edition" --device-root "$dir/DeviceRoot" --out "$dir" --screen-mode 2 \
      --scenario "$root/kalvenor/example/ExampleMachine.txt" --script "$script"; then
    echo "$edition: FAILED, the whole job did not run to its end (see above)" | tee -a "${QX_SUMMARY:-/dev/null}" >&2
    status=1
    continue
  fi
  # The saved results, their CSV exports and the spectra, beside the screenshots.
  find "$dir/DeviceRoot" -path '*/System/*' -prune -o \( -iname '*.ccr' -o -iname '*.csv' \) -exec cp {} "$dir/" \;
  summarise_run "$edition" "$dir" '*.ccr' '*.csv'
done
exit $status
