#!/usr/bin/env bash
# frftool headless on the bundled default scenario with the bundled key script: start, preview,
# five hits, save (one FRF file per response channel), review the saved file. Writes the FRF
# files, a screenshot of each page and the window-tree dumps to $QX_OUT/frftool/. Run by
# scripts/main-job.sh (QX_BUILD: the optimised build folder).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
source "$root/scripts/lib/job-summary.sh"
build="${QX_BUILD:-$root/build-release}"
out="${QX_OUT:-$root/out}/frftool"
program="$build/frftool/frftool"
if [ ! -x "$program" ]; then
  echo "frftool is not built at $program" >&2
  exit 1
fi
rm -rf "$out"
mkdir -p "$out"
device="$out/DeviceRoot"
"$program" --device-root "$device" --out "$out" --screen-mode 2 \
  --script "$root/frftool/scripts/frftool_main_job.txt"
# The measurement files saved, beside the screenshots.
find "$device" -path '*/FRF/*' -not -path '*/System/*' -iname '*.csv' -exec cp {} "$out/" \;
summarise_run "frftool" "$out" '*.csv'

