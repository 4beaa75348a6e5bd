#!/usr/bin/env bash
# The layer check on small trees, each with one fault it must find, and on a sound one.
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# tree NAME FILE=TEXT...: a tree of one-line source files.
tree() {
  local root=$work/$1
  shift
  for entry in "$@"; do
    mkdir -p "$root/$(dirname "${entry%%=*}")"
    printf '%s\n' "${entry#*=}" > "$root/${entry%%=*}"
  done
  echo "$root"
}

# expect STATUS MESSAGE ROOT: the check ends with STATUS and prints MESSAGE.
expect() {
  local status=0 output
  output=$(python3 "$check" --root "$3" 2>&1) || status=$?
  if [[ $status -ne $1 || $output != *"$2"* ]]; then
    echo "FAIL $(basename "$3"): exit $status, wanted $1 and \"$2\"; got: $output"
    failures=$((failures + 1))
  fi
}

expect 0 "0 faults" "$(tree sound 'exercise/A.h=#include "platform/B.h"' 'platform/B.h=#include <string>' \
  'gui/typing/V.cpp=#include <QWidget>' 'gui/typing/W.cpp=#include "gui/widgets/X.h"' \
  'terminal/T.cpp=#include <curses.h>' 'app/main.cpp=#include "terminal/T.h"')"
expect 1 "form a cycle: exercise -> platform -> exercise" \
  "$(tree cycle 'exercise/A.h=#include "platform/B.h"' 'platform/B.h=#include "exercise/A.h"')"
expect 1 "form a cycle: gui/results -> gui/typing -> gui/results" \
  "$(tree gui-cycle 'gui/results/E.cpp=#include "gui/typing/V.h"' 'gui/typing/M.cpp=#include "gui/results/E.h"')"
expect 1 "the core includes Qt or curses" "$(tree core-qt 'history/P.cpp=#include <QChart>')"
expect 1 "the core includes Qt or curses" "$(tree core-curses 'session/S.cpp=#include <ncursesw/curses.h>')"
expect 1 "the core includes a front end" "$(tree core-front 'settings/U.cpp=#include "gui/wizard/W.h"')"
expect 1 "one front end includes the other" "$(tree fronts 'terminal/T.cpp=#include "gui/typing/V.h"')"
expect 1 "a front end includes the program's entry" "$(tree entry 'gui/app/A.cpp=#include "app/Main.h"')"

if [[ $failures -ne 0 ]]; then
  exit 1
fi
echo "check-layers finds every fault of its fixtures"
