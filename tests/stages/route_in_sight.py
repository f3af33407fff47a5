#!/usr/bin/env python3
"""Replays the committed human-paced runs with skyframe-sim and checks what a player sees on
the way: the balloon never flies under the time or the lives for long (the HUD hides it), and
on a stage with a one-up, the one-up comes wholly on screen in every run that clears it.
Usage: route_in_sight.py SIM DATA [--stages DIR] RUN..."""
import json, os, subprocess, sys, tempfile

SCREEN_W, SCREEN_H = 640, 480
# Where the lives and the time are drawn, on screen.
HUD = ((0, 424, 150, 480), (430, 400, 600, 480))
# A few ticks under the HUD is a balloon passing by; longer is a way along it.
MOST_TICKS_COVERED = 10


def covered(x, y):
    # The balloon's 40 x 40 body inside its frame, against each HUD box: hidden when a quarter of
    # it or more is under one.
    for (l, t, r, b) in HUD:
        w = min(x + 44, r) - max(x + 4, l)
        h = min(y + 44, b) - max(y + 4, t)
        if w > 0 and h > 0 and w * h * 4 >= 40 * 40:
            return True
    return False


def check_run(sim, data, run, trace):
    stage = int(os.path.basename(run)[5:7])
    subprocess.run([sim, *data, "--start-stage", str(stage), "--input", run, "--trace", trace],
                   check=True, stdout=subprocess.DEVNULL)
    problems, run_covered, longest, one_up_seen, one_up, cleared = [], 0, 0, False, None, False
    with open(trace) as f:
        for line in f:
            state = json.loads(line)
            cleared = cleared or state["state"] in ("stage_clear_wait", "game_clear_wait")
            m, p = state["map"], state["player"]
            if m is None or p is None or state["balloon"] == "balloon_burst":
                continue
            if m.get("one_up") is not None:
                one_up = m["one_up"]
                ox, oy = one_up[0] - m["camera_x"], one_up[1] - m["camera_y"]
                if 0 <= ox and ox + 48 <= SCREEN_W and 0 <= oy and oy + 48 <= SCREEN_H:
                    one_up_seen = True
            if covered(p["x"] - m["camera_x"], p["y"] - m["camera_y"]):
                run_covered += 1
                longest = max(longest, run_covered)
            else:
                run_covered = 0
    name = os.path.basename(run)
    if longest > MOST_TICKS_COVERED:
        problems.append(f"{name}: the balloon is under the HUD for {longest} ticks in a row")
    if cleared and one_up is not None and not one_up_seen:
        problems.append(f"{name}: the one-up never comes wholly on screen")
    return problems


def main():
    sim, data, runs = sys.argv[1], ["--data", sys.argv[2]], sys.argv[3:]
    if runs[:1] == ["--stages"]:
        data, runs = data + runs[:2], runs[2:]
    problems = []
    with tempfile.TemporaryDirectory() as work:
        for run in runs:
            problems += check_run(sim, data, run, os.path.join(work, "trace.jsonl"))
    for p in problems:
        print(p)
    print(f"{len(runs)} runs: " + ("all in sight" if not problems else f"{len(problems)} problems"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
