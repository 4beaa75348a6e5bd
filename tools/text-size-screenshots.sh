#!/usr/bin/env bash
# Takes the pictures of the typing view at the smallest text size and at a large one, part
# way through the first exercise file, on a virtual 1920 x 1080 X display:
#   docs/screenshots/typing-size-smallest.png  after Ctrl+minus down to 6 points
#   docs/screenshots/typing-size-large.png     after Ctrl+plus up to 36 points
# Usage: tools/text-size-screenshots.sh [path/to/pellimore]   (default: build/dev/bin/pellimore)
# Needs xvfb-run, xdotool and ImageMagick's import (tools/install-deps.sh test).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-$root/build/dev/bin/pellimore}")
out=$root/docs/screenshots

if [[ "${PELLIMORE_SCREENSHOTS_INSIDE:-}" != 1 ]]; then
  [[ -x "$exe" ]] || { echo "text-size-screenshots.sh: no program at $exe (build it first)" >&2; exit 1; }
  export PELLIMORE_SCREENSHOTS_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$exe"
fi

mkdir -p "$out"
pid=
scratch=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
source "$root/tools/lib/x-session.sh"
use_scratch_folders

# Presses a key `count` times, a little apart, as a learner would.
press() {
  for _ in $(seq "$2"); do
    xdotool key "$1"
    sleep 0.2
  done
}

"$exe" "$(ls -d "$(dirname "$exe")"/exercises/*.txt | head -1)" &
pid=$!
wizard=$(window_of '^Choose source exercise$')
xdotool windowfocus "$wizard"
sleep 0.5
xdotool key Return
main=$(window_of ' - Pellimore$')
xdotool mousemove --window "$main" 400 150 click 1
sleep 0.5
xdotool type --delay 60 "Every evenimg at a quarter to six, Morwenna Prive"
# From 14 points, four steps of two points down reach the smallest, 6 points.
press ctrl+minus 5
sleep 1
shoot_on_screen "$main" typing-size-smallest.png
press ctrl+plus 15
sleep 1
shoot_on_screen "$main" typing-size-large.png
