#!/usr/bin/env bash
# Takes the README's screenshots of the keyboard guide and of where the errors were, on a
# virtual X display, each on the first lesson of the US QWERTY course ("01 Home keys: a s d f j k l ;"):
#   docs/screenshots/keyboard-guide.png         the window with the guide, next key lit
#   docs/screenshots/keyboard-guide-scale2.png  the same at a device-pixel ratio of 2
#   docs/screenshots/end-sheet-errors.png       the end sheet with the error keyboard
#   docs/screenshots/terminal-keyboard-guide.png  the terminal front end at 100 x 40
#   docs/screenshots/report-errors.png          the report's section in a browser (chromium)
# Usage: tools/keyboard-screenshots.sh [path/to/pellimore]   (default: build/dev/bin/pellimore)
# Needs xvfb-run, xdotool, xterm, ImageMagick's import and tmux (tools/install-deps.sh test),
# and chromium for the last picture (left out without it).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-$root/build/dev/bin/pellimore}")
out=$root/docs/screenshots

if [[ "${PELLIMORE_SCREENSHOTS_INSIDE:-}" != 1 ]]; then
  [[ -x "$exe" ]] || { echo "keyboard-screenshots.sh: no program at $exe (build it first)" >&2; exit 1; }
  export PELLIMORE_SCREENSHOTS_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1600x2000x24" "$0" "$exe"
fi

mkdir -p "$out"
scratch=$(mktemp -d)
pid=
trap 'kill "$pid" 2>/dev/null || true; tmux -S "$scratch/tmux" kill-server 2>/dev/null || true; rm -rf "$scratch"' EXIT
source "$root/tools/lib/x-session.sh"
use_scratch_folders
export HOME=$scratch/home
mkdir -p "$HOME"
typed="asdf jkl; asdg jkl; sadf jkl; asdf jlk; ffff jjjj dddd kkkk ssss llll aaaa ;;;"


shoot() {
  xdotool mousemove 1599 1999
  sleep 0.5
  import -window "$1" "$out/$2"
  echo "wrote $out/$2"
}

# The window: the first exercise, typed part way with a few slips.
window_run() {
  QT_SCALE_FACTOR=$1 "$exe" &
  pid=$!
  local wizard main
  wizard=$(window_of '^(hello|Choose source exercise)$')
  xdotool mousemove --window "$wizard" $((300 * $1)) $((140 * $1)) click 1
  sleep 0.5
  xdotool key Home Return
  main=$(window_of ' - Pellimore$')
  xdotool mousemove --window "$main" $((400 * $1)) $((200 * $1)) click 1
  sleep 0.5
  xdotool type --delay 80 "asdf jkl; asdg jkl; as"
  sleep 0.5
  shoot "$main" "$2"
  if [[ -n "${3:-}" ]]; then
    xdotool type --delay 80 "df jlk; sadf jkl; ffff jjjj dddd kkkk"
    xdotool key Escape
    sleep 1.5
    local sheet
    sheet=$(xdotool search --onlyvisible --pid "$pid" --name . 2>/dev/null |
      while read -r id; do [[ "$(xdotool getwindowname "$id")" == Statistics ]] && echo "$id"; done |
      tail -1)
    shoot_on_screen "$sheet" "$3"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
window_run 1 keyboard-guide.png end-sheet-errors.png
window_run 2 keyboard-guide-scale2.png

# The terminal front end in xterm, 100 columns by 40 lines.
terminal=$(dirname "$exe")/pellimore-terminal
if [[ -x "$terminal" ]]; then
  LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm -u8 -tn xterm-256color -fa Monospace -fs 10 -geometry 100x40 \
    -title "pellimore-terminal" -e "$terminal" &
  pid=$!
  term=$(window_of '^pellimore-terminal$')
  xdotool mousemove --window "$term" 300 200 click 1
  sleep 1
  xdotool key Home Return
  sleep 1
  xdotool type --delay 80 "asdf jkl; asdg jkl; as"
  sleep 1
  shoot "$term" terminal-keyboard-guide.png
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true

  # A report, written by the terminal front end in tmux, shown by a browser.
  if command -v chromium >/dev/null; then
    tmux -S "$scratch/tmux" new-session -d -x 100 -y 40 "TERM=xterm-256color $terminal; sleep 60"
    sleep 1.5
    tmux -S "$scratch/tmux" send-keys Home Enter
    sleep 1
    tmux -S "$scratch/tmux" send-keys -l "$typed"
    sleep 0.5
    tmux -S "$scratch/tmux" send-keys Escape
    sleep 1.5
    tmux -S "$scratch/tmux" send-keys Enter
    sleep 1
    tmux -S "$scratch/tmux" send-keys Enter
    for _ in $(seq 50); do [[ -s $HOME/Report.html ]] && break; sleep 0.1; done
    # A profile of its own, no traffic of its own; Chromium's sandbox refuses only root.
    sandbox=()
    [[ $(id -u) -eq 0 ]] && sandbox=(--no-sandbox)
    chromium --headless --disable-gpu --disable-quic --no-first-run \
      --disable-background-networking --disable-component-update --disable-sync \
      --user-data-dir="$scratch/chromium" "${sandbox[@]}" --hide-scrollbars \
      --window-size=900,1200 --screenshot="$out/report-errors.png" "file://$HOME/Report.html" \
      2>/dev/null
    echo "wrote $out/report-errors.png"
  fi
fi
