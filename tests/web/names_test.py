#!/usr/bin/python3
"""The names the site's modules and scripts share come from web/page_names.txt alone: no C++ or
script of the site writes a storage key, the run's message or a module argument of the table
as a literal of its own, no source of the game page writes one of its element ids, and the game
page's HTML has an element of each id. (The solver's message words are everyday words the
editor also uses in other senses: the editor's tests check those by the messages themselves.)
Needs no browser."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]


def table():
    names = {}
    for line in (ROOT / "web" / "page_names.txt").read_text("utf-8").splitlines():
        if line and not line.startswith("#"):
            name, value = line.split(" ", 1)
            names[name] = value
    return names


def sources(*patterns):
    return sorted(path for pattern in patterns for path in ROOT.glob(pattern))


SITE = ("web/*.cpp", "web/*.h", "web/*.js", "web/*.html", "web/editor/*.js", "web/editor/*.html",
        "src/platform/web/*", "web/editor/*.cpp")
GAME_PAGE = ("web/*.cpp", "web/*.h", "web/*.js", "web/index.html", "src/platform/web/*")
# An element's own id in the HTML is where the id is defined, not a copy of it.
DEFINITION = re.compile(r"""\bid=["'][^"']*["']""")


def copies(value, paths):
    quoted = re.compile(r"""["']""" + re.escape(value) + r"""["']""")
    found = []
    for path in paths:
        for number, line in enumerate(path.read_text("utf-8").splitlines(), 1):
            if quoted.search(DEFINITION.sub("", line)):
                found.append(f"{path.relative_to(ROOT)}:{number}")
    return found


def main():
    names = table()
    problems = []
    for name, value in names.items():
        if name.endswith("_ID"):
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
