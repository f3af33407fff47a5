#!/usr/bin/env python3
"""check_scaled.py MODE SHOT.rgb WIDTH HEIGHT [FRAME.rgb]

Checks a screenshot (raw 8-bit RGB, WIDTH x HEIGHT) of the game's 640x480 picture scaled to a
window or screen. MODE sharp: the picture fills the largest 4:3 rectangle, centred, and every
pixel in it is the nearest-neighbour enlargement of FRAME (raw 640x480 RGB), except on the
seams between two of its pixels, where it lies between the colours that meet there. MODE
integer: the largest whole multiple, centred, every multiple x multiple block one colour (equal
to FRAME's pixel when FRAME is given). Outside the picture everything is black. Prints what is
wrong and exits 1, or prints the picture's rectangle."""
import sys

SRC_W, SRC_H = 640, 480
TOLERANCE = 2  # the renderer's rounding of a blend


def rectangle(mode, w, h):
    if mode == "integer":
        k = max(1, min(w // SRC_W, h // SRC_H))
        return (w - SRC_W * k) // 2, (h - SRC_H * k) // 2, SRC_W * k, SRC_H * k
    pw, ph = w, h
    if pw * SRC_H > ph * SRC_W:
        pw = ph * SRC_W // SRC_H
    else:
        ph = pw * SRC_H // SRC_W
    return (w - pw) // 2, (h - ph) // 2, pw, ph


def main():
    mode, shot_path, w, h = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    shot = open(shot_path, "rb").read()
    frame = open(sys.argv[5], "rb").read() if len(sys.argv) > 5 else None
    if len(shot) != w * h * 3 or (frame is not None and len(frame) != SRC_W * SRC_H * 3):
        sys.exit("check_scaled: the pictures are not of the sizes given")
    x0, y0, pw, ph = rectangle(mode, w, h)
    # The source column and row of each screen column and row, by nearest neighbour.
    sx = [(x - x0) * SRC_W // pw for x in range(x0, x0 + pw)]
    sy = [(y - y0) * SRC_H // ph for y in range(y0, y0 + ph)]
    problems = []

    def fail(x, y, what):
        if len(problems) < 10:
            problems.append(f"({x}, {y}): {what}")
        else:
            problems.append(None)

    def pixel(data, stride, x, y):
        i = (y * stride + x) * 3
        return data[i], data[i + 1], data[i + 2]

    black = bytes(3 * w)
    exact_rows = {}
    for y in range(h):
        row = shot[y * w * 3:(y + 1) * w * 3]
        inside = y0 <= y < y0 + ph
        if not inside:
            if row != black:
                fail(0, y, "not black outside the picture")
            continue
        if row[:3 * x0] != black[:3 * x0] or row[3 * (x0 + pw):] != black[3 * (x0 + pw):]:
            fail(0, y, "not black beside the picture")
        j = y - y0
        if frame is not None:
            # Most rows of a sharp picture, and every row of a whole multiple, are exact.
            if sy[j] not in exact_rows:
                exact_rows[sy[j]] = b"".join(
                    frame[(sy[j] * SRC_W + c) * 3:(sy[j] * SRC_W + c) * 3 + 3] for c in sx)
            if row[3 * x0:3 * (x0 + pw)] == exact_rows[sy[j]]:
                continue
        rows = {sy[max(j - 1, 0)], sy[j], sy[min(j + 1, ph - 1)]}
        for i in range(pw):
            x = x0 + i
            got = row[3 * x:3 * x + 3]
            if frame is None:
                # Integer scaling without a frame: each block is the colour of its first pixel.
                k = pw // SRC_W
                first = pixel(shot, w, x0 + sx[i] * k, y0 + sy[j] * k)
                if tuple(got) != first:
                    fail(x, y, f"{tuple(got)} in a block of {first}")
                continue
            want = pixel(frame, SRC_W, sx[i], sy[j])
            if all(abs(a - b) <= TOLERANCE for a, b in zip(got, want)):
                continue
            cols = {sx[max(i - 1, 0)], sx[i], sx[min(i + 1, pw - 1)]}
            if mode == "integer" or (len(cols) == 1 and len(rows) == 1):
                fail(x, y, f"{tuple(got)}, not {want}")
                continue
            meeting = [pixel(frame, SRC_W, c, r) for c in cols for r in rows]
            for channel in range(3):
                low = min(m[channel] for m in meeting) - TOLERANCE
                high = max(m[channel] for m in meeting) + TOLERANCE
                if not low <= got[channel] <= high:
                    fail(x, y, f"{tuple(got)} on a seam of {meeting}")
                    break
    if problems:
        more = sum(p is None for p in problems)
        print(f"check_scaled: {mode} {w}x{h}, picture {pw}x{ph} at ({x0}, {y0}):", file=sys.stderr)
        for p in problems:
            if p:
                print("  " + p, file=sys.stderr)
        if more:
            print(f"  and {more} more", file=sys.stderr)
        sys.exit(1)
    print(f"{mode} {w}x{h}: picture {pw}x{ph} at ({x0}, {y0})")


if __name__ == "__main__":
    main()
