#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build (BUILD_DIR/bin/fuzz-*), in one of three ways:
#
#   run-fuzzers.sh replay BUILD_DIR
#       every input of fuzz/corpus/NAME/ and fuzz/findings/NAME/ through its target once.
#       The same inputs give the same answer every time: this is the part of CI that must
#       never fail at random.
#   run-fuzzers.sh brief BUILD_DIR SECONDS
#       every target side by side, one process each, for SECONDS.
#   run-fuzzers.sh long BUILD_DIR SECONDS
#       FUZZ_WORKERS processes (default: one per core) shared out over the targets for
#       SECONDS in all. Work goes out in slices of FUZZ_SLICE seconds (default 300): every
#       target first gets one, then slices go to bring as many targets as the time allows
#       to FUZZ_GOAL executions (default 10^7), quickest to reach it first, and once no
#       more can reach it, evenly to every target (see choose_target).
#
# Fuzzing starts from the seeds (copied; fuzz/ stays as it is) and keeps what it finds in
# BUILD_DIR/fuzz-corpus/NAME/, so later runs go on from there. A failing input is saved in
# BUILD_DIR/fuzz-artifacts/NAME/, printed (base64 and hex), and makes the script fail; copy
# it into fuzz/findings/NAME/ with the fix so that every replay runs it from then on.
# Both fuzzing modes end with a table of executions per target.
set -euo pipefail

usage() {
  echo "usage: $0 replay BUILD_DIR | brief BUILD_DIR SECONDS | long BUILD_DIR SECONDS" >&2
  exit 2
}

[[ $# -ge 2 ]] || usage
mode=$1
case $mode in
  replay) [[ $# -eq 2 ]] || usage ;;
  brief | long) [[ $# -eq 3 && $3 =~ ^[0-9]+$ ]] || usage ;;
  *) usage ;;
esac
build=$(cd "$2" && pwd)
seconds=${3:-0}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

shopt -s nullglob
targets=("$build"/bin/fuzz-*)
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "$0: no fuzz targets in $build/bin; build the fuzz preset first" >&2
  exit 1
fi
names=()
for target in "${targets[@]}"; do
  names+=("${target##*/fuzz-}")
done

# Prints a failing input so that the log alone is enough to reproduce it.
show_input() {
  local file=$1
  echo "  input $file ($(stat -c %s "$file") bytes), base64:"
  base64 -w 76 "$file" | head -n 40 | sed 's/^/    /'
  echo "  first bytes:"
  od -A d -t x1z -v "$file" | head -n 16 | sed 's/^/    /'
}

# The longest input of each target: what its reader's logic needs, and no more, since a
# longer input costs more per execution and reaches nothing new.
max_len_of() {
  case $1 in
    # The code-page rules work on sequences of at most four bytes.
    code-page) echo 1024 ;;
    # Lines are read in pieces of 255 bytes and a file padded to the reader's block stands
    # in for a large one, so a few kilobytes hold every way a line can end.
    exercise | exercise-info) echo 4096 ;;
    # A file of some hundreds of pages: room for a column of a hundred thousand words or a
    # table of thousands of rows, where a reader that is slow in what it reads shows (a
    # quadratic sum of a key's words took a minute on 17 MB and hides below a few kilobytes).
    history-file) echo 1048576 ;;
    # Both boards, two layouts and the dead keys of the shipped keyboards.txt without its
    # comments (the seed two-layouts-and-dead-keys.txt), all the guide is asked about in
    # full; more layouts only repeat the same lines. The shipped file itself is cut to this.
    keyboards) echo 3072 ;;
    # Every kind of line a few times over, with lines cut at 254 bytes: the words, phrases
    # and counts of a real file only repeat them.
    language) echo 2048 ;;
    # An exercise of a few lines and some hundreds of keys: the typing's states repeat
    # from line to line, and the reading of long texts is the exercise target's.
    keystrokes) echo 2048 ;;
    # Several blocks of a name line and eight key strings of up to 254 bytes each.
    layouts) echo 2048 ;;
    # Every key of config.txt once, with lines cut at 255 bytes.
    settings) echo 2048 ;;
    # Dozens of datagrams of 12 bytes (and of other lengths); a large one is made from a
    # length byte alone.
    thread-messages) echo 1024 ;;
    *) echo 4096 ;;
  esac
}

# The options of every fuzzing process of target NAME.
fuzz_options() {
  local name=$1
  # The time scaling gives quick inputs more turns than slow ones (a file padded to a
  # reader's block costs hundreds of short inputs), which at equal coverage doubles the
  # executions of the slower targets.
  options=(-print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$name/"
           -rss_limit_mb=2048 -timeout=10 -entropic_scale_per_exec_time=1
           -max_len="$(max_len_of "$name")")
  if [[ -f $source_dir/fuzz/$name.dict ]]; then
    options+=(-dict="$source_dir/fuzz/$name.dict")
  fi
}

