#!/usr/bin/env bash
# Starts the windowed program on a Wayland desktop without X: a headless weston, no DISPLAY,
# and Qt left to choose its platform as on such a desktop. The program must open its start
# wizard there: its window is seen both in the Wayland messages (an xdg toplevel titled as
# the wizard) and on weston's screen (a screenshot that differs from the empty desktop).
# Usage: WaylandTest.sh PROGRAM SCRATCH_DIR   (KEEP_SCRATCH=1 keeps the logs and screenshots)
# Ends with 77 (skipped) where weston or Qt's Wayland platform plugin is missing.
set -euo pipefail

program=$1
scratch=$2
readonly kSkipped=77
readonly kTitle='Choose source exercise'
# The wizard covers well over a tenth of the 1024 x 768 screen; the panel's clock alone
# changes far fewer pixels than this.
readonly kWindowPixels=80000

skip() {
  echo "SKIPPED: $*"
  exit "$kSkipped"
}
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

for tool in weston weston-screenshooter compare; do
  command -v "$tool" >/dev/null || skip "$tool is missing (tools/install-deps.sh test)"
done
plugins=$(qtpaths6 --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 ||
  skip "Qt's Wayland platform plugin is missing (Debian qt6-wayland)"

rm -rf "$scratch"
mkdir -p "$scratch/home" "$scratch/shots"
mkdir -m 700 "$scratch/runtime"
weston_pid=
program_pid=
finish() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null
  [[ -n "$weston_pid" ]] && kill "$weston_pid" 2>/dev/null
  wait 2>/dev/null
  [[ -n "${KEEP_SCRATCH:-}" ]] || rm -rf "$scratch"
}
trap finish EXIT

export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
export WAYLAND_DISPLAY=pellimore-test XDG_SESSION_TYPE=wayland
unset DISPLAY QT_QPA_PLATFORM

weston --backend=headless-backend.so --use-pixman --no-config --debug --idle-time=0 \
  --socket="$WAYLAND_DISPLAY" --width=1024 --height=768 >"$scratch/weston.log" 2>&1 &
weston_pid=$!

# Takes a screenshot into shots/NAME.png; false while weston cannot take one yet.
shoot() {
  (cd "$scratch/shots" && rm -f wayland-screenshot-*.png &&
    weston-screenshooter >/dev/null 2>&1 && mv wayland-screenshot-*.png "$1.png")
}
# Pixels that differ between two screenshots; empty when they cannot be compared.
differing() {
  local count
  count=$(compare -metric AE "$scratch/shots/$1.png" "$scratch/shots/$2.png" null: 2>&1 || true)
  count=${count%%.*}
  [[ "$count" =~ ^[0-9]+$ ]] && echo "$count"
}
# The empty desktop once the shell has drawn its background and panel: two screenshots in a
# row alike.
ready=0
for _ in $(seq 150); do
  kill -0 "$weston_pid" 2>/dev/null || fail "weston did not start: $(cat "$scratch/weston.log")"
  if shoot desktop && [[ -f "$scratch/shots/previous.png" ]] &&
    [[ "$(differing previous desktop)" == 0 ]] &&
    [[ "$(convert "$scratch/shots/desktop.png" -format '%[fx:mean>0.05]' info:)" == 1 ]]; then
    ready=1
    break
  fi
  [[ -f "$scratch/shots/desktop.png" ]] && mv "$scratch/shots/desktop.png" "$scratch/shots/previous.png"
  sleep 0.1
done
((ready)) || fail "weston's desktop did not settle"

# In English whatever the tester speaks: the window is known by its English title.
LC_ALL=C.UTF-8 LANGUAGE= PELLIMORE_MESSAGES_TO_STDERR=1 WAYLAND_DEBUG=client "$program" >"$scratch/program.log" 2>&1 &
program_pid=$!

seen=0
for _ in $(seq 150); do
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(tail -20 "$scratch/program.log")"
  if grep -q "xdg_toplevel@[0-9]*\.set_title(\"$kTitle\")" "$scratch/program.log" &&
    shoot window; then
    changed=$(differing desktop window)
    if [[ -n "$changed" ]] && ((changed >= kWindowPixels)); then
      seen=1
      break
    fi
  fi
  sleep 0.1
done
((seen)) || fail "no wizard window was seen on weston (changed pixels: ${changed:-none})"
# The desktop matches the window to its entry (name, icon) by this id alone.
grep -q 'xdg_toplevel@[0-9]*\.set_app_id("org\.brackenfold\.pellimore")' "$scratch/program.log" ||
  fail "the window does not name its desktop entry"
echo "PASSED: the start wizard opened on Wayland ($changed pixels drawn)"
