#!/usr/bin/env python3
"""same_pictures.py A.rgb B.rgb WIDTH HEIGHT

Compares two screenshots (raw 8-bit RGB, WIDTH x HEIGHT) of the same sharp picture: the
processor's and the renderer's. They must be the same pixel for pixel. Prints how many pixels
differ and where the first few are; exits 1 when any does."""
import sys


def main():
    a = open(sys.argv[1], "rb").read()
    b = open(sys.argv[2], "rb").read()
    w, h = int(sys.argv[3]), int(sys.argv[4])
    if len(a) != w * h * 3 or len(b) != len(a):
        sys.exit("same_pictures: the pictures are not of the size given")
    wrong = [f"({i // 3 % w}, {i // 3 // w}) {a[i:i + 3].hex()} {b[i:i + 3].hex()}"
             for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]]
    print(f"same_pictures: {len(wrong)} pixels differ at {w}x{h}")
    if wrong:
        print("  " + ", ".join(wrong[:5]), file=sys.stderr)
        sys.exit(1)


main()
