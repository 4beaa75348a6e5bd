#!/usr/bin/env bash
# Walks through every screen of the windowed program with the keyboard, as a screen reader's
# user would, and prints at each what the screen reader finds (the AT-SPI tree): the start
# wizard, the typing window part way through, and the end sheet.
# Usage: tools/accessibility-dump.sh [path/to/pellimore]   (default: build/dev/bin/pellimore)
# Needs xvfb-run, xdotool, at-spi2-core, python3-pyatspi and dbus (tools/install-deps.sh test).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-$root/build/dev/bin/pellimore}")

if [[ "${PELLIMORE_A11Y_INSIDE:-}" != 1 ]]; then
  [[ -x "$exe" ]] || { echo "accessibility-dump.sh: no program at $exe (build it first)" >&2; exit 1; }
  export PELLIMORE_A11Y_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- "$0" "$exe"
fi

scratch=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; kill "$bus" 2>/dev/null || true; rm -rf "$scratch"' EXIT
source "$root/tools/lib/x-session.sh"
use_scratch_folders
# Qt offers its tree on the AT-SPI bus only when asked; a screen reader asks through the
# desktop's settings, this walk through the environment.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1

/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
sleep 1

"$exe" &
pid=$!


dump() {
  sleep 1
  # The system's Python, which has the Debian package's pyatspi.
  /usr/bin/python3 "$root/tools/accessibility-tree.py" "$1"
}

wizard=$(window_of "Choose")
xdotool windowfocus --sync "$wizard" 2>/dev/null || true
xdotool key --window "$wizard" Down
dump "Start wizard, the first exercise selected"

xdotool key --window "$wizard" alt+s
main=$(window_of "Pellimore")
xdotool windowfocus --sync "$main" 2>/dev/null || true
# Keys struck before the typing view has the keyboard would go to the closing wizard.
/usr/bin/python3 "$root/tools/accessibility-tree.py" --wait-for-focus Exercise || true
xdotool type --delay 100 "asdf jk"
dump "Typing window, part way through"

xdotool key Escape
sleep 1
dump "End sheet"
