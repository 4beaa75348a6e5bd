#!/usr/bin/env python3
"""Checks the layers of Pellimore's tree from the includes of its source files.

Prints the include edges between folders (a folder of the core, `terminal`, each
sub-folder of `gui`, and `app`, the program's entry that picks a front end), and fails when
  - the folders' includes form a cycle,
  - a core file includes Qt, curses or a front-end folder,
  - a front end includes the other.
Run by `make test` (the test layer-check); `--edges` prints the edges, `--root DIR`
checks another tree (the test's fixtures).
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORE = {"platform", "exercise", "settings", "choice", "results", "history", "drawing",
        "view", "keyboard", "language", "course", "practice", "session"}
FRONT_ENDS = {"gui", "terminal"}
# The program's entry, which picks a front end, stands on both.
ENTRY = {"app"}
# Headers of Qt and curses, by the names their includes use.
QT_OR_CURSES = re.compile(r"^(Q[A-Za-z0-9]+|Qt[A-Za-z]+/.*|q[a-z0-9_]+\.h|n?curses(w)?\.h|"
                          r"ncursesw/.*|term\.h|panel\.h|menu\.h|form\.h)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def node_of(path):
    """The folder a source path belongs to: gui/SUB for the window, else its top folder."""
    parts = pathlib.PurePosixPath(path).parts
    if not parts:
        return None
    if parts[0] == "gui" and len(parts) > 2:
        return "gui/" + parts[1]
    return parts[0]


def layer_of(node):
    top = node.split("/")[0]
    if top in CORE:
        return "core"
    if top in FRONT_ENDS:
        return top
    if top in ENTRY:
        return "entry"
    return None


def sources():
    for folder in sorted(CORE | FRONT_ENDS | ENTRY):
        base = ROOT / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix in (".h", ".cpp") and path.is_file():
                yield path.relative_to(ROOT).as_posix()


def read_includes(path):
    with open(ROOT / path, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1), match.group(2)


def find_cycle(edges):
    """One cycle of the graph as a list of nodes, or None (depth-first, three colours)."""
    colour, stack = {}, []

    def visit(node):
        colour[node] = "grey"
        stack.append(node)
        for succ in sorted(edges.get(node, ())):
            if colour.get(succ) == "grey":
                return stack[stack.index(succ):] + [succ]
            if succ not in colour:
                found = visit(succ)
                if found:
                    return found
        stack.pop()
        colour[node] = "black"
        return None

    for node in sorted(edges):
        if node not in colour:
            found = visit(node)
            if found:
                return found
    return None


def main():
    global ROOT
    if "--root" in sys.argv:
        ROOT = pathlib.Path(sys.argv[sys.argv.index("--root") + 1]).resolve()
    edges, faults = {}, []
    for path in sources():
        here = node_of(path)
        layer = layer_of(here)
        for number, bracket, target in read_includes(path):
            where = f"{path}:{number}: #include {bracket}{target}"
            if bracket == "<":
                if layer == "core" and QT_OR_CURSES.match(target):
                    faults.append(f"{where}: the core includes Qt or curses")
                continue
            there = node_of(target)
            there_layer = layer_of(there) if there else None
            if there_layer is None or "/" not in target:
                continue
            if layer == "core" and there_layer != "core":
                faults.append(f"{where}: the core includes a front end")
            if layer in FRONT_ENDS and there_layer == "entry":
                faults.append(f"{where}: a front end includes the program's entry")
            if {layer, there_layer} == FRONT_ENDS:
                faults.append(f"{where}: one front end includes the other")
            if there != here:
                edges.setdefault(here, set()).add(there)
    if "--edges" in sys.argv:
        for node in sorted(edges):
            print(f"{node} -> {' '.join(sorted(edges[node]))}")
    cycle = find_cycle(edges)
    if cycle:
        faults.append("the folders' includes form a cycle: " + " -> ".join(cycle))
    for fault in faults:
        print(fault, file=sys.stderr)
    count = sum(len(targets) for targets in edges.values())
    print(f"check-layers: {len(edges)} folders, {count} include edges, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
