#!/usr/bin/env bash
# Retakes the pictures of the typing report in docs/screenshots/: the sample with accented
# errors at 1280 and at 375 pixels wide, and page 1 of its print.
# Usage: tools/report-screenshots.sh [build folder]   (default: build/dev)
# Needs chromium, pdftoppm and the report checks' npm packages (tools/install-deps.sh test).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/dev}
samples=$build/bin/report-samples
[[ -x "$samples" ]] || { echo "report-screenshots.sh: no $samples (build the tests first)" >&2; exit 1; }
mkdir -p "$root/docs/screenshots"
node "$root/tools/report-check/screenshots.mjs" "$samples" "$root/docs/screenshots"
