#!/usr/bin/env bash
# Builds the Debian package from the build folder, unpacks it into a scratch root as dpkg
# would install it, and runs the installed program from there: --version, the manual page
# against --help (and the German, French and Spanish pages), the desktop entry and metainfo
# validated and translated, and a start-up under Xvfb that shows the start wizard, which it
# can only do after finding its files.
# Usage: PackageTest.sh BUILD_DIR SCRATCH_DIR VERSION
# Ends with 77 (skipped) where a program it needs is missing; tools/install-deps.sh test
# installs them all.
set -euo pipefail

build=$1
scratch=$2
version=$3
readonly kSkipped=77

# file: cpack's DEB generator asks it which files are programs, to find their libraries.
for tool in dpkg-deb dpkg-shlibdeps cpack file desktop-file-validate appstreamcli man tmux \
  xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing (tools/install-deps.sh test installs it)"
    exit "$kSkipped"
  fi
done

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch/out" "$scratch/root" "$scratch/home"
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$scratch/cpack.log")"
deb=$(ls "$scratch"/out/pellimore_*.deb)
dpkg-deb -x "$deb" "$scratch/root"

depends=$(dpkg-deb -f "$deb" Depends)
for package in qt6-qpa-plugins qt6-wayland libqt6widgets6 libncursesw6; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done

usr=$scratch/root/usr
program=$usr/bin/pellimore
[[ -L "$program" && -x "$program" ]] || fail "no program at /usr/bin/pellimore"
for file in lib/pellimore/config.txt lib/pellimore/fingers.txt \
  share/applications/org.brackenfold.pellimore.desktop \
  share/metainfo/org.brackenfold.pellimore.metainfo.xml \
  share/icons/hicolor/scalable/apps/pellimore.svg share/icons/hicolor/48x48/apps/pellimore.png \
  share/man/man1/pellimore.1.gz share/man/man1/pellimore-terminal.1.gz \
  share/man/de/man1/pellimore.1.gz share/man/es/man1/pellimore.1.gz \
  share/man/fr/man1/pellimore.1.gz \
  share/doc/pellimore/copyright share/doc/pellimore/changelog.gz; do
  [[ -f "$usr/$file" ]] || fail "not installed: /usr/$file"
