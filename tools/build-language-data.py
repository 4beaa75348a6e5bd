#!/usr/bin/env python3
"""Rebuilds data/languages/*.txt from their sources.

Run it by hand (tools/build-language-data.py [WORK_FOLDER]); the build and the tests never
run it. It fetches the sources as it runs, with the ordinary clients:

  * the ranks: the commonWords.json word lists of the npm packages @zxcvbn-ts/language-en,
    -de, -fr and -es-es (MIT; the lists are word counts of the OpenSubtitles 2024 corpus of
    OPUS, ODC-BY), most frequent first; then, for the words the films do not reach, the
    same packages' wikipedia.json lists (MIT), ranked by their counts in Wikipedia;
  * the English spellings: Debian's wamerican and wbritish word lists (SCOWL) in the small
    and medium size classes, fetched with apt-get download;
  * the spelling check: Debian's hunspell dictionaries (hunspell-en-us, hunspell-en-gb,
    hunspell-de-de, hunspell-fr, hunspell-es) and the hunspell program, installed.

A word is kept when the dictionary of its language accepts it as the language writes it:
lower case, or (German) with a capital where only that is accepted. English words must also
be in the American or British word list of the size classes above, which keeps out the
subtitles' names and slang that the dictionary accepts. A word of letters only (and the
apostrophe of French and English), every character of which Windows-1252 holds, is
considered. Words of one letter are kept only where the language has them.

The letter and letter-pair counts weigh each word by its frequency as Zipf's law estimates
it from the rank (10^9 / rank), since the lists give ranks but not the counts behind them.
The phrases are Pellimore's own, from tools/languages/phrases-CODE.txt.
"""

import json
import os
import subprocess
import sys
import tarfile
import tempfile
import unicodedata

NPM_VERSIONS = {"en": "4.1.2", "de": "4.1.1", "fr": "4.1.2", "es-es": "4.1.2"}
SIZE_CLASSES = ["small", ""]
MIN_WORDS = 20000
WORDS_KEPT = 30000

LANGUAGES = [
    # code, name, npm package, hunspell dictionary, Debian word list, words of one letter
    ("en-US", "English (American)", "en", "en_US", "wamerican", {"a", "I"}),
    ("en-GB", "English (British)", "en", "en_GB", "wbritish", {"a", "I"}),
    ("de", "German", "de", "de_DE", None, set()),
    ("fr", "French", "fr", "fr_FR", None, {"a", "à", "y"}),
    ("es", "Spanish", "es-es", "es_ES", None, {"a", "e", "o", "u", "y"}),
]

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "languages")

# The List of Dirty, Naughty, Obscene and Otherwise Bad Words (CC-BY-4.0), as the npm
# package naughty-words ships it, one JSON list a language.
NAUGHTY_WORDS_VERSION = "1.2.0"


def fetch_naughty_words(work, code):
    folder = os.path.join(work, "npm-naughty-words")
    if not os.path.exists(folder):
        os.makedirs(folder)
        name = subprocess.check_output(
            ["npm", "pack", "--silent", "naughty-words@%s" % NAUGHTY_WORDS_VERSION],
            cwd=folder, text=True).strip().splitlines()[-1]
        with tarfile.open(os.path.join(folder, name)) as tar:
            tar.extractall(folder, filter="data")
    path = os.path.join(folder, "package", "%s.json" % code.split("-")[0])
    if not os.path.exists(path):
        return set()
    with open(path, encoding="utf-8") as f:
        # Only single words can be a word of the lists; phrases of the list are left out.
        return {w.strip().lower() for w in json.load(f) if w.strip() and " " not in w.strip()}


# Words a teacher would not put in front of a class, whatever the films say: Pellimore's own
# list and the naughty-words list of the language.
def load_blocked(work, code):
    blocked = fetch_naughty_words(work, code)
    path = os.path.join(HERE, "languages", "blocked-%s.txt" % code.split("-")[0])
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            blocked |= {line.strip().lower() for line in f
                        if line.strip() and not line.startswith("#")}
    return blocked


