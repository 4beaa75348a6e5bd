#!/usr/bin/env bash
# Starts Pellimore: the windowed program on a display, the terminal front end without one.
set -euo pipefail
exe=$1
shift
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$exe" "$@"
fi
exec "$exe" --terminal "$@"