done
ls "$usr"/lib/pellimore/exercises/*.txt >/dev/null || fail "no exercises installed"

# Nothing of the user's is read from the tester's own folders.
export HOME=$scratch/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
export XDG_RUNTIME_DIR=$HOME/runtime PELLIMORE_MESSAGES_TO_STDERR=1
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY DISPLAY

out=$("$program" --version) || fail "--version ended with $?"
[[ "$out" == "Pellimore $version"$'\n'* ]] || fail "--version printed: $out"

# The installed program finds its catalogues beside itself.
usage=$(LC_ALL=C.UTF-8 LANGUAGE=de "$program" --help | head -n 1)
[[ "$usage" == "Aufruf: pellimore "* ]] || fail "--help in German began: $usage"
for language in de es fr; do
  [[ -f "$usr/lib/pellimore/locale/$language/LC_MESSAGES/pellimore.mo" ]] ||
    fail "no $language catalogue installed"
done

status=0
"$program" --no-such-option 2>/dev/null || status=$?
[[ $status -eq 2 ]] || fail "an unknown option ended with $status, not 2"

entry=$usr/share/applications/org.brackenfold.pellimore.desktop
metainfo=$usr/share/metainfo/org.brackenfold.pellimore.metainfo.xml
desktop-file-validate "$entry" || fail "desktop entry"
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "metainfo"
# Both speak every language shipped: a menu and a software centre in German show German.
for language in de es fr; do
  for key in GenericName Comment Keywords; do
    grep -q "^$key\[$language\]=." "$entry" || fail "the desktop entry has no $key[$language]"
  done
  for element in summary p keyword; do
    grep -q "<$element xml:lang=\"$language\">" "$metainfo" ||
      fail "the metainfo has no $element in $language"
  done
done

# Every option and exit status of --help is in the manual page as well.
manual=$(MANWIDTH=200 man --warnings -l "$usr/share/man/man1/pellimore.1.gz" 2>&1) ||
  fail "man: $manual"
[[ "$manual" != *warning* ]] || fail "the manual page has warnings: $manual"
while read -r option; do
  [[ "$manual" == *"$option"* ]] || fail "the manual page lacks $option"
done < <("$program" --help | grep -oE -- '(^| )--?[a-z]+' | tr -d ' ' | sort -u)
statuses=$(sed -n '/^EXIT STATUS/,/^[A-Z]/p' <<<"$manual")
for status in 0 1 2; do
  grep -qE "^ +$status  " <<<"$("$program" --help)" || fail "--help lacks exit status $status"
  grep -qE "^ +$status +[^ ]" <<<"$statuses" || fail "the manual page lacks exit status $status"
done
# The translated pages: without warnings, every option there, and in their own language (none
# of the English page's description left in them).
for language in de es fr; do
  page=$usr/share/man/$language/man1/pellimore.1.gz
  translated=$(MANWIDTH=200 man --warnings -l "$page" 2>&1) || fail "man ($language): $translated"
  [[ "$translated" != *warning* ]] || fail "the $language manual page has warnings: $translated"
  while read -r option; do
    [[ "$translated" == *"$option"* ]] || fail "the $language manual page lacks $option"
  done < <("$program" --help | grep -oE -- '(^| )--?[a-z]+' | tr -d ' ' | sort -u)
  [[ "$translated" != *"Pellimore is a typing tutor"* ]] ||
    fail "the $language manual page is in English"
done

# In the terminal, the installed program reads the user's own layouts, lists the course it
# builds for the first of them, and lists the user's own copy of a bundled exercise in its
# place (the last, after the course and the other texts).
mkdir -p "$XDG_CONFIG_HOME/pellimore" "$XDG_DATA_HOME/pellimore/exercises"
{ echo "My Own Layout"; sed -n 2,9p "$usr/lib/pellimore/fingers.txt"; } \
  >"$XDG_CONFIG_HOME/pellimore/fingers.txt"
last=$(cd "$usr/lib/pellimore/exercises" && ls | sort | tail -1)
printf 'My own first steps\n=====\nfff jjj\n' >"$XDG_DATA_HOME/pellimore/exercises/$last"
socket=$scratch/tmux.socket
# In English whatever the machine's language: the lessons are listed by their titles in it.
# The program's own id, kept by the shell it replaces, so that its end can be waited for.
tmux -S "$socket" new-session -d -x 100 -y 40 \
  "sh -c 'echo \$\$ >\"$scratch/terminal.pid\"; LC_ALL=C.UTF-8 LANGUAGE= TERM=xterm-256color exec \"$program\" --terminal'; sleep 60"
screen=
for _ in $(seq 100); do
  screen=$(tmux -S "$socket" capture-pane -p)
  [[ "$screen" == *"My Own Layout"* ]] && break
  sleep 0.1
done
[[ "$screen" == *"01 Home keys: a s d f j k l ;"* ]] ||
  fail "the terminal did not list the course of the user's own layout: $screen"
# Down past the end of the list stops on its last entry.
for _ in $(seq 80); do
  tmux -S "$socket" send-keys Down
done
for _ in $(seq 100); do
  screen=$(tmux -S "$socket" capture-pane -p)
  [[ "$screen" == *"My own first steps"* ]] && break
  sleep 0.1
done
tmux -S "$socket" kill-server
[[ "$screen" == *"My Own Layout"* && "$screen" == *"My own first steps"* ]] ||
  fail "the terminal did not show the user's own layout and exercise: $screen"
# The choice read the history, which the program closes as it ends: its files go only then.
terminal_pid=$(cat "$scratch/terminal.pid" 2>/dev/null || true)
for _ in $(seq 100); do
  [[ -n "$terminal_pid" ]] && kill -0 "$terminal_pid" 2>/dev/null || break
  sleep 0.1
done
rm -r "$XDG_CONFIG_HOME/pellimore" "$XDG_DATA_HOME/pellimore"

# The installed program starts on a display and shows its start wizard.
cat >"$scratch/start.sh" <<'INNER'
#!/usr/bin/env bash
# Inside the virtual display: starts the program, waits for the wizard, ends the program.
program=$1
"$program" &
pid=$!
for _ in $(seq 200); do
  if xdotool search --onlyvisible --pid "$pid" --name '^Choose source exercise$' >/dev/null; then
    kill "$pid"
    wait "$pid" 2>/dev/null
    exit 0
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null
wait "$pid"
echo "no start wizard came up (the program ended with $?)"
exit 1
INNER
chmod +x "$scratch/start.sh"
xvfb-run -a -s '-screen 0 1280x1024x24' "$scratch/start.sh" "$program" ||
  fail "the installed program did not start on Xvfb"
echo "PASSED: $(basename "$deb") installs and starts"
