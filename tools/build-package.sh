#!/usr/bin/env bash
# Builds the Debian package from a configured and built folder and checks it: the desktop
# entry and the AppStream metainfo validated, then lintian over the whole package (the
# translated manual pages among it), which must report no error.
# Usage: tools/build-package.sh BUILD_DIR   (make package runs it on build/package)
set -euo pipefail

build=$(realpath "${1:?usage: build-package.sh BUILD_DIR}")
root=$(cd "$(dirname "$0")/.." && pwd)

# file: cpack's DEB generator asks it which files are programs, to find their libraries.
for tool in desktop-file-validate appstreamcli cpack dpkg-shlibdeps file lintian; do
  command -v "$tool" >/dev/null || {
    echo "build-package.sh: $tool is missing (tools/install-deps.sh package installs it)" >&2
    exit 1
  }
done

# As the build made them, with every language's translations merged in.
desktop-file-validate "$build/po/desktop/org.brackenfold.pellimore.desktop"
appstreamcli validate --no-net "$build/po/desktop/org.brackenfold.pellimore.metainfo.xml"

rm -f "$build"/pellimore_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/pellimore_*.deb)
# Errors fail the build; warnings and notes are shown for whoever reads on.
lintian --fail-on error --info "$deb"
echo "Built $deb"