prepare() {
  local name=$1
  mkdir -p "$build/fuzz-corpus/$name" "$build/fuzz-artifacts/$name" "$build/fuzz-logs/$name"
  rm -f "$build/fuzz-logs/$name"/*.log
  local seeds=("$source_dir/fuzz/corpus/$name"/*)
  if [[ ${#seeds[@]} -gt 0 ]]; then
    cp -n "${seeds[@]}" "$build/fuzz-corpus/$name"/
  fi
}

# Executions recorded in one log: the final figure, or the last status line of a process
# that stopped on a finding.
executions_in() {
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$1" | tail -n 1)
  if [[ -z $runs ]]; then
    runs=$(sed -n 's/^#\([0-9][0-9]*\).*/\1/p' "$1" | tail -n 1)
  fi
  echo "${runs:-0}"
}

executions_of() {
  local total=0 log
  for log in "$build/fuzz-logs/$1"/*.log; do
    total=$((total + $(executions_in "$log")))
  done
  echo "$total"
}

# The artifacts of NAME saved during this run; those of earlier runs stay where they are.
new_artifacts() {
  find "$build/fuzz-artifacts/$1" -type f -newer "$run_start"
}

# What a process of NAME that failed said, and the inputs it left.
report_failure() {
  local name=$1 log=$2 artifact
  echo "fuzz-$name: a finding, see $log" >&2
  grep -m 3 -E 'invariant broken|ERROR: (Address|Undefined|Leak)Sanitizer|runtime error|ERROR: libFuzzer' "$log" |
    sed 's/^/  /' >&2 || true
  while read -r artifact; do
    show_input "$artifact" >&2
  done < <(new_artifacts "$name")
}

declare -A seconds_used=()
print_table() {
  printf '%-24s %14s %12s %10s %8s %9s\n' target executions worker-s exec/s corpus findings
  local name runs used files found
  for name in "${names[@]}"; do
    runs=$(executions_of "$name")
    used=${seconds_used[$name]:-0}
    files=$(find "$build/fuzz-corpus/$name" -type f | wc -l)
    found=$(new_artifacts "$name" | wc -l)
    printf '%-24s %14d %12d %10d %8d %9d\n' "fuzz-$name" "$runs" "$used" \
      $((used > 0 ? runs / used : 0)) "$files" "$found"
  done
}

replay() {
  local failed=0 name inputs log
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  for name in "${names[@]}"; do
    inputs=("$source_dir/fuzz/corpus/$name"/* "$source_dir/fuzz/findings/$name"/*)
    if [[ ${#inputs[@]} -eq 0 ]]; then
      echo "fuzz-$name: no seeds or findings to replay"
      continue
    fi
    log=$(mktemp)
    # Given files rather than folders, libFuzzer runs each once, names it as it goes, and
    # mutates nothing. A failing input is in the tree already: its artifact copy is not kept.
    if "$build/bin/fuzz-$name" -runs=0 -artifact_prefix="$scratch/" "${inputs[@]}" >"$log" 2>&1; then
      echo "fuzz-$name: ${#inputs[@]} inputs replayed"
    else
      failed=1
      echo "fuzz-$name: replay failed" >&2
      grep -E 'invariant broken|ERROR:|runtime error|SUMMARY' "$log" | head -n 5 | sed 's/^/  /' >&2 || true
      # The input that failed is the last one libFuzzer named before it stopped.
      local last
      last=$(sed -n 's/^Running: //p' "$log" | tail -n 1)
      [[ -n $last ]] && show_input "$last" >&2
    fi
    rm -f "$log"
  done
  return "$failed"
}

brief() {
  local name
  declare -A pids=()
  for name in "${names[@]}"; do
    prepare "$name"
    fuzz_options "$name"
    "$build/bin/fuzz-$name" "${options[@]}" -max_total_time="$seconds" \
      "$build/fuzz-corpus/$name" >"$build/fuzz-logs/$name/0.log" 2>&1 &
    pids[$name]=$!
  done
  local failed=0
  for name in "${names[@]}"; do
    if ! wait "${pids[$name]}"; then
      report_failure "$name" "$build/fuzz-logs/$name/0.log"
      failed=1
    fi
    seconds_used[$name]=$seconds
  done
  print_table
  return "$failed"
}

# The target for the next slice of `long`, given the seconds left:
#   1. one that has not run yet, so that every target's rate is known;
#   2. else, of the targets short of FUZZ_GOAL executions (counting what their running
#      slices will add): when the worker time left is enough for all of them to reach it at
#      their rates, the one that has had the least worker time, so that a slow target is
#      fuzzed from the start beside the quick ones rather than after them all (it reaches the
#      goal as surely, and a run cut short has given it its share); when it is not enough,
#      the one that needs the least worker time to reach it, when that fits: the most
#      targets reach the goal;
#   3. else the one that has had the least worker time, counting its running slices: the
#      time left is shared out evenly, rather than all of it going to the slowest target,
#      which would stay the one with the fewest executions to the end. This is also where
#      the workers that the first slices leave free go while no rate is known yet, so no
#      worker stands idle when there are more workers than targets.
# A target stopped by a finding gets no more slices.
choose_target() {
  local left=$1 name best="" best_key=""
  for name in "${names[@]}"; do
    [[ -z ${stopped[$name]:-} && ${seconds_used[$name]} -eq 0 ]] || continue
    if [[ ${running[$name]} -eq 0 ]]; then
      echo "$name"
      return
    fi
  done
  local budget=$((left * workers)) all_needed=0
  declare -A needed_of=()
  for name in "${names[@]}"; do
    [[ -z ${stopped[$name]:-} && ${seconds_used[$name]} -gt 0 ]] || continue
    local executed expected
    executed=$(executions_of "$name")
    expected=$((executed + running[$name] * last_slice[$name]))
    [[ $executed -gt 0 && $expected -lt $goal ]] || continue
    needed_of[$name]=$(((goal - expected) * seconds_used[$name] / executed))
    all_needed=$((all_needed + needed_of[$name]))
  done
  for name in "${names[@]}"; do
    [[ -n ${needed_of[$name]:-} ]] || continue
    local needed=${needed_of[$name]} key
    if [[ $all_needed -le $budget ]]; then
      key=$((seconds_used[$name] + running[$name] * slice))
    else
      [[ $needed -le $budget ]] || continue
      key=$needed
    fi
    if [[ -z $best || $key -lt $best_key ]]; then
      best=$name best_key=$key
    fi
  done
  if [[ -z $best ]]; then
    for name in "${names[@]}"; do
      [[ -z ${stopped[$name]:-} ]] || continue
      local key=$((seconds_used[$name] + running[$name] * slice))
      if [[ -z $best || $key -lt $best_key ]]; then
        best=$name best_key=$key
      fi
    done
  fi
  echo "$best"
}

long() {
  workers=${FUZZ_WORKERS:-$(nproc)}
  slice=${FUZZ_SLICE:-300}
  goal=${FUZZ_GOAL:-10000000}
  local shortest=10
  [[ $workers =~ ^[1-9][0-9]*$ && $slice =~ ^[1-9][0-9]*$ && $goal =~ ^[1-9][0-9]*$ ]] || {
    echo "$0: FUZZ_WORKERS, FUZZ_SLICE and FUZZ_GOAL must be positive numbers" >&2
    exit 2
  }
  local name
  declare -gA running=() stopped=() last_slice=()
  for name in "${names[@]}"; do
    prepare "$name"
    running[$name]=0
    last_slice[$name]=0
    seconds_used[$name]=0
  done
  declare -A pid_name=() pid_log=() pid_seconds=()
  local end=$((SECONDS + seconds)) count=0 failed=0
  echo "fuzzing ${#names[@]} targets with $workers workers for ${seconds}s, slices of ${slice}s," \
    "aiming at $goal executions each"

  while :; do
    # Hand out slices while there are free workers and time for a useful slice.
    while [[ ${#pid_name[@]} -lt $workers ]]; do
      local left=$((end - SECONDS))
      [[ $left -ge $shortest ]] || break
      local best
      best=$(choose_target "$left")
      [[ -n $best ]] || break
      local length=$((left < slice ? left : slice))
      local log="$build/fuzz-logs/$best/$count.log"
      fuzz_options "$best"
      "$build/bin/fuzz-$best" "${options[@]}" -max_total_time="$length" \
        "$build/fuzz-corpus/$best" >"$log" 2>&1 &
      pid_name[$!]=$best pid_log[$!]=$log pid_seconds[$!]=$length
      running[$best]=$((running[$best] + 1))
      count=$((count + 1))
    done
    [[ ${#pid_name[@]} -gt 0 ]] || break

    local done_pid status=0
    wait -n -p done_pid "${!pid_name[@]}" || status=$?
    name=${pid_name[$done_pid]}
    running[$name]=$((running[$name] - 1))
    seconds_used[$name]=$((seconds_used[$name] + pid_seconds[$done_pid]))
    last_slice[$name]=$(executions_in "${pid_log[$done_pid]}")
    if [[ $status -ne 0 ]]; then
      report_failure "$name" "${pid_log[$done_pid]}"
      stopped[$name]=1
      failed=1
    fi
    unset "pid_name[$done_pid]" "pid_log[$done_pid]" "pid_seconds[$done_pid]"
  done
  print_table
  return "$failed"
}

if [[ $mode != replay ]]; then
  mkdir -p "$build/fuzz-logs"
  run_start=$build/fuzz-logs/.run-start
  touch "$run_start"
fi
"$mode"