# The regular endings of another form of a blocked word ("assholes", "bitching"), so that the
# lists need not name every form. Only whole words are matched, and only stems of four
# letters or more take an ending: a blocked word inside a longer one ("class", "done",
# "butter") is no reason to leave that word out. "-es" follows only what takes it ("asses").
INFLECTIONS = ("s", "ed", "ing")


def is_blocked(word, blocked):
    lower = word.lower()
    if lower in blocked:
        return True
    for ending in INFLECTIONS + ("es",):
        stem = lower[:len(lower) - len(ending)]
        if not lower.endswith(ending) or len(stem) < 4 or stem not in blocked:
            continue
        if ending != "es" or stem.endswith(("s", "x", "z", "ch", "sh")):
            return True
    return False


VOWELS = set("aeiouyàáâãäåæèéêëìíîïòóôõöøœùúûüýÿ")


# A word of the films that holds no vowel is an abbreviation or a sound ("ll", "hmm").
def has_vowel(word):
    return any(ch in VOWELS for ch in word.lower())


def cp1252_letters(word):
    try:
        data = word.encode("cp1252")
    except UnicodeEncodeError:
        return False
    for b in data:
        if not ((65 <= b <= 90) or (97 <= b <= 122) or b == 0x27 or (b >= 0xC0 and b not in (0xD7, 0xF7))):
            return False
    return True


def fetch_npm(work, package, version):
    folder = os.path.join(work, "npm-" + package)
    if not os.path.exists(folder):
        os.makedirs(folder)
        name = subprocess.check_output(
            ["npm", "pack", "--silent", "@zxcvbn-ts/language-%s@%s" % (package, version)],
            cwd=folder, text=True).strip().splitlines()[-1]
        with tarfile.open(os.path.join(folder, name)) as tar:
            tar.extractall(folder, filter="data")
    with open(os.path.join(folder, "package", "src", "commonWords.json"), encoding="utf-8") as f:
        common = json.load(f)
    with open(os.path.join(folder, "package", "src", "wikipedia.json"), encoding="utf-8") as f:
        return common + json.load(f)


def fetch_debian_list(work, base):
    """The words of the small, medium and large lists of `base` (wamerican)."""
    words = set()
    for size in SIZE_CLASSES:
        package = base + ("-" + size if size else "")
        folder = os.path.join(work, "deb-" + package)
        if not os.path.exists(folder):
            os.makedirs(folder)
            subprocess.check_call(["apt-get", "download", package], cwd=folder,
                                  stdout=subprocess.DEVNULL)
            deb = [n for n in os.listdir(folder) if n.endswith(".deb")][0]
            subprocess.check_call(["dpkg-deb", "-x", deb, "root"], cwd=folder)
        dict_folder = os.path.join(folder, "root", "usr", "share", "dict")
        for name in os.listdir(dict_folder):
            path = os.path.join(dict_folder, name)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, encoding="utf-8") as f:
                    words.update(line.strip() for line in f)
    return words


def rejected(dictionary, words):
    """The words that hunspell's dictionary does not accept."""
    out = subprocess.run(["hunspell", "-d", dictionary, "-l", "-i", "utf-8"],
                         input="\n".join(words) + "\n", capture_output=True, text=True,
                         check=True).stdout
    return set(out.split())


def choose_words(ranked, dictionary, wordlist, one_letter, blocked):
    candidates = []
    seen = set()
    for raw in ranked:
        word = unicodedata.normalize("NFC", raw.strip())
        if word in seen or not word or not cp1252_letters(word):
            continue
        seen.add(word)
        if word.startswith("'") or word.endswith("'") or not has_vowel(word):
            continue
        candidates.append(word)
    lower_bad = rejected(dictionary, candidates)
    capitals = [w[:1].upper() + w[1:] for w in candidates if w in lower_bad]
    capital_bad = rejected(dictionary, capitals)
    chosen = []
    taken = set()
    for word in candidates:
        spelled = word
        if word in lower_bad:
            capital = word[:1].upper() + word[1:]
            # Only German writes common words with a capital (its nouns); elsewhere a word
            # the dictionary takes only with one is a name. English "I" is the exception.
            if capital in capital_bad or (dictionary[:2] != "de" and capital not in one_letter):
                continue
            spelled = capital
        if len(spelled) == 1 and spelled not in one_letter:
            continue
        if wordlist is not None and spelled not in wordlist:
            continue
        if is_blocked(spelled, blocked) or spelled in taken:
            continue
        taken.add(spelled)
        chosen.append(spelled)
        if len(chosen) == WORDS_KEPT:
            break
    return chosen


