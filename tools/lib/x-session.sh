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
