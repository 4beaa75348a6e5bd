#!/usr/bin/env python3
"""Writes the layout and dead-key sections of data/keyboards.txt from the X keyboard
database (xkb-data, compiled with xkbcomp) and the X compose table (libx11-data).

    tools/keyboards-from-xkb.py > /tmp/levels.txt

The boards and the comments at the top of data/keyboards.txt are written by hand; this
prints what follows them. Only characters that Windows-1252 holds are kept, since that is
what the program types: a level whose character it lacks is written "none", and a dead key
whose own character it lacks is left out with every letter it makes.
"""

import re
import subprocess
import sys
import tempfile

# The layouts of fingers.txt: their name there, the board they are drawn on and the xkb
# symbols they come from.
LAYOUTS = [
    ("US QWERTY", "ANSI", "us"),
    ("UK QWERTY", "ISO", "gb(extd)"),
    ("US Dvorak", "ANSI", "us(dvorak)"),
    ("Colemak", "ANSI", "us(colemak)"),
    ("French AZERTY", "ISO", "fr"),
    ("German QWERTZ", "ISO", "de"),
    ("Spanish QWERTY", "ISO", "es"),
]

# The character keys of the main block, by their xkb names; LSGT only on ISO boards.
KEYS = (["TLDE"] + ["AE%02d" % i for i in range(1, 13)] +
        ["AD%02d" % i for i in range(1, 13)] + ["BKSL"] +
        ["AC%02d" % i for i in range(1, 12)] + ["LSGT"] +
        ["AB%02d" % i for i in range(1, 11)])

# The spacing character each dead key stands for: its accent, or for the ring above the
# degree sign, which is what it gives before a space. The caron, breve, ogonek, double acute
# and dot have no such character in Windows-1252, so their dead keys are left out.
DEAD = {
    "dead_grave": "`", "dead_acute": "\u00b4", "dead_circumflex": "^", "dead_tilde": "~",
    "dead_diaeresis": "\u00a8", "dead_cedilla": "\u00b8", "dead_macron": "\u00af",
    "dead_abovering": "\u00b0",
}

KEYSYMDEF = "/usr/include/X11/keysymdef.h"
COMPOSE = "/usr/share/X11/locale/en_US.UTF-8/Compose"


def keysym_chars():
    chars = {}
    pattern = re.compile(r"#define XK_(\w+)\s+0x[0-9a-fA-F]+\s*/\*.*U\+([0-9A-Fa-f]{4,6})")
    with open(KEYSYMDEF, encoding="utf-8") as header:
        for line in header:
            match = pattern.match(line)
            if match:
                chars.setdefault(match.group(1), chr(int(match.group(2), 16)))
    return chars


def in_cp1252(ch):
    try:
        ch.encode("cp1252")
        return True
    except UnicodeEncodeError:
        return False


def symbol_char(name, chars):
    if re.fullmatch(r"U[0-9A-Fa-f]{4,6}", name):
        return chr(int(name[1:], 16))
    if len(name) == 1:
        return name
    return chars.get(name)


def compile_symbols(symbols):
    keymap = ('xkb_keymap { xkb_keycodes { include "evdev+aliases(qwerty)" }; '
              'xkb_types { include "complete" }; xkb_compat { include "complete" }; '
              'xkb_symbols { include "pc+%s" }; };' % symbols)
    with tempfile.TemporaryDirectory() as folder:
        source = folder + "/source.xkb"
        compiled = folder + "/compiled.xkb"
        with open(source, "w", encoding="utf-8") as out:
            out.write(keymap)
        subprocess.run(["xkbcomp", "-w0", "-xkb", source, compiled], check=True,
                       stderr=subprocess.DEVNULL)
        with open(compiled, encoding="utf-8") as compiled_file:
            text = compiled_file.read()
    levels = {}
    for match in re.finditer(r"key <(\w+)>\s*\{[^}\[]*?(?:symbols\[Group1\]\s*=\s*)?\[([^\]]*)\]", text):
        levels[match.group(1)] = [s.strip() for s in match.group(2).split(",")]
    return levels


def token(name, chars):
    if name in DEAD:
        return "dead" + DEAD[name]
    ch = symbol_char(name, chars)
    if ch is None or len(ch) != 1 or not in_cp1252(ch) or ch.isspace() or ord(ch) < 0x21:
        return "none"
    return ch


def compose_table(chars, used_dead):
    table = {}
    line_pattern = re.compile(r'^<(dead_\w+)>\s+<(\w+)>\s*:\s*"(.)"')
    with open(COMPOSE, encoding="utf-8") as compose:
        for line in compose:
            match = line_pattern.match(line)
            if not match or match.group(1) not in used_dead:
                continue
            base = symbol_char(match.group(2), chars)
            result = match.group(3)
            if base is None or not base.isalpha() or not base.isascii():
                continue
            if in_cp1252(result) and result != base:
                table.setdefault(DEAD[match.group(1)], {}).setdefault(base, result)
    return table


def main():
    chars = keysym_chars()
    used_dead = set()
    out = []
    for name, board, symbols in LAYOUTS:
        levels = compile_symbols(symbols)
        out.append("")
        out.append("layout:%s:%s" % (board, name))
        for key in KEYS:
            if key == "LSGT" and board != "ISO":
                continue
            names = (levels.get(key, []) + ["NoSymbol"] * 4)[:4]
            used_dead.update(n for n in names if n in DEAD)
            tokens = [token(n, chars) for n in names]
            while tokens and tokens[-1] == "none":
                tokens.pop()
            if tokens:
                out.append("key:%s %s" % (key, " ".join(tokens)))
    table = compose_table(chars, used_dead)
    out.append("")
    for dead in sorted(table):
        pairs = " ".join(base + result for base, result in sorted(table[dead].items()))
        out.append("dead:%s %s" % (dead, pairs))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