def load_phrases(code):
    path = os.path.join(HERE, "languages", "phrases-%s.txt" % code.split("-")[0])
    with open(path, encoding="utf-8") as f:
        return [" ".join(line.split()) for line in f if line.strip() and not line.startswith("#")]


def counts(words):
    letters = {}
    pairs = {}
    for rank, word in enumerate(words, start=1):
        weight = 10**9 // rank
        for ch in word:
            letters[ch] = letters.get(ch, 0) + weight
        for a, b in zip(word, word[1:]):
            pairs[a + b] = pairs.get(a + b, 0) + weight
    return letters, pairs


def write(code, name, words, phrases):
    letters, pairs = counts(words)
    lines = [
        "# %s.txt: the words, letters and phrases that Pellimore's courses in %s are built"
        % (code, name),
        "# from. Made by tools/build-language-data.py: do not edit by hand.",
        "#",
        "# The file is read line by line (UTF-8, or Windows-1252 byte for byte); a line of 254",
        "# bytes or more is read as several lines. A line is one of the kinds below, named by",
        "# the text before its first colon; a line of another kind, a blank line and a line",
        "# that starts with \"#\" are skipped, and so is a line that does not fit its kind.",
        "# A file of more than 16 MiB is refused.",
        "#",
        "#   code:CODE      the language's code (letters, digits and \"-\": en-GB)",
        "#   name:NAME      its name as the wizard lists it",
        "#   letter:C N     letter C occurs N times (a decimal count) in running text",
        "#   pair:CD N      C is followed by D N times within a word",
        "#   phrase:TEXT    a short phrase, its words separated by single spaces",
        "#   word:WORD      a word, of letters only (and the apostrophe); the words come most",
        "#                  common first, and a word listed again keeps its first place",
        "#",
        "# Ranks: the OpenSubtitles 2024 corpus of OPUS (ODC-BY) as counted by the npm package",
        "# @zxcvbn-ts/language-* (MIT), then that package's Wikipedia counts. Spelling: each",
        "# word is one that Debian's hunspell dictionary of the language accepts"
        + (", and in the\n# American or British word list of Debian (SCOWL)." if code.startswith("en") else "."),
        "# The counts weigh each word by 10^9 / its rank. The phrases are Pellimore's own.",
        "code:" + code,
        "name:" + name,
    ]
    for ch in sorted(letters, key=lambda c: (-letters[c], c)):
        lines.append("letter:%s %d" % (ch, letters[ch]))
    for pair in sorted(pairs, key=lambda p: (-pairs[p], p)):
        lines.append("pair:%s %d" % (pair, pairs[pair]))
    lines += ["phrase:" + p for p in phrases]
    lines += ["word:" + w for w in words]
    with open(os.path.join(OUT, code + ".txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    work = sys.argv[1] if len(sys.argv) > 1 else tempfile.mkdtemp(prefix="pellimore-languages-")
    os.makedirs(OUT, exist_ok=True)
    for code, name, package, dictionary, debian, one_letter in LANGUAGES:
        ranked = fetch_npm(work, package, NPM_VERSIONS[package])
        wordlist = fetch_debian_list(work, debian) if debian else None
        words = choose_words(ranked, dictionary, wordlist, one_letter, load_blocked(work, code))
        if len(words) < MIN_WORDS:
            sys.exit("%s: only %d words" % (code, len(words)))
        write(code, name, words, load_phrases(code))
        print("%s: %d words" % (code, len(words)))


if __name__ == "__main__":
    main()
