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
