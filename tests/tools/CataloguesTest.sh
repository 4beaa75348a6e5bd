#!/usr/bin/env bash
# The catalogues are complete: each .po of po/ has every text of the .pot the build just
# extracted, translated, none fuzzy, and passes msgfmt --check; in every language the
# program's --help keeps its lines within 80 columns; and config.txt's language: wins.
# Usage: CataloguesTest.sh SOURCE_DIR POT PROGRAM LANGUAGE...
set -euo pipefail

source_dir=$1
pot=$2
program=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

for language in "$@"; do
  po=$source_dir/po/$language.po
  # Merged with the fresh .pot, a text the .po lacks shows as untranslated, a changed one
  # as fuzzy.
  msgmerge --quiet --no-fuzzy-matching -o "$scratch/$language.po" "$po" "$pot"
  for file in "$po" "$scratch/$language.po"; do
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
  untranslated=$(msgattrib --untranslated --no-obsolete "$scratch/$language.po" | grep -c '^msgid ".' || true)
  if ((untranslated > 0)); then
    echo "FAIL: $language lacks these texts of the sources (run 'cmake --build BUILD --target pellimore-update-po' and translate them):"
    msgattrib --untranslated --no-obsolete "$scratch/$language.po" | grep '^msgid ".' | sed 's/^/  /'
    failed=1
  fi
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
