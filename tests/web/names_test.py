#!/usr/bin/python3
"""The names the site's modules and scripts share come from web/page_names.txt alone: no C++ or
script of the site writes a storage key, the run's message or a module argument of the table
as a literal of its own, no source of the game page writes one of its element ids, the game
page's HTML has an element of each id, and no source of the site writes a number of the table
(the tick, the stage count, the largest stage, ...) again where it means the table's fact. (The
solver's message words are everyday words the editor also uses in other senses: the editor's
tests check those by the messages themselves.) Reads the table as the build made it,
page_names.js (with the values of the game's facts taken from their C++ headers); needs no
browser.

usage: names_test.py PAGE_NAMES_JS"""
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]


def table(script):
    """{name: value} of page_names.js."""
    names = {}
    for line in script.read_text("utf-8").splitlines():
        entry = re.fullmatch(r"\s+([A-Z][A-Z0-9_]*): (.*),", line)
        if entry:
            names[entry.group(1)] = json.loads(entry.group(2))
    return names


def sources(*patterns):
    return sorted(path for pattern in patterns for path in ROOT.glob(pattern))


SITE = ("web/*.cpp", "web/*.h", "web/*.js", "web/*.html", "web/editor/*.js", "web/editor/*.html",
        "src/platform/web/*", "web/editor/*.cpp")
GAME_PAGE = ("web/*.cpp", "web/*.h", "web/*.js", "web/index.html", "src/platform/web/*")
# An element's own id in the HTML is where the id is defined, not a copy of it.
DEFINITION = re.compile(r"""\bid=["'][^"']*["']""")
# The words of a name that say only what it counts, not what of.
COUNTING_WORDS = {"max", "bytes", "ms", "per", "count", "number", "digits"}
# A number this small is everywhere; a copy of one says nothing.
SMALLEST_NUMBER = 10


def copies(value, paths):
    quoted = re.compile(r"""["']""" + re.escape(value) + r"""["']""")
    found = []
    for path in paths:
        for number, line in enumerate(path.read_text("utf-8").splitlines(), 1):
            if quoted.search(DEFINITION.sub("", line)):
                found.append(f"{path.relative_to(ROOT)}:{number}")
    return found


def numbers_in(line):
    """The whole numbers a line writes, shifts (4 << 20) reckoned out."""
    found = {int(n) for n in re.findall(r"(?<![\w.])\d+(?![\w.])", line)}
    found |= {int(a) << int(b) for a, b in re.findall(r"\b(\d+)\s*<<\s*(\d+)\b", line)}
    return found


def words_in(line):
    """The words of a line, names split where their case or an underscore parts them
    (SHIPPED_STAGES, stageName), in lower case."""
    return [w.lower() for w in re.findall(r"[A-Z]?[a-z]+|[A-Z]+(?![a-z])", line)]


def numeric_copies(name, value, paths):
    """Lines that write the value where they speak of what the name names: the number and a
    word of the name's own (a tick, a stage, the clock) on one line."""
    own = [w.lower().rstrip("s") for w in name.split("_") if w.lower() not in COUNTING_WORDS]
    found = []
    for path in paths:
        for number, line in enumerate(path.read_text("utf-8").splitlines(), 1):
            if value in numbers_in(line) and any(w.startswith(o) for w in words_in(line) for o in own):
                found.append(f"{path.relative_to(ROOT)}:{number}")
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.rsplit("\n\n", 1)[1])
    names = table(pathlib.Path(sys.argv[1]))
    problems = []
    for name, value in names.items():
        if isinstance(value, int):
            if value >= SMALLEST_NUMBER:
                where = numeric_copies(name, value, sources(*SITE))
            else:
                continue
        elif name.endswith("_ID"):
            where = copies(value, sources(*GAME_PAGE))
        elif "skyframe" in value or value.startswith("--"):
            where = copies(value, sources(*SITE))
        else:
            continue
        problems += [f"{w}: writes {value!r} itself instead of {name}" for w in where]
    page = (ROOT / "web" / "index.html").read_text("utf-8")
    for name, value in names.items():
        if name.endswith("_ID") and not re.search(r"""\bid=["']""" + re.escape(value) + r"""["']""", page):
            problems.append(f"web/index.html: no element has the id {value!r} of {name}")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
