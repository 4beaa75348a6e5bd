#!/usr/bin/env bash
# Takes the pictures of the window in its light and dark themes, at one and at two device
# pixels a pixel, on a virtual 1920 x 1080 X display:
#   docs/screenshots/window-THEME-scaleN-wizard.png    the start wizard, the first exercise
#   docs/screenshots/window-THEME-scaleN-typing.png    part way through, with a slip
#   docs/screenshots/window-THEME-scaleN-end-sheet.png the end sheet after Escape
#   docs/screenshots/window-THEME-scaleN-next.png      the wizard after the end sheet: the
#                                                      exercise done ticked, the next selected
#   docs/screenshots/window-THEME-scale1-ended.png     the window once that wizard is cancelled
# and docs/screenshots/typing-dark.png for the README. In another language the same pictures
# named with the language in front (docs/screenshots/de-window-light-scale2-wizard.png), to see
# that its longer texts fit at both scales.
# Usage: tools/window-screenshots.sh [path/to/pellimore]   (default: build/dev/bin/pellimore)
#        SCREENSHOT_LANGUAGES="de fr" THEMES=light tools/window-screenshots.sh   in German and
#        French (en: English), the light theme alone
# Needs xvfb-run, xdotool and ImageMagick's import (tools/install-deps.sh test).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-$root/build/dev/bin/pellimore}")
out=$root/docs/screenshots

if [[ "${PELLIMORE_SCREENSHOTS_INSIDE:-}" != 1 ]]; then
  [[ -x "$exe" ]] || { echo "window-screenshots.sh: no program at $exe (build it first)" >&2; exit 1; }
  export PELLIMORE_SCREENSHOTS_INSIDE=1
  for language in ${SCREENSHOT_LANGUAGES:-en}; do
    SCREENSHOT_LANGUAGE=$language xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$exe"
  done
  exit 0
fi

mkdir -p "$out"
pid=
trap 'kill "$pid" 2>/dev/null || true' EXIT
source "$root/tools/lib/x-session.sh"
use_screenshot_language
wizard_title="^$(in_language_pattern "Choose source exercise")\$"
sheet_title="^(end|$(in_language_pattern "Statistics"))\$"

# Gives a window the keyboard: with no window manager, a click on it is what does that.
click_into() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.5
}

shoot() {
  xdotool mousemove 1919 1079
  sleep 0.8
  import -window "$1" "$out/$2"
  echo "wrote $out/$2"
}

take() {
  local theme=$1 scale=$2
  local name=${picture_prefix}window-$theme-scale$scale
  scratch=$(mktemp -d)
  use_scratch_folders
  mkdir -p "$XDG_CONFIG_HOME/pellimore"
  sed "s/^#theme:dark/theme:$theme/" "$root/data/config.txt" >"$XDG_CONFIG_HOME/pellimore/config.txt"
  # The first exercise file named on the command line: the wizard opens at it, past practice,
  # the tests and the course's lessons.
  QT_SCALE_FACTOR=$scale "$exe" "$(ls -d "$(dirname "$exe")"/exercises/*.txt | head -1)" &
  pid=$!

  local wizard main sheet progress
  wizard=$(window_of "$wizard_title")
  xdotool windowfocus "$wizard"
  sleep 0.5
  shoot_on_screen "$wizard" "$name-wizard.png"
  xdotool key Return

  main=$(window_of ' - Pellimore$')
  click_into "$main" $((400 * scale)) $((150 * scale))
  xdotool type --delay 90 "Every evenimg at a quarter to six, Morwenna Prive"
  sleep 1.2
  shoot "$main" "$name-typing.png"
  xdotool key Escape
  sheet=$(window_of "$sheet_title")
  sleep 1
  shoot_on_screen "$sheet" "$name-end-sheet.png"
  xdotool windowfocus "$sheet"
  sleep 0.5
  sleep 0.5
  # Close: the wizard comes up for the next exercise. (A click would land on the error
  # keyboard's box: the keyboard is handed over instead.)
  xdotool windowfocus "$sheet"
  sleep 0.5
  xdotool key "alt+$(mnemonic_of Close)"
  sleep 2
  wizard=$(window_of "$wizard_title")
  shoot_on_screen "$wizard" "$name-next.png"
  # Cancel: the window says how to go on. At twice the pixels the wizard, without a window
  # manager, does not take the keyboard from xdotool here; that picture is taken at one.
  if [[ $scale == 1 ]]; then
    xdotool windowfocus "$wizard"
    sleep 0.5
    xdotool key "alt+$(mnemonic_of "&Cancel")"
    sleep 1.5
    shoot "$main" "$name-ended.png"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$scratch"
}

for theme in ${THEMES:-light dark}; do
  for scale in ${SCALES:-1 2}; do
    take "$theme" "$scale"
  done
done
if [[ -z "$picture_prefix" && -f "$out/window-dark-scale1-typing.png" ]]; then
  cp "$out/window-dark-scale1-typing.png" "$out/typing-dark.png"
fi
