#!/usr/bin/env bash
# Starts Pellimore: the windowed program on a display, the terminal front end without one.
# With neither (a build machine, a pipe, CI) it says so and ends: the program is built, and
# a terminal program reading a pipe would wait for keys that never come.
set -euo pipefail
exe=$1
shift
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$exe" "$@"
fi
if [[ ! -t 0 || ! -t 1 ]]; then
  echo "Pellimore is built ($exe), but there is no display (DISPLAY or WAYLAND_DISPLAY) and" \
    "standard input or output is not a terminal, so it was not started. Run make run on a" \
    "desktop or in a terminal." >&2
  exit 0
fi
exec "$exe" --terminal "$@"
