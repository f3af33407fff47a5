#!/usr/bin/env python3
"""same_pictures.py A.rgb B.rgb WIDTH HEIGHT

Compares two screenshots (raw 8-bit RGB, WIDTH x HEIGHT) of the same sharp picture: the
processor's and the renderer's. They must be the same pixel for pixel, except on the columns and
rows whose sample lies within 1/4096 of a pixel of halfway between two 256ths of one: there the
renderer's float arithmetic may round the weight the other way, and a pixel may differ by one
level in a channel. Prints how many pixels differ and where the first few are; exits 1 when the
pictures do not agree."""
import math
import sys

from check_scaled import SRC_H, SRC_W, rectangle

NEAR = 1 / 16  # of a 256th of a pixel


def near_ties(n, source, multiple):
    """The outputs (of n) whose sample of the source enlarged by multiple is near a tie."""
    out = set()
    for i in range(n):
        at = ((i + 0.5) * source * multiple / n - 0.5) * 256
        if abs(at - math.floor(at) - 0.5) < NEAR:
            out.add(i)
    return out


def main():
    a = open(sys.argv[1], "rb").read()
    b = open(sys.argv[2], "rb").read()
    w, h = int(sys.argv[3]), int(sys.argv[4])
    if len(a) != w * h * 3 or len(b) != len(a):
        sys.exit("same_pictures: the pictures are not of the size given")
    x0, y0, pw, ph = rectangle("sharp", w, h)
    multiple = max(1, -(-ph // SRC_H))
    columns = {x0 + i for i in near_ties(pw, SRC_W, multiple)}
    rows = {y0 + i for i in near_ties(ph, SRC_H, multiple)}
    differing, wrong = 0, []
    for i in range(0, len(a), 3):
        if a[i:i + 3] == b[i:i + 3]:
            continue
        differing += 1
        x, y = i // 3 % w, i // 3 // w
        off = max(abs(a[i + c] - b[i + c]) for c in range(3))
        if off > 1 or (x not in columns and y not in rows):
            wrong.append(f"({x}, {y}) {a[i:i + 3].hex()} {b[i:i + 3].hex()}")
    print(f"same_pictures: {differing} pixels differ, on {len(columns)} columns and {len(rows)} "
          f"rows near a tie")
    if wrong:
        print(f"  {len(wrong)} elsewhere or by more than one level: " + ", ".join(wrong[:5]),
              file=sys.stderr)
        sys.exit(1)


main()
