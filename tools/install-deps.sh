#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Pellimore need,
# asking apt-get only for those that are missing, and for the tests the npm packages of
# tools/report-check as its lock file names them.
# Usage: install-deps.sh [--list] [run|test|bench|fuzz|package|ci]
#   --list  prints the set's packages, one a line, and installs nothing
# One package a line, so that a change to one set reads (and merges) as one line.
set -euo pipefail

list=0
if [[ "${1:-}" == --list ]]; then
  list=1
  shift
fi
what=${1:-test}

# Building and running both front ends.
run_set=(
  cmake
  ninja-build
  g++
  make
  pkg-config
  qt6-base-dev
  qt6-charts-dev
  libqt6opengl6-dev
  qt6-wayland
  libgl-dev
  libncurses-dev
  libsqlite3-dev
  libxkbcommon-dev
  libxcb1-dev
  libcanberra-dev
  sound-theme-freedesktop
  xkb-data
  fonts-dejavu-core
  gettext
  po4a
  qt6-translations-l10n
)

# Every test, headless: GoogleTest, tmux for the terminal, Xvfb for screenshots and the
# installed program, a Wayland compositor, the package tools the package test runs, a
# screen reader (Orca, speech-dispatcher, espeak-ng, with openbox) for the speech check, and
# for the report's checks Java (the Nu HTML Checker), Chromium (axe-core), pdftoppm (its
# printed page) and node with npm, whose packages come from tools/report-check below.
test_set=(
  libgtest-dev
  libgmock-dev
  libx11-data
  tmux
  ncurses-term
  xauth
  xvfb
  clang
  libclang-rt-14-dev
  xdotool
  x11-utils
  imagemagick
  weston
  dpkg-dev
  fakeroot
  file
  desktop-file-utils
  appstream
  man-db
  at-spi2-core
  python3
  python3-pyatspi
  dbus
  orca
  speech-dispatcher
  espeak-ng
  openbox
  default-jre-headless
  chromium
  poppler-utils
  nodejs
  hunspell
  hunspell-en-us
  hunspell-en-gb
  hunspell-de-de
  hunspell-fr
  hunspell-es
  locales
)

# The benchmarks, including the key-to-pixel run through a real X server.
bench_set=(
  libbenchmark-dev
  libgtest-dev
  libgmock-dev
  xvfb
  xauth
  openbox
  xterm
  libx11-dev
  libxext-dev
  libxtst-dev
)

fuzz_set=(
  clang
  libclang-rt-14-dev
)

# Building the Debian package and checking it.
package_set=(
  dpkg-dev
  fakeroot
  file
  lintian
  desktop-file-utils
  appstream
)

# CI's run of every test on a fresh Debian root, besides the used machine it runs on.
ci_set=(
  debootstrap
)

packages=("${run_set[@]}")
case "$what" in
  run) ;;
  test) packages+=("${test_set[@]}") ;;
  bench) packages+=("${bench_set[@]}") ;;
  fuzz) packages+=("${fuzz_set[@]}") ;;
  package) packages+=("${package_set[@]}") ;;
  ci) packages+=("${ci_set[@]}") ;;
  *)
    echo "install-deps.sh: unknown set '$what'" >&2
    exit 2
    ;;
esac

if ((list)); then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

root=$(cd "$(dirname "$0")/.." && pwd)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# npm comes with some builds of node; Debian's node has it as a package of its own.
if [[ "$what" == test ]] && ! command -v npm >/dev/null; then
  missing+=(npm)
fi

sudo=()
if [[ ${#missing[@]} -gt 0 && $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || {
    echo "install-deps.sh: not root and no sudo; install ${missing[*]} by hand" >&2
    exit 1
  }
  sudo=(sudo)
fi
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The report checks' npm packages, exactly as the lock file names them, into the project's
# own tools/report-check/node_modules (ignored by git). Install scripts do not run: the Nu
# HTML Checker's would fetch a Java of its own, and it runs on Debian's. Nothing is fetched
# again while the lock file is unchanged.
if [[ "$what" == test ]]; then
  check=$root/tools/report-check
  stamp=$check/node_modules/.installed-from-lock
  if ! cmp -s "$check/package-lock.json" "$stamp" 2>/dev/null; then
    echo "Installing the report checks' npm packages into $check/node_modules"
    (cd "$check" && npm ci --ignore-scripts --no-audit --no-fund)
    cp "$check/package-lock.json" "$stamp"
  fi
fi
