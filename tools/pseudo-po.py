#!/usr/bin/env python3
"""Makes the test language en@pseudo from pellimore.pot: every text bracketed, its letters
accented and about 40 % longer ("Start" becomes "[Ŝţáŕţ ~~~]"), so that a screen in it shows at
once a text that does not go through the catalogue (it stays plain) and one that is cut off
(its closing bracket is missing). Format directives (%lld, %.0f, %1, %n), the line breaks and
the tab stops stay as they are. The accents are those of Windows-1252, which the core's own
texts are held in, so that they survive its conversions.
Usage: pseudo-po.py pellimore.pot en@pseudo.po
"""
import math
import re
import sys

ACCENTS = str.maketrans(
    "aceinosuyzACDEINOSUYZ",
    "áçéíñöšüýžÅÇÐÉÎÑÖŠÜÝŽ",
)
# What a front end reads and must get back unchanged.
PROTECTED = re.compile(
    r"%[-+ #0]*(?:\d+|\*)?(?:\.\d+)?(?:hh|h|ll|l|L|z|j|t)?[diouxXeEfFgGcsp%]"
    r"|%\d+|%n|<[^<>]*>|&[a-z]+;|[\n\t]"
)
# The most tildes that stand together in the padding.
PADDING_GROUP = 10


def pseudo(text):
    if text == "":
        return ""
    pieces = []
    last = 0
    for match in PROTECTED.finditer(text):
        pieces.append(text[last:match.start()].translate(ACCENTS))
        pieces.append(match.group(0))
        last = match.end()
    pieces.append(text[last:].translate(ACCENTS))
    body = "".join(pieces)
    tildes = max(1, math.ceil(len(text) * 0.4) - 3)
    # In groups, so that the padding of a long text wraps as the words of a longer
    # translation do, rather than standing as one word wider than any window.
    padding = " ".join("~" * min(PADDING_GROUP, tildes - start)
                       for start in range(0, tildes, PADDING_GROUP))
    # A text that starts or ends a line keeps the break outside the brackets.
    head = ""
    while body.startswith("\n"):
        head += "\n"
        body = body[1:]
    tail = ""
    while body.endswith(("\n", "\t")):
        tail = body[-1] + tail
        body = body[:-1]
    return head + "[" + body + " " + padding + "]" + tail


def unquote(line):
    value = line[line.index('"') + 1:line.rindex('"')]
    return re.sub(r'\\(.)', lambda m: {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}.get(
        m.group(1), "\\" + m.group(1)), value)


def quote(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    lines = escaped.split("\n")
    parts = [line + "\\n" for line in lines[:-1]] + [lines[-1]]
    parts = [part for part in parts if part != ""] or [""]
    if len(parts) == 1:
        return '"' + parts[0] + '"'
    return '""\n' + "\n".join('"' + part + '"' for part in parts)


def entries(pot):
    entry, field = {}, None
    for line in pot.splitlines():
        line = line.strip()
        if line.startswith('"') and field is not None:
            entry[field] += unquote(line)
            continue
        if not line or line.startswith("#"):
            continue
        keyword = line.split(None, 1)[0]
        if keyword in ("msgctxt", "msgid") and any(k.startswith("msgstr") for k in entry):
            yield entry
            entry = {}
        field = keyword
        entry[field] = unquote(line)
    if "msgid" in entry:
        yield entry


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        pot = f.read()
    out = [
        'msgid ""',
        'msgstr ""',
        '"Project-Id-Version: Pellimore\\n"',
        '"PO-Revision-Date: 2027-01-01 00:00+0000\\n"',
        '"Last-Translator: tools/pseudo-po.py\\n"',
        '"Language-Team: none\\n"',
        '"Language: en@pseudo\\n"',
        '"MIME-Version: 1.0\\n"',
        '"Content-Type: text/plain; charset=UTF-8\\n"',
        '"Content-Transfer-Encoding: 8bit\\n"',
        '"Plural-Forms: nplurals=2; plural=(n != 1);\\n"',
        "",
    ]
    for entry in entries(pot):
        msgid = entry["msgid"]
        if msgid == "":
            continue
        if "msgctxt" in entry:
            out.append("msgctxt " + quote(entry["msgctxt"]))
        out.append("msgid " + quote(msgid))
        if "msgid_plural" in entry:
            out.append("msgid_plural " + quote(entry["msgid_plural"]))
            out.append("msgstr[0] " + quote(pseudo(msgid)))
            out.append("msgstr[1] " + quote(pseudo(entry["msgid_plural"])))
        elif entry.get("msgctxt") == "decimal separator":
            # A number stays a number: the separator becomes the comma of most languages.
            out.append('msgstr ","')
        elif entry.get("msgctxt") == "language code":
            # A document still declares a valid language: English, of a private variety.
            out.append('msgstr "en-x-pseudo"')
        else:
            out.append("msgstr " + quote(pseudo(msgid)))
        out.append("")
    with open(target, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
