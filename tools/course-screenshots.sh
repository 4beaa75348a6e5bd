#!/usr/bin/env bash
# Takes the README's screenshots of the course built for French AZERTY, on a virtual X
# display:
#   docs/screenshots/course-wizard.png          the wizard listing the course, lesson 1 selected
#   docs/screenshots/course-guide.png           the window on lesson 1, the guide lighting a key
#   docs/screenshots/course-terminal-wizard.png the terminal's wizard (xterm running tmux)
#   docs/screenshots/course-terminal-guide.png  the terminal on lesson 1 with its guide
# Usage: tools/course-screenshots.sh [path/to/pellimore]   (default: build/dev/bin/pellimore)
# Needs xvfb-run, xdotool, xterm, ImageMagick's import and tmux (tools/install-deps.sh test).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-$root/build/dev/bin/pellimore}")
out=$root/docs/screenshots
layout="French AZERTY"

if [[ "${PELLIMORE_SCREENSHOTS_INSIDE:-}" != 1 ]]; then
  [[ -x "$exe" ]] || { echo "course-screenshots.sh: no program at $exe (build it first)" >&2; exit 1; }
  export PELLIMORE_SCREENSHOTS_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1600x1200x24" "$0" "$exe"
fi

mkdir -p "$out"
scratch=$(mktemp -d)
pid=
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
source "$root/tools/lib/x-session.sh"
use_scratch_folders
export HOME=$scratch/home
mkdir -p "$HOME"

shoot() {
  xdotool mousemove 1599 1199
  sleep 0.5
  import -window "$1" "$out/$2"
  echo "wrote $out/$2"
}

# The window: the wizard opens on the layout's course; lesson 1 is selected and started.
"$exe" --layout "$layout" &
pid=$!
wizard=$(window_of '^Choose source exercise$')
xdotool mousemove --window "$wizard" 300 140 click 1
sleep 0.5
xdotool key Home
shoot_on_screen "$wizard" course-wizard.png
xdotool key Return
main=$(window_of ' - Pellimore$')
xdotool mousemove --window "$main" 400 200 click 1
sleep 0.5
xdotool type --delay 80 "qqq qq qqq qq sss ss s"
sleep 0.5
shoot "$main" course-guide.png
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

# The terminal front end in tmux, in xterm at 100 columns by 40 lines.
terminal=$(dirname "$exe")/pellimore-terminal
if [[ -x "$terminal" ]]; then
  LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm -u8 -tn xterm-256color -fa Monospace -fs 10 -geometry 100x40 \
    -title "pellimore-terminal" -e tmux -S "$scratch/tmux" -f /dev/null new-session \
    "$terminal --layout '$layout'" \; set-option status off &
  pid=$!
  term=$(window_of '^pellimore-terminal$')
  sleep 1.5
  tmux -S "$scratch/tmux" send-keys Home
  sleep 1
  shoot "$term" course-terminal-wizard.png
  tmux -S "$scratch/tmux" send-keys Enter
  sleep 1
  tmux -S "$scratch/tmux" send-keys -l "qqq qq qqq qq sss ss s"
  sleep 1
  shoot "$term" course-terminal-guide.png
  tmux -S "$scratch/tmux" kill-server 2>/dev/null || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
fi
