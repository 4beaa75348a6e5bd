#!/usr/bin/env bash
# Runs every benchmark executable of a build (BUILD_DIR/bin/bench-*) in turn and prints its
# output. Exits with 1 when one of them fails or reports a bound it missed.
# Usage: tools/run-benchmarks.sh BUILD_DIR [benchmark options...]
set -uo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 BUILD_DIR [benchmark options...]" >&2
  exit 2
fi
build_dir=$1
shift

shopt -s nullglob
benches=("$build_dir"/bin/bench-*)
if [[ ${#benches[@]} -eq 0 ]]; then
  echo "run-benchmarks.sh: no bench-* executables in $build_dir/bin" >&2
  exit 1
fi

failed=()
for bench in "${benches[@]}"; do
  [[ -x "$bench" && -f "$bench" ]] || continue
  echo "=== $(basename "$bench")"
  if ! "$bench" --benchmark_color=false "$@"; then
    failed+=("$(basename "$bench")")
  fi
  echo
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "run-benchmarks.sh: failed: ${failed[*]}" >&2
  exit 1
fi
