#!/usr/bin/env python3
"""run_readme_commands.py MARKDOWN SOURCE_DIR BUILD_DIR

Runs the commands a Markdown file shows, so that it cannot drift from the program. Each fenced
block after a line <!-- test --> is run as a bash script (errexit, pipefail), in order, all in
one scratch folder that sees SOURCE_DIR's data/ and docs/ and BUILD_DIR as build/release. When
a fenced block after a line <!-- output --> follows it (before the next test), what the script
prints on standard output must be that block's text exactly."""
import difflib
import os
import subprocess
import sys
import tempfile


def fenced_blocks(lines):
    """Yields (marker, first line number, text) for every fenced block that follows a marker
    line; marker is "test" or "output"."""
    marker = None
    i = 0
    while i < len(lines):
        line = lines[i].strip()
        if line in ("<!-- test -->", "<!-- output -->"):
            if marker:
                raise ValueError(f"line {i + 1}: a marker before the block of the last one")
            marker = line[5:-4]
        elif line.startswith("```") or line.startswith("~~~"):
            fence = line[: len(line) - len(line.lstrip(line[0]))]
            start = i + 1
            i += 1
            while i < len(lines) and not lines[i].strip().startswith(fence):
                i += 1
            if i == len(lines):
                raise ValueError(f"line {start}: a fence that never closes")
            if marker:
                yield marker, start + 1, "".join(lines[start:i])
            marker = None
        elif marker and line:
            raise ValueError(f"line {i + 1}: <!-- {marker} --> is not followed by a fenced block")
        i += 1
    if marker:
        raise ValueError(f"<!-- {marker} --> at the end, with no block after it")


def cases(lines):
    """The tests in order: [line, script, expected output or None]."""
    found = []
    for marker, line, text in fenced_blocks(lines):
        if marker == "test":
            found.append([line, text, None])
        elif not found or found[-1][2] is not None:
            raise ValueError(f"line {line}: an output block with no test before it")
        else:
            found[-1][2] = text
    return found


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    markdown, source, build = sys.argv[1:]
    with open(markdown, encoding="utf-8") as f:
        lines = f.readlines()
    try:
        tests = cases(lines)
    except ValueError as error:
        sys.exit(f"{markdown}: {error}")
    if not tests:
        sys.exit(f"{markdown}: no <!-- test --> block")

    failed = 0
    with tempfile.TemporaryDirectory(prefix="readme-") as scratch:
        for name in ("data", "docs"):
            os.symlink(os.path.join(os.path.abspath(source), name), os.path.join(scratch, name))
        os.mkdir(os.path.join(scratch, "build"))
        os.symlink(os.path.abspath(build), os.path.join(scratch, "build", "release"))
        env = dict(os.environ, HOME=scratch, XDG_CONFIG_HOME=os.path.join(scratch, "config"),
                   SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        for line, script, expected in tests:
            where = f"{markdown}:{line}"
            run = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", script], cwd=scratch,
                                 env=env, capture_output=True, text=True, timeout=600)
            if run.returncode != 0:
                print(f"{where}: exit value {run.returncode}\n{script}{run.stderr}")
                failed += 1
            elif expected is not None and run.stdout.rstrip("\n") != expected.rstrip("\n"):
                diff = difflib.unified_diff(expected.splitlines(), run.stdout.splitlines(),
                                            "shown", "printed", lineterm="")
                print(f"{where}: prints otherwise than shown\n" + "\n".join(diff))
                failed += 1
            else:
                print(f"{where}: ok")
    print(f"{len(tests) - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
