#!/usr/bin/env python3
"""The narrowest window skyframe-solve --windows finds in a run is where the simulator says it is:
the run's key change on that tick, made one tick less late than the window allows, lives through
the second after it, and made as late as the window allows, bursts within that second. A run
that missed is not timed.
Usage: window_boundary.py SOLVE SIM DATA STAGES RUN MISSED_RUN"""
import os, re, subprocess, sys, tempfile

WATCH = 20  # ticks the balloon must live after a late change


def keys_of(path):
    """Every tick's keys, and the ticks before play, from a key script with a proof's header."""
    ticks, play_start = [], None
    for line in open(path):
        found = re.search(r"play-start (\d+)", line)
        if found:
            play_start = int(found.group(1))
        line = line.split("#")[0].split()
        if line:
            ticks += [line[1]] * int(line[0])
    return ticks, play_start


def lives(sim, data, stages, stage, ticks, until_tick, work):
    script = os.path.join(work, "late.keys")
    with open(script, "w") as f:
        f.writelines(f"1 {k}\n" for k in ticks)
    result = subprocess.run([sim, "--data", data, "--stages", stages, "--start-stage", str(stage),
                             "--input", script, "--until", "miss", "--ticks", str(until_tick)],
                            stdout=subprocess.DEVNULL)
    assert result.returncode in (0, 3), result.returncode
    return result.returncode == 3


def main():
    solve, sim, data, stages, run, missed = sys.argv[1:7]
    out = subprocess.run([solve, "--data", data, "--stages", stages, "--windows", run],
                         capture_output=True, text=True, check=True).stdout
    found = re.search(r"narrowest windows (\d+) ticks; .* on tick (\d+) of play", out)
    assert found, out
    width, tick = int(found.group(1)), int(found.group(2))
    assert 1 < width <= 10, out  # a run with a window narrow enough to have both sides
    stage = int(os.path.basename(run)[5:7])
    ticks, play_start = keys_of(run)
    at = play_start + tick - 1  # the change, as an index into every tick's keys
    with tempfile.TemporaryDirectory() as work:
        for late, alive in ((width - 1, True), (width, False)):
            shifted = ticks[:at] + [ticks[at - 1]] * late + ticks[at:]
            got = lives(sim, data, stages, stage, shifted, at + late + WATCH, work)
            assert got == alive, f"{late} ticks late on tick {tick}: lives {got}, not {alive}"
    out = subprocess.run([solve, "--data", data, "--stages", stages, "--windows", missed],
                         capture_output=True, text=True).stdout
    assert out.endswith(f": no run cleared it; missed, not timed: {os.path.basename(missed)}\n"), out
    print(f"window of {width} ticks on tick {tick} of play: as the simulator says")


if __name__ == "__main__":
    main()
