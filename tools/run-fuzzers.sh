#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while and prints how many inputs each ran.
# Usage: run-fuzzers.sh BUILD_DIR SECONDS
#   BUILD_DIR  a build of the "fuzz" preset (its targets are BUILD_DIR/bin/fuzz-*)
#   SECONDS    how long each target runs; the targets run side by side
# Environment: FUZZ_WORKERS=N runs N processes per target on a shared corpus (default 1).
# Each target starts from the seeds in fuzz/corpus/<name>/ (copied, the seeds stay as they
# are) and keeps what it finds in BUILD_DIR/fuzz-corpus/<name>/. A crashing input is saved
# in BUILD_DIR/fuzz-artifacts/<name>/ and makes the script fail.
set -euo pipefail

if [[ $# -ne 2 || ! $2 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
workers=${FUZZ_WORKERS:-1}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

shopt -s nullglob
targets=("$build"/bin/fuzz-*)
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "$0: no fuzz targets in $build/bin; build the fuzz preset first" >&2
  exit 1
fi

declare -A pids
for target in "${targets[@]}"; do
  name=${target##*/fuzz-}
  corpus=$build/fuzz-corpus/$name
  artifacts=$build/fuzz-artifacts/$name
  logs=$build/fuzz-logs/$name
  mkdir -p "$corpus" "$artifacts" "$logs"
  rm -f "$logs"/*.log
  if [[ -d $source_dir/fuzz/corpus/$name ]]; then
    cp -n "$source_dir"/fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  fi
  options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts/"
           -rss_limit_mb=2048 -timeout=10)
  if [[ -f $source_dir/fuzz/$name.dict ]]; then
    options+=(-dict="$source_dir/fuzz/$name.dict")
  fi
  for ((w = 0; w < workers; w++)); do
    "$target" "${options[@]}" "$corpus" >"$logs/$w.log" 2>&1 &
    pids["$name/$w"]=$!
  done
done

failed=0
for key in "${!pids[@]}"; do
  wait "${pids[$key]}" || { echo "fuzz-${key%/*}: worker ${key#*/} failed, see $build/fuzz-logs/$key.log" >&2; failed=1; }
done

printf '%-24s %14s %10s\n' target executions corpus
for target in "${targets[@]}"; do
  name=${target##*/fuzz-}
  total=0
  for log in "$build/fuzz-logs/$name"/*.log; do
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    total=$((total + ${runs:-0}))
  done
  files=$(find "$build/fuzz-corpus/$name" -type f | wc -l)
  printf '%-24s %14d %10d\n' "fuzz-$name" "$total" "$files"
done
exit "$failed"
