#!/usr/bin/env bash
# Every program that the build, the tests, the package build and the benchmarks call must
# come from a package that tools/install-deps.sh installs for them (the run set, the test,
# package or bench set, and what those depend on), or from the base that every Debian
# machine with a C++ compiler has (the required packages, build-essential, cmake and git).
# A used machine that happens to have the program passes every other test all the same,
# while a new contributor's first `make test` fails, or skips the part that needed it.
# The programs are found where the scripts ask for them (command -v, a `for tool in ...`
# list, `-x /usr/...`, node's execFileSync('...'), CMake's find_program, a test command's
# bare program name) and in the table below, for those started from C++, by another
# program or by a path. The scripts are those under tests/, the ones a test's CMake names,
# and what those read in. Run it once the set is installed: `make test` runs it for the test set
# (as a test), `make package` and `make bench` for theirs.
# Usage: tools/check-install-sets.sh [test|package|bench]
# Ends with 77 (skipped) on a machine without dpkg.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
checked=${1:-test}
readonly kSkipped=77

# The scripts whose programs each set must bring: "set|folder or file".
readonly kScripts=(
  "test|tests"
  "package|tools/build-package.sh"
)
# Programs that no scan of the scripts finds: "set|program|where it is started".
readonly kStartedElsewhere=(
  "test|tmux|tests/terminal/TmuxSession.cpp runs the terminal program inside it"
  "test|xauth|tests/app/PackageTest.sh: xvfb-run gives the virtual display its key with it"
  "test|Xvfb|tests/app/PackageTest.sh: xvfb-run starts it"
  "test|chromium|tools/report-check/browser.mjs starts it for the report's checks"
  "test|python3|tests/tools/CMakeLists.txt runs the layer check with it"
  "bench|Xvfb|bench/keypixel/VirtualDisplay.cpp starts the display of bench-key-to-pixel"
  "bench|openbox|bench/keypixel/VirtualDisplay.cpp starts it on that display"
  "bench|xterm|bench/keypixel/KeyToPixelMain.cpp times it beside the program"
  "bench|wc|bench/exercise/ExerciseBench.cpp counts the lines of a file with it"
)

command -v dpkg-query >/dev/null || {
  echo "SKIPPED: dpkg-query is missing; the install sets are Debian packages"
  exit "$kSkipped"
}

# The packages a fresh machine has once the set is installed: the set, the run set and the
# base, and everything they depend on. Of a choice of alternatives every installed one
# counts, and a virtual package stands for every installed package that provides it.
allowed_packages() {
  local roots
  roots=$("$source_dir/tools/install-deps.sh" --list "$checked")
  dpkg-query -W -f='${db:Status-Status}\t${Package}\t${Essential}\t${Priority}\t${Provides}\t${Pre-Depends}, ${Depends}\n' |
    awk -F'\t' -v roots="$roots build-essential cmake git ca-certificates" '
    # The package names of a relation field: "a (>= 1), b:any | c" gives a, b and c.
    function names(field, out,    parts, n, i, name) {
      gsub(/\([^)]*\)|\[[^]]*\]|<[^>]*>/, "", field)
      n = split(field, parts, /[,|]/)
      for (i = 1; i <= n; i++) {
        name = parts[i]
        gsub(/[ \t]/, "", name)
        sub(/:.*/, "", name)
        if (name != "") {
          out[name] = 1
        }
      }
    }
    BEGIN {
      n = split(roots, root, /[ \n]+/)
      for (i = 1; i <= n; i++) {
        queue[queued++] = root[i]
      }
    }
    $1 == "installed" {
      present[$2] = 1
      depends[$2] = $6
      if ($3 == "yes" || $4 == "required") {
        queue[queued++] = $2
      }
      split("", provided)
      names($5, provided)
      for (name in provided) {
        providers[name] = providers[name] " " $2
      }
    }
    END {
      for (at = 0; at < queued; at++) {
        name = queue[at]
        if (name in seen) {
          continue
        }
        seen[name] = 1
        split("", candidates)
        if (name in present) {
          candidates[name] = 1
        }
        n = split(providers[name], provider, " ")
        for (i = 1; i <= n; i++) {
          candidates[provider[i]] = 1
        }
        for (package in candidates) {
          if (package in allowed) {
            continue
          }
          allowed[package] = 1
          print package
          split("", needed)
          names(depends[package], needed)
          for (dependency in needed) {
            queue[queued++] = dependency
          }
        }
      }
    }' | sort -u
}

