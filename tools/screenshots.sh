#!/usr/bin/env bash
# Takes the README's screenshots of the windowed program on a virtual X display:
#   docs/screenshots/wizard.png     the start wizard with the first exercise file chosen
#   docs/screenshots/typing.png     the typing view part way through, with errors
#   docs/screenshots/typing-line-end.png  the same at the end of a line, where the faint dot
#                                   asks for the space that joins it to the next
#   docs/screenshots/end-sheet.png  the end sheet after Escape
#   docs/screenshots/progress.png   the Progress page after three goes at that exercise
#   docs/screenshots/terminal-typing.png, terminal-typing-line-end.png
#                                   the terminal front end (pellimore-terminal beside the
#                                   program) in xterm, at the same two places
#   docs/screenshots/terminal-choice.png  the terminal's choice, the same exercise selected
#   docs/screenshots/terminal-end.png  the terminal's end screen with where the errors were
#   docs/screenshots/terminal-help.png  the keys of the end screen (F1)
#   docs/screenshots/terminal-progress.png  the terminal's Progress page after a fourth
# In another language the same four of them that show the program's words most, named with
# the language in front: docs/screenshots/LANG-wizard.png, LANG-typing.png, LANG-end-sheet.png
# and LANG-terminal-end.png.
# Usage: tools/screenshots.sh [path/to/pellimore]   (default: build/dev/bin/pellimore)
#        SCREENSHOTS_TERMINAL_ONLY=1 tools/screenshots.sh   the terminal's pictures alone
#        SCREENSHOT_LANGUAGES="de fr" tools/screenshots.sh  the pictures in German and in
#                                   French (en: the English ones above)
# Needs xvfb-run, xdotool, xterm and ImageMagick's import (tools/install-deps.sh test).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-$root/build/dev/bin/pellimore}")
out=$root/docs/screenshots

if [[ "${PELLIMORE_SCREENSHOTS_INSIDE:-}" != 1 ]]; then
  [[ -x "$exe" ]] || { echo "screenshots.sh: no program at $exe (build it first)" >&2; exit 1; }
  export PELLIMORE_SCREENSHOTS_INSIDE=1
  for language in ${SCREENSHOT_LANGUAGES:-en}; do
    SCREENSHOT_LANGUAGE=$language xvfb-run -a -s "-screen 0 1280x900x24" "$0" "$exe"
  done
  exit 0
fi

mkdir -p "$out"
scratch=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
source "$root/tools/lib/x-session.sh"
use_scratch_folders
use_screenshot_language

# Of a language other than English, only these pictures are taken.
readonly kLanguagePictures=" wizard.png typing.png end-sheet.png terminal-end.png "
# The file the picture $1 is written to, or nothing where this language does not take it.
picture() {
  if [[ -z "$picture_prefix" || "$kLanguagePictures" == *" $1 "* ]]; then
    echo "$out/$picture_prefix$1"
  fi
}


# Gives a window the keyboard: with no window manager, a click on it is what does that.
click_into() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.5
}

# A dialog from the screen's own pixels (x-session.sh's shoot_on_screen): read back through
# its own window, a dialog comes back black.
shoot_dialog() {
  local file
  file=$(picture "$2")
  [[ -n "$file" ]] || return 0
  shoot_on_screen "$1" "${file#"$out/"}"
}

shoot() {
  local file
  file=$(picture "$2")
  [[ -n "$file" ]] || return 0
  xdotool mousemove 1279 899  # the pointer out of the picture
  sleep 0.5
  import -window "$1" "$file"
  echo "wrote $file"
}

