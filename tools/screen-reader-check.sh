#!/usr/bin/env bash
# Runs the windowed program under a real screen reader and checks what it says: Orca, with
# speech-dispatcher speaking through espeak-ng into no sound device, on a private D-Bus
# session and a virtual X display; what Orca would have spoken is read from its debug log.
# The walk: the wizard opens on an exercise of its own, Start, a word typed, a wrong key,
# Backspace, the next word, F7, Escape onto the end sheet, and its Progress page.
# Usage: tools/screen-reader-check.sh [path/to/pellimore]   (default: build/dev/bin/pellimore)
# Exit status 0 when every check passed, 1 when one failed, 77 when Orca, speech-dispatcher,
# Xvfb or D-Bus is missing or Orca did not start (the test is then skipped, not passed).
# Needs orca, speech-dispatcher, espeak-ng, xvfb, xdotool, openbox, dbus, at-spi2-core
# (tools/install-deps.sh test).
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-$root/build/dev/bin/pellimore}")
skip() { echo "screen-reader-check: skipped: $*"; exit 77; }

if [[ "${PELLIMORE_SR_INSIDE:-}" != 1 ]]; then
  [[ -x "$exe" ]] || { echo "screen-reader-check: no program at $exe (build it first)" >&2; exit 1; }
  for tool in orca speech-dispatcher xvfb-run dbus-run-session xdotool openbox; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
  [[ -x /usr/libexec/at-spi-bus-launcher ]] || skip "at-spi2-core is not installed"
  export PELLIMORE_SR_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- "$0" "$exe"
fi

scratch=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$scratch"' EXIT
source "$root/tools/lib/x-session.sh"
use_scratch_folders
export HOME=$scratch/home
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher"
# espeak-ng through libao, which finds no sound device and drops the audio: Orca's own log
# holds every word it sent.
cat > "$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "libao"
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
CONF
# Qt offers its tree on the AT-SPI bus when a screen reader runs; asked here through the
# environment, as the desktop's settings would.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1

/usr/libexec/at-spi-bus-launcher --launch-immediately &
pids+=($!)
openbox >/dev/null 2>&1 &
pids+=($!)
speech-dispatcher --spawn >/dev/null 2>&1 || true

exercise=$scratch/Speech.txt
printf 'Two lines to hear.\n=====\nfed cab \nbad\n' > "$exercise"

# What Orca has spoken so far, one utterance a line.
spoken() { sed -n "s/.*SPEECH OUTPUT: '\(.*\)'.*/\1/p" "$log"; }
# Waits until Orca has said something that holds the text (for $2 tenths of a second, 20 s
# unless told). Orca on a busy machine may take seconds to catch up.
# Should a line still wait in Orca's own buffers, every two seconds of silence a Shift, which
# changes nothing on screen, makes Orca log enough for it to come out.
heard() {
  for attempt in $(seq "${2:-200}"); do
    # All of it read: grep -q would stop at the first match, and under pipefail the sed it
    # leaves writing to a closed pipe would fail the whole pipeline.
    spoken | grep -F -- "$1" >/dev/null && return 0
    if ((attempt % 20 == 0)); then
      xdotool key shift
    fi
    sleep 0.1
  done
  return 1
}

expect() {
  if heard "$2"; then
    echo "ok: $1"
  else
    echo "FAIL: $1: never heard \"$2\""
    failures=$((failures + 1))
  fi
}

# One walk with a fresh Orca and a fresh program; sets `failures`.
walk() {
  failures=0
  log=$scratch/orca-$1.log
  # Orca writes its debug file in blocks, which would hold back what it said until more
  # follows; written to a terminal it writes each line at once. script(1) gives it one and
  # copies each line to the log as it comes.
  script -qfec "orca --replace -u '$scratch/orca' --debug-file /dev/stdout" "$log" \
    >/dev/null 2>&1 </dev/null &
  local orca=$!
  for _ in $(seq 100); do
    grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$log" 2>/dev/null && break
    sleep 0.1
  done
  if ! grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$log" 2>/dev/null; then
    kill "$orca" 2>/dev/null
    skip "Orca did not start"
  fi
  "$exe" "$exercise" >"$scratch/pellimore.out" 2>&1 &
  pid=$!
  pids+=("$orca" "$pid")

  wizard=$(window_of "Choose")
  xdotool windowactivate --sync "$wizard" 2>/dev/null || true
  expect "the wizard says the selected exercise and its counts" "2 lines, 3 words"
  xdotool key --window "$wizard" alt+s
  main=$(window_of "Pellimore")
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  expect "the first line when the exercise is ready" "fed cab"
  xdotool type --delay 150 "fed "
  expect "the next word after a word" "notification cab"
  xdotool type --delay 150 "x"
  expect "a wrong key at once" "wrong, expected c"
  xdotool key BackSpace
  expect "what is next after Backspace" "next c"
  xdotool type --delay 150 "cab "
  expect "the new line at a line change" "notification bad"
  # Orca, just done with the new line, has now and then let the figures' notification pass
  # unspoken on a loaded machine (two walks of seven in a fresh root) though the program
  # sent it; a learner who hears nothing presses F7 again, and so does the walk, once.
  xdotool key F7
  heard "percent accurate" 50 || xdotool key F7
  expect "the figures on demand" "percent accurate"
  xdotool key Escape
  expect "the figures when the end sheet opens" "Total characters typed: 8."
  xdotool key alt+p
  window_of "Progress" >/dev/null
  for _ in 1 2 3 4 5 6; do
    spoken | grep -F -- "Last exercise:" >/dev/null && break
    xdotool key Tab
    sleep 0.5
  done
  expect "the chart's summary on the Progress page" "Last exercise:"
  kill "$pid" "$orca" 2>/dev/null
  wait "$pid" "$orca" 2>/dev/null
}

# Speech runs through three processes of its own; on a loaded machine one may fall behind
# for seconds. A second walk, from the start, tells a late screen reader from a silent
# program: what the program fails to say, it fails to say twice.
for attempt in 1 2; do
  walk "$attempt"
  if [[ $failures -eq 0 ]]; then
    echo "screen-reader-check: every check passed (walk $attempt)"
    exit 0
  fi
  echo "screen-reader-check: walk $attempt: $failures checks failed"
done
kept=${TMPDIR:-/tmp}/screen-reader-check-orca.log
cp "$log" "$kept"
echo "--- what Orca said (its whole log: $kept):"
spoken
exit 1