# The scripts of the set, as paths from the source folder: those of kScripts, those that a
# test's CMake names, and what they read in (a shell script's `source "$root/..."`, the
# other modules beside a node script).
scripts() {
  local entry file
  local -A seen=()
  local queue=()
  for entry in "${kScripts[@]}"; do
    [[ "${entry%%|*}" == "$checked" ]] || continue
    while IFS= read -r file; do
      queue+=("$file")
    done < <(find "${entry#*|}" -path '*/node_modules' -prune -o -type f \
      \( -name '*.sh' -o -name '*.mjs' -o -name '*.js' -o -name '*.py' \) -print | sort)
    if [[ "${entry#*|}" == tests ]]; then
      while IFS= read -r file; do
        queue+=("$file")
      done < <(find tests -name CMakeLists.txt -print0 | xargs -0 -r awk '
        {
          line = $0
          while (match(line, /\$\{CMAKE_(CURRENT_)?SOURCE_DIR\}\/[A-Za-z0-9_.\/-]+\.(sh|mjs|js|py)/)) {
            path = substr(line, RSTART, RLENGTH)
            line = substr(line, RSTART + RLENGTH)
            folder = FILENAME
            sub(/\/?CMakeLists\.txt$/, "", folder)
            if (path ~ /^\$\{CMAKE_CURRENT/) {
              sub(/^\$\{CMAKE_CURRENT_SOURCE_DIR\}/, folder, path)
            } else {
              sub(/^\$\{CMAKE_SOURCE_DIR\}\//, "", path)
            }
            print path
          }
        }')
    fi
  done
  while ((${#queue[@]} > 0)); do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    [[ -f "$file" && -z "${seen[$file]:-}" && "$file" != tools/check-install-sets.sh ]] || continue
    seen[$file]=1
    echo "$file"
    case "$file" in
      *.sh)
        while IFS= read -r entry; do
          queue+=("$entry")
        done < <(grep -oE '^\s*(source|\.) "\$root/[^"]+"' "$file" | sed -E 's/.*\$root\/([^"]+)"/\1/')
        ;;
      *.mjs | *.js)
        while IFS= read -r entry; do
          queue+=("$entry")
        done < <(find "$(dirname "$file")" -maxdepth 1 -name '*.mjs' | sed 's|^\./||' | sort)
        ;;
    esac
  done
}

# "program|where" for every program that the set's scripts and CMake ask for, then the
# table's.
programs() {
  cd "$source_dir"
  local file
  while IFS= read -r file; do
    case "$file" in
      *.sh)
        awk '
          {
            line = $0
            while (line ~ /\\$/ && (getline more) > 0) {
              sub(/\\$/, "", line)
              line = line more
            }
            if (match(line, /for tool in [^;]*/)) {
              n = split(substr(line, RSTART + 12, RLENGTH - 12), words, " ")
              for (i = 1; i <= n; i++) {
                print words[i] "|" FILENAME " asks for it"
              }
            }
            while (match(line, /command -v "?[A-Za-z][A-Za-z0-9._+-]*/)) {
              name = substr(line, RSTART + 11, RLENGTH - 11)
              sub(/^"/, "", name)
              print name "|" FILENAME " asks for it"
              line = substr(line, RSTART + RLENGTH)
            }
            while (match(line, /-x \/usr\/[A-Za-z0-9._\/+-]+/)) {
              print substr(line, RSTART + 3, RLENGTH - 3) "|" FILENAME " asks for it"
              line = substr(line, RSTART + RLENGTH)
            }
          }' "$file"
        ;;
      *.mjs | *.js)
        awk '
          {
            line = $0
            while (match(line, /(execFileSync|execFile|spawnSync|spawn)\(\x27[A-Za-z][A-Za-z0-9._+-]*\x27/)) {
              call = substr(line, RSTART, RLENGTH)
              sub(/^[^\x27]*\x27/, "", call)
              sub(/\x27$/, "", call)
              print call "|" FILENAME " runs it"
              line = substr(line, RSTART + RLENGTH)
            }
          }' "$file"
        ;;
    esac
  done < <(scripts)
  # What the build needs comes with the run set, which every set includes; a test's
  # command that is a bare name, not one of the build's own programs, is run from the path.
  local cmake_files targets
  cmake_files=$(find . -path ./build -prune -o -path '*/node_modules' -prune -o \
    \( -name CMakeLists.txt -o -name '*.cmake' \) -print | sort)
  targets=$(xargs -r grep -hoE '(add_executable|add_custom_target|pellimore_add_[a-z]+)\( *[A-Za-z0-9_.+-]+' \
    <<<"$cmake_files" | sed -E 's/.*\( *//' | sort -u | tr '\n' ' ')
  xargs -r awk -v set="$checked" -v targets="$targets" <<<"$cmake_files" '
      BEGIN {
        n = split(targets, list, " ")
        for (i = 1; i <= n; i++) {
          target[list[i]] = 1
        }
      }
      {
        line = $0
        while (match(line, /find_program\([A-Za-z_]+ +[A-Za-z][A-Za-z0-9._+-]*/)) {
          n = split(substr(line, RSTART, RLENGTH), words, /[( ]+/)
          print words[n] "|" substr(FILENAME, 3) " finds it"
          line = substr(line, RSTART + RLENGTH)
        }
        if (set == "test" && FILENAME ~ /^\.\/tests\// && match(line, /COMMAND +[a-z][a-z0-9._+-]*( |$)/)) {
          n = split(substr(line, RSTART, RLENGTH), words, / +/)
          if (!(words[2] in target)) {
            print words[2] "|" substr(FILENAME, 3) " runs a test with it"
          }
        }
      }'
  for entry in "${kStartedElsewhere[@]}"; do
    [[ "${entry%%|*}" == "$checked" ]] && echo "${entry#*|}"
  done
  return 0
}

# The package that holds a file, by its own path or the one its links lead to; bookworm's
# packages may list under /bin a program that stands in /usr/bin.
owner() {
  local path variant found
  for path in "$1" "$(realpath "$1")"; do
    for variant in "$path" "${path#/usr}" "/usr${path#/usr}"; do
      found=$(dpkg-query -S "$variant" 2>/dev/null | grep -v '^diversion' | head -n 1) || true
      if [[ -n "$found" ]]; then
        echo "${found%%:*}"
        return 0
      fi
    done
  done
  return 1
}

declare -A where=()
while IFS='|' read -r program place; do
  [[ -n "${where[$program]:-}" ]] || where[$program]=$place
done < <(programs)
allowed=$(allowed_packages)

# Of every copy of the program on the path, the first that an allowed package installs; a
# program of the user's own (under /usr/local, a version manager's) may stand before it.
failures=0
for program in $(printf '%s\n' "${!where[@]}" | sort); do
  place=${where[$program]}
  verdict=
  while IFS= read -r path; do
    if ! package=$(owner "$path"); then
      verdict=${verdict:-"FAILED: $program ($place) is $path, which no Debian package installs"}
    elif ! grep -qxF "$package" <<<"$allowed"; then
      verdict="FAILED: $program ($place) comes from $package, which the $checked set of"
      verdict+=" tools/install-deps.sh does not install: a fresh machine lacks it"
    else
      verdict="ok: $program from $package ($place)"
      break
    fi
  done < <(if [[ "$program" == /* ]]; then [[ -x "$program" ]] && echo "$program"; else type -P -a "$program"; fi)
  if [[ -z "$verdict" ]]; then
    verdict="FAILED: $program ($place) is not installed: add its package to the $checked set of"
    verdict+=" tools/install-deps.sh, or run tools/install-deps.sh $checked"
  fi
  echo "$verdict"
  [[ "$verdict" == ok:* ]] || failures=$((failures + 1))
done
((failures == 0)) || exit 1
echo "PASSED: the $checked set brings all ${#where[@]} programs that its scripts and CMake call"
