# What a job's program run left behind, in a few lines: the pages shot, the files written and
# where they are. Sourced by the jobs in scripts/jobs/. The lines also go to $QX_SUMMARY when
# set, where scripts/main-job.sh gathers them for its end.

# summarise_run TITLE FOLDER DATA-PATTERN...: the run's output folder and the globs (inside it)
# of the data files the job copied there.
summarise_run() {
  local title=$1 folder=$2
  shift 2
  local shown=${folder#"$PWD/"}
  local shots=() trees=() data=() f
  shopt -s nullglob
  for f in "$folder"/*.png; do shots+=("$(basename "$f" .png)"); done
  for f in "$folder"/*.txt; do trees+=("$f"); done
  for pattern in "$@"; do
    for f in "$folder"/$pattern; do data+=("$(basename "$f")"); done
  done
  shopt -u nullglob
  local names
  names=$(printf '%s, ' "${shots[@]}")
  {
    echo "$title: succeeded, everything in $shown/"
    echo "  ${#shots[@]} pages shot (PNG): ${names%, }"
    if [ ${#data[@]} -gt 0 ]; then
      echo "  data files written (${#data[@]}):"
      printf '    %s\n' "${data[@]}"
    fi
    echo "  ${#trees[@]} window-tree dumps (TXT); the instrument's folders in $shown/DeviceRoot/"
  } | tee -a "${QX_SUMMARY:-/dev/null}"
}
