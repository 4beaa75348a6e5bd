# Shared by the scripts that drive the windowed program on a virtual X display: source it
# after setting `scratch` (a fresh folder) and, before calling window_of, `pid` (the program).

# The program's profile, history and message sockets stay out of the user's own folders.
use_scratch_folders() {
  export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
  export XDG_RUNTIME_DIR=$scratch/runtime
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM
}

# Waits for a visible window of the program whose title matches, and prints its id.
window_of() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | tail -1 || true)
    if [[ -n "$id" ]]; then
      echo "$id"
      return
    fi
    sleep 0.1
  done
  echo "$(basename "$0"): no window '$1' came up" >&2
  exit 1
}

# Writes the window $1 to "$out/$2" from the screen's own pixels: a dialog read back through
# its own window comes back black. The pointer goes to the screen's far corner first, so
# that no tooltip or hover stands on the picture.
shoot_on_screen() {
  local screen_width screen_height info x y width height
  read -r screen_width screen_height < <(xdotool getdisplaygeometry)
  xdotool mousemove $((screen_width - 1)) $((screen_height - 1))
  sleep 1
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/.*Width: *//p' <<<"$info")
  height=$(sed -n 's/.*Height: *//p' <<<"$info")
  import -window root -crop "${width}x${height}+${x}+${y}" +repage "$out/$2"
  echo "wrote $out/$2"
}

# The language the program speaks in the pictures: SCREENSHOT_LANGUAGE (de, fr, es, or
# en@pseudo; English when it is unset or "en"), whatever the desktop's own. A language's
# pictures are named with it in front (de-wizard.png), English ones as they always were.
# Call it before starting the program; `exe` is the program, beside its catalogues.
use_screenshot_language() {
  screenshot_language=${SCREENSHOT_LANGUAGE:-en}
  export LANGUAGE=$screenshot_language LANG=C.UTF-8
  unset LC_ALL LC_MESSAGES
  picture_prefix=
  if [[ $screenshot_language != en ]]; then
    picture_prefix=$screenshot_language-
  fi
}

# The text $1 as the program shows it in that language: its translation in the catalogue
# beside the program, or the text itself where there is none.
in_language() {
  python3 - "$(dirname "$exe")/locale" "${screenshot_language:-en}" "$1" <<'PYTHON'
import gettext
import sys

folder, language, text = sys.argv[1:]
print(gettext.translation("pellimore", folder, languages=[language], fallback=True).gettext(text))
PYTHON
}

# The same, written as a pattern for window_of that matches the text as it stands.
in_language_pattern() {
  in_language "$1" | sed 's/[][\.*^$+?(){}|]/\\&/g'
}

# The key that goes with Alt to press the button whose text is $1 in that language: the
# letter after the "&" of its translation, or, for a text that the program gives an "&" in
# front of (as the sheets do with Close and Start), its first letter.
mnemonic_of() {
  local text
  text=$(in_language "$1")
  if [[ "$text" == *"&"* ]]; then
    text=${text#*&}
  fi
  printf '%s\n' "${text:0:1}" | tr '[:upper:]' '[:lower:]'
}
