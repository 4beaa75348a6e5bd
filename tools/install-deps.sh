#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Pellimore need,
# asking apt-get only for those that are missing. Usage: install-deps.sh [run|test|bench|fuzz]
set -euo pipefail

what=${1:-test}
packages=(cmake ninja-build g++ make pkg-config qt6-base-dev libgl-dev libncurses-dev fonts-dejavu-core)
case "$what" in
  test) packages+=(libgtest-dev libgmock-dev tmux ncurses-term xauth xvfb fonts-dejavu-core clang libclang-rt-14-dev xdotool imagemagick) ;;
  bench) packages+=(libbenchmark-dev libgtest-dev libgmock-dev) ;;
  fuzz) packages+=(clang libclang-rt-14-dev) ;;
  run) ;;
  *) echo "install-deps.sh: unknown set '$what'" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-deps.sh: not root and no sudo; install ${missing[*]} by hand" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
