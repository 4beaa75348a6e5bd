#!/usr/bin/env bash
# The catalogues are complete: each .po of po/ has every text of the .pot the build just
# extracted, translated, none fuzzy, and passes msgfmt --check, and so does each .po of the
# other catalogues named with --also (the desktop entry's and metainfo's, the manual page's);
# in every language the program's --help keeps its lines within 80 columns; and
# config.txt's language: wins.
# Usage: CataloguesTest.sh [--also FOLDER POT]... SOURCE_DIR POT PROGRAM LANGUAGE...
#   FOLDER: a folder of LANGUAGE.po files, POT: the .pot the build extracted for them
set -euo pipefail

also=()
while [[ "${1:-}" == --also ]]; do
  also+=("$2" "$3")
  shift 3
done
source_dir=$1
pot=$2
program=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# check_catalogue LANGUAGE PO POT: PO holds every text of POT, translated and none fuzzy.
check_catalogue() {
  local language=$1 po=$2 pot=$3 merged file statistics untranslated
  merged=$scratch/$language-$(basename "$(dirname "$po")").po
  # Merged with the fresh .pot, a text the .po lacks shows as untranslated, a changed one
  # as fuzzy.
  if [[ ! -f "$po" ]]; then
    echo "FAIL: $language: there is no $po"
    failed=1
    return
  fi
  msgmerge --quiet --no-fuzzy-matching -o "$merged" "$po" "$pot"
  for file in "$po" "$merged"; do
    if ! statistics=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$file" 2>&1); then
      echo "FAIL: $language: msgfmt --check: $statistics"
      failed=1
      continue
    fi
    statistics=$(printf '%s\n' "$statistics" | tail -n 1)
    if [[ ! "$statistics" =~ ^[0-9]+\ translated\ messages\.$ ]]; then
      echo "FAIL: $language ($file): $statistics"
      failed=1
    fi
  done
  untranslated=$(msgattrib --untranslated --no-obsolete "$merged" | grep -c '^msgid ".' || true)
  if ((untranslated > 0)); then
    echo "FAIL: $language ($po) lacks these texts of the sources (run 'cmake --build BUILD --target pellimore-update-po' and translate them):"
    msgattrib --untranslated --no-obsolete "$merged" | grep '^msgid ".' | sed 's/^/  /'
    failed=1
  fi
}

for language in "$@"; do
  check_catalogue "$language" "$source_dir/po/$language.po" "$pot"
  for ((i = 0; i < ${#also[@]}; i += 2)); do
    check_catalogue "$language" "${also[i]}/$language.po" "${also[i + 1]}"
  done
  if ! LC_ALL=C.UTF-8 LANGUAGE= "$program" --help >/dev/null 2>&1; then
    echo "FAIL: $program --help ends with an error"
    failed=1
  fi
  long=$(env -u LANGUAGE LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE="$language" "$program" --help |
    perl -CS -ne 'chomp; print "  ", length, ": $_\n" if length >= 80')
  if [[ -n "$long" ]]; then
    echo "FAIL: $language: --help lines of 80 columns or more:"
    echo "$long"
    failed=1
  fi
done
# The language: setting of the user's config.txt wins over the environment, --help included.
mkdir -p "$scratch/config/pellimore"
echo "language:fr" >"$scratch/config/pellimore/config.txt"
usage=$(XDG_CONFIG_HOME=$scratch/config LC_ALL=C.UTF-8 LANGUAGE=de "$program" --help | head -n 1)
if [[ "$usage" != "Utilisation : "* ]]; then
  echo "FAIL: with language:fr in config.txt, --help began: $usage"
  failed=1
fi
exit "$failed"
