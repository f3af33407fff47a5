#!/usr/bin/env python3
"""The game's side of a hub: skyframe-hub-client sends the runs queued in the records' folder
under a key it makes once and keeps, leaves them queued while the hub cannot be reached, and
drops those the hub refuses; the game starts it at its start, lists a hub's stages with
--hub-stages and plays one with --hub-play, checked by the game's own reader. The game runs
without a display: it stops at its window, after all of this."""
import os
import stat
import subprocess

from hubtest import DATA, HubTest, arguments, fixture, replay, wait_for

QUEUED = [("1000-shipped:01.keys", replay("stage01.keys")),
          ("1001-game.keys", replay("full-game.keys")),
          ("1002-shipped:02.keys", replay("stage01.keys"))]  # stage 1's run sent for stage 2


def queue(records, runs):
    folder = os.path.join(records, "hub-queue")
    os.makedirs(folder, exist_ok=True)
    for name, keys in runs:
        with open(os.path.join(folder, name), "w") as f:
            f.write(keys)
    return folder


def program(path, scratch, *args):
    return subprocess.run([os.path.abspath(path), *args], capture_output=True, text=True,
                          env=scratch.env, cwd=scratch.root, timeout=120)


def game(args, scratch, *more):
    """The game without a display, as a player with a folder of records of their own."""
    env = {k: v for k, v in scratch.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["SDL_AUDIODRIVER"] = "dummy"
    return subprocess.run([os.path.abspath(args.game), "--data", DATA, *more], capture_output=True,
                          text=True, env=env, cwd=scratch.root, timeout=120)


def check_sending(c, args, scratch, hub, url):
    records = scratch.path("records")
    folder = queue(records, QUEUED)
    sent = program(args.client, scratch, "send", url, records, "ada")
    lines = sent.stderr.splitlines()
    c.check("the client sends each queued run and says what the hub made of it",
            sent.returncode == 0 and lines == [
                "skyframe: the hub took the run of stage 1: 6.65, rank 1",
                "skyframe: the hub took the run of the game: 8:20.95, rank 1",
                "skyframe: the hub refused the run of stage 2: wrong stage: the script starts at "
                "stage 1 (its header's --start-stage), not at stage 2"], lines)
    c.check("and empties the queue", os.listdir(folder) == [])
    key = os.path.join(records, "hub-key")
    c.check("the player's key is made once, for the player alone",
            os.path.exists(key) and stat.S_IMODE(os.stat(key).st_mode) == 0o600)
    first_key = open(key).read()
    queue(records, [("2000-shipped:01.keys", replay("human/stage01-seed1.keys"))])
    program(args.client, scratch, "send", url, records, "ada")
    board = hub.get("/api/boards/shipped:01").json()["runs"]
    c.check("the same key the next time: one player on the board, their best",
            open(key).read() == first_key and [(r["player"], r["ticks"]) for r in board] ==
            [("ada", 133)], board)
    return records


def check_unreachable(c, args, scratch, records):
    folder = queue(records, [("3000-shipped:01.keys", replay("stage01.keys"))])
    down = program(args.client, scratch, "send", "http://127.0.0.1:9", records, "ada")
    c.check("a hub that cannot be reached: one line, and the run waits",
            down.returncode == 1 and len(down.stderr.splitlines()) == 1 and
            "cannot be reached" in down.stderr and "the run waits for the next start" in
            down.stderr and os.listdir(folder) == ["3000-shipped:01.keys"], down.stderr)
    return folder


def check_game(c, args, scratch, hub, url, waiting):
    # The game's records are in $XDG_DATA_HOME/skyframe: the run left waiting goes at its start.
    records = os.path.join(scratch.env["XDG_DATA_HOME"], "skyframe")
    os.makedirs(records)
    os.rename(waiting, os.path.join(records, "hub-queue"))
    game(args, scratch, "--hub", url)
    wait_for("the waiting run sent at the game's start",
             lambda: os.listdir(os.path.join(records, "hub-queue")) == [])
    c.check("a run that waited goes at the next start", len(hub.get(
        "/api/boards/shipped:01").json()["runs"]) == 2)
    quick = hub.post("/api/stages", {"text": fixture("quick_goal.std"), "name": "Quick drop",
                                     "author": "maker", "key": "a" * 32}).json()["id"]
    hub.stage_status(quick, ("proven",))
    settings = os.path.join(scratch.env["XDG_CONFIG_HOME"], "skyframe")
    os.makedirs(settings)
    with open(os.path.join(settings, "settings.ini"), "w") as f:
        f.write(f"hub = {url}\n")
    listed = game(args, scratch, "--hub-stages")
    c.check("--hub-stages lists the hub's stages (the hub from the settings)",
            listed.returncode == 0 and listed.stdout.startswith(
                f"{quick}  Quick drop  by maker, limit 20 s, gold 0.70 s, 0 clears"),
            (listed.stdout, listed.stderr))
    played = game(args, scratch, "--hub-play", quick)
    fetched = os.path.join(records, "hub-stages", quick, "stage01.std")
    c.check("--hub-play fetches the stage and plays it as a pack of one",
            os.path.exists(fetched) and open(fetched).read() == fixture("quick_goal.std") and
            "cannot be played" not in played.stderr, played.stderr)
    refused = hub.post("/api/stages", {"text": "stat 60,2000,2000\ncsdt\n1,\nexit\n",
                                       "name": "Too big", "author": "maker", "key": "a" * 32})
    big = refused.json()["id"]
    hub.stage_status(big, ("refused",))
    played = game(args, scratch, "--hub-play", big)
    c.check("a stage the game's reader refuses is not played", played.returncode == 1 and
            "more than 1,000,000 tiles" in played.stderr, played.stderr)
    for asked, said in ((["--hub-play", "0" * 32], "no such stage"),
                        (["--hub-play", "nothing"], "32 hex digits")):
        played = game(args, scratch, *asked)
        c.check(f"{' '.join(asked)}: one line, exit 1",
                played.returncode == 1 and said in played.stderr, played.stderr)


def main():
    def extra(parser):
        parser.add_argument("--game", required=True)
        parser.add_argument("--client", required=True)
    with HubTest(arguments(__doc__, extra)) as t:
        t.database()
        hub = t.hub("--workers", "2", "--runs-per-minute", "1000")
        url = f"http://127.0.0.1:{hub.port}"
        records = check_sending(t.c, t.args, t.scratch, hub, url)
        waiting = check_unreachable(t.c, t.args, t.scratch, records)
        check_game(t.c, t.args, t.scratch, hub, url, waiting)


if __name__ == "__main__":
    main()