wizard_title="^(hello|$(in_language_pattern "Choose source exercise"))\$"
# Named on the command line, the first exercise file is where the wizard opens, past
# practice, the timed tests and the course's lessons listed above it.
first=$(ls -d "$(dirname "$exe")"/exercises/*.txt | head -1)
# Its first line with two slips, then on to its end, before the space that its dot stands for.
readonly kTypedFirst="Every evenimg at a quarter to six, Morwenna Prive"
readonly kTypedToLineEnd=" climbed"
sheet_title="^(end|$(in_language_pattern "Statistics"))\$"

pid=
# SCREENSHOTS_TERMINAL_ONLY=1 retakes the terminal's pictures alone.
if [[ "${SCREENSHOTS_TERMINAL_ONLY:-}" != 1 ]]; then
"$exe" "$first" &
pid=$!

wizard=$(window_of "$wizard_title")
xdotool windowfocus "$wizard"
sleep 0.5
shoot "$wizard" wizard.png
xdotool key Return

main=$(window_of ' - Pellimore$')
click_into "$main" 400 300
xdotool type --delay 100 "$kTypedFirst"
sleep 1.2
shoot "$main" typing.png
xdotool type --delay 100 "$kTypedToLineEnd"
sleep 1.2
shoot "$main" typing-line-end.png

xdotool key Escape
sheet=$(window_of "$sheet_title")
sleep 1
shoot_dialog "$sheet" end-sheet.png
# The keyboard to the sheet without a click, which would open its top left choice.
xdotool windowfocus "$sheet"
sleep 0.5
xdotool key Escape

# Two more goes at the same exercise, a little faster each time, for the Progress page.
if [[ -n "$(picture progress.png)" ]]; then
  for go in "Every evening at a quarter to six, Morwenna Price climbed the" \
            "Every evening at a quarter to six, Morwenna Price climbed the ninety-one"; do
    # Closing the end sheet leads on to the wizard by itself, the next exercise selected:
    # the one above it is the one just typed.
    wizard=$(window_of "$wizard_title")
    xdotool windowfocus "$wizard"
    sleep 0.5
    xdotool key Up Return
    click_into "$main" 400 300
    xdotool type --delay 80 "$go"
    xdotool key Escape
    sheet=$(window_of "$sheet_title")
    sleep 0.8
    xdotool windowfocus "$sheet"
    sleep 0.5
    if [[ "$go" == *ninety-one ]]; then
      xdotool key alt+p
      progress=$(window_of "^$(in_language_pattern Progress)\$")
      sleep 1.5
      shoot_dialog "$progress" progress.png
      xdotool key Escape
      sleep 0.5
    fi
    xdotool key Escape
  done
fi

fi

# The terminal front end, typed to the same two places.
terminal=$(dirname "$exe")/pellimore-terminal
if [[ -x "$terminal" ]]; then
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=$screenshot_language xterm -u8 -fa Monospace -fs 11 \
    -geometry 100x40 -title "pellimore-terminal" -e "$terminal" "$first" &
  pid=$!
  term=$(window_of '^pellimore-terminal$')
  # Beside the list, so that the click picks no exercise: the one named is selected already.
  click_into "$term" 850 60
  sleep 0.5
  shoot "$term" terminal-choice.png
  xdotool mousemove --window "$term" 300 200
  xdotool key Return
  sleep 1
  xdotool type --delay 100 "$kTypedFirst"
  sleep 1.2
  shoot "$term" terminal-typing.png
  # With no window manager the keyboard follows the pointer, which the shot moved away.
  xdotool mousemove --window "$term" 300 200
  xdotool type --delay 100 "$kTypedToLineEnd"
  sleep 1.2
  shoot "$term" terminal-typing-line-end.png
  xdotool mousemove --window "$term" 300 200
  xdotool key Escape
  sleep 1.5
  shoot "$term" terminal-end.png
  xdotool mousemove --window "$term" 300 200
  xdotool key F1
  sleep 0.5
  shoot "$term" terminal-help.png
  xdotool mousemove --window "$term" 300 200
  xdotool key Escape
  sleep 0.5
  xdotool key p
  sleep 1
  shoot "$term" terminal-progress.png
  xdotool mousemove --window "$term" 300 200
  xdotool key Escape
  sleep 0.5
  xdotool key Escape
  sleep 0.5
  xdotool key ctrl+q
  sleep 1
  xdotool key Escape
fi
