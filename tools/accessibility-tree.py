#!/usr/bin/python3
"""Prints what a screen reader finds in Pellimore's windows: every accessible object of the
running program by role and name, with its description, its text and caret, and its value.
Usage: accessibility-tree.py TITLE   (the heading printed before the tree)
       accessibility-tree.py --wait-for-focus NAME   (waits until the object of that name has
                                                      the keyboard, up to ten seconds)
Run on an AT-SPI bus (tools/accessibility-dump.sh sets one up)."""
import sys
import time

import pyatspi


def describe(node):
    parts = [node.getRoleName(), '"%s"' % node.name]
    if node.description:
        parts.append("description=%r" % node.description)
    try:
        text = node.queryText()
        content = text.getText(0, min(text.characterCount, 60))
        parts.append("text=%r caret=%d" % (content, text.caretOffset))
    except NotImplementedError:
        pass
    try:
        parts.append("value=%g" % node.queryValue().currentValue)
    except NotImplementedError:
        pass
    states = node.getState()
    if states.contains(pyatspi.STATE_FOCUSED):
        parts.append("[focused]")
    return " ".join(parts)


def walk(node, depth, out):
    out.append("  " * depth + describe(node))
    for child in node:
        if child is not None:
            walk(child, depth + 1, out)


def focused(node, name):
    states = node.getState()
    if node.name == name and states.contains(pyatspi.STATE_FOCUSED):
        return True
    return any(child is not None and focused(child, name) for child in node)


def wait_for_focus(name):
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name and "pellimore" in app.name.lower():
                for window in app:
                    if window is not None and focused(window, name):
                        return 0
        time.sleep(0.1)
    print("accessibility-tree.py: %r never had the keyboard" % name, file=sys.stderr)
    return 1


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--wait-for-focus":
        sys.exit(wait_for_focus(sys.argv[2]))
    title = sys.argv[1] if len(sys.argv) > 1 else "Pellimore"
    out = ["== " + title]
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name and "pellimore" in app.name.lower():
            for window in app:
                if window is not None and window.getState().contains(pyatspi.STATE_SHOWING):
                    walk(window, 0, out)
    print("\n".join(out))


if __name__ == "__main__":
    main()
