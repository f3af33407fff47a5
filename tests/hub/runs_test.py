#!/usr/bin/env python3
"""Runs on a hub: every time is the one the hub's own replay measures. A table of runs, each
accepted with its replay's ticks or refused with its reason and nothing stored; the boards
(best run per player, fastest first, assisted speeds apart); the players' names; and the
sessions that mark a run paced."""
import time

from hubtest import HubTest, arguments, fixture, replay

KEY_A, KEY_B, KEY_C = "a" * 32, "B" * 32, "0123456789abcdef" * 2
PROOF_1 = replay("stage01.keys")
# The title's Space on tick 1 starts the game on tick 2; its proof's goal is on tick 10021.
GAME_TICKS = 10021 - 2


def lines(text, count):
    return "".join(text.splitlines(keepends=True)[:count])


def body(**fields):
    run = {"stage": "shipped:01", "keys": PROOF_1, "player": "ada", "key": KEY_A, "speed": 100}
    run.update(fields)
    return {k: v for k, v in run.items() if v is not None}


# name, the run's fields, the status wanted, and the ticks (accepted) or words of the error.
RUNS = [
    ("a stage's committed proof: the ticks of its header", {}, 200, 133),
    ("a human-paced run of another stage", dict(stage="shipped:03", player="bea", key=KEY_B,
                                                keys=replay("human/stage03-seed1.keys")), 200, 580),
    ("the whole game's proof: from the title's Space to the last goal",
     dict(stage="game", keys=replay("full-game.keys")), 200, GAME_TICKS),
    ("a time claimed by the client is not taken", dict(ticks=10, time="0.50", player="cy",
                                                        key=KEY_C), 200, 133),
    ("a script that misses the goal", dict(keys=lines(PROOF_1, 10)), 422, "does not reach the goal"),
    ("another stage's script", dict(stage="shipped:02"), 422, "wrong stage"),
    ("the game with a stage's script", dict(stage="game"), 422, "wrong stage"),
    ("a script cut in a line", dict(keys=lines(PROOF_1, 8) + "16"), 422, "malformed key script"),
    ("a binary script", dict(keys=bytes(range(256)).decode("latin-1")), 422, "malformed key script"),
    ("a script that never ends", dict(keys="999999999999 -\n"), 422, "too long"),
    ("a script past the limit of its size", dict(keys="1 -\n" * 70000), 413, "more than the 262144"),
    ("a stage that is none", dict(stage="shipped:16"), 422, "no such stage"),
    ("a hub stage nobody uploaded", dict(stage="0" * 32), 422, "no such stage"),
    ("a speed off its steps", dict(speed=55), 422, "50 to 100 in steps of 10"),
    ("a speed that is no number", dict(speed="fast"), 400, "speed"),
    ("no keys", dict(keys=None), 400, "\"keys\" is missing"),
    ("a key that is not 32 hex digits", dict(key="zz" * 16), 400, "32 hex digits"),
]

# A name, and whether key B may play under it while key A plays as "ada" (and C as "cy").
NAMES = [
    ("Bea", True),
    ("ADA", False),
    ("Ad@", False),
    ("a.d.a", False),
    ("cY", False),
    ("", False),
    ("x" * 25, False),
    (" bea", False),
    ("be  a", False),
    ("bea\x07", False),
    ("bea\u00e9", False),
]


def run_count(db):
    return int(db.query("SELECT COUNT(*) FROM runs")[0][0])


def check_runs(c, hub, db):
    for name, fields, status, wanted in RUNS:
        before = run_count(db)
        answer = hub.post("/api/runs", body(**fields))
        if status == 200:
            got = answer.json() if answer.status == 200 else {}
            c.check(name, answer.status == 200 and got.get("ticks") == wanted and
                    run_count(db) == before + 1, f"{answer}, {wanted} ticks wanted")
        else:
            c.check(name, answer.status == status and wanted in answer.json().get("error", "")
                    and run_count(db) == before, f"{answer}, {status} {wanted!r} wanted")


def check_boards(c, hub):
    slower = body(keys=replay("human/stage01-seed1.keys"))
    first = hub.post("/api/runs", slower).json()
    board = hub.get("/api/boards/shipped:01?limit=10").json()
    c.check("a board: the best run of each player, fastest first, ties by date",
            [(r["player"], r["ticks"]) for r in board["runs"]] == [("ada", 133), ("cy", 133)],
            board)
    c.check("a run's rank counts the other players ahead of it", first["rank"] == 2, first)
    c.check("every run on a board is watched by its replay",
            hub.get(f"/api/runs/{board['runs'][0]['id']}/replay").body.decode() == PROOF_1)
    assisted = hub.post("/api/runs", body(speed=70, player="bea", key=KEY_B))
    c.check("an assisted run is on a board of its own",
            assisted.status == 200 and
            [r["player"] for r in hub.get("/api/boards/shipped:01?speed=70").json()["runs"]] ==
            ["bea"] and "bea" not in
            [r["player"] for r in hub.get("/api/boards/shipped:01").json()["runs"]], assisted)
    c.check("a board's limit", len(hub.get("/api/boards/shipped:01?limit=1").json()["runs"]) == 1)
    for path, status in (("/api/boards/shipped:01?limit=0", 400),
                         ("/api/boards/shipped:01?speed=55", 400),
                         ("/api/boards/nowhere", 404), ("/api/runs/0123456789abcdef/replay", 404)):
        c.check(f"GET {path}", hub.get(path).status == status)


def check_names(c, hub):
    for name, free in NAMES:
        answer = hub.post("/api/runs", body(player=name, key=KEY_B, stage="shipped:03",
                                            keys=replay("human/stage03-seed1.keys")))
        c.check(f"the name {name!r} is {'free' if free else 'refused'}",
                answer.status == (200 if free else 422), answer)
    renamed = hub.post("/api/runs", body(player="ida"))
    taken = hub.post("/api/runs", body(player="Ada", key=KEY_B))
    board = hub.get("/api/boards/shipped:01").json()["runs"]
    c.check("a key plays under a new name, and its old one is free for another",
            renamed.status == 200 and taken.status == 200 and board[0]["player"] == "ida",
            (renamed, taken, board))


def hub_stage(c, hub):
    """A stage of the hub's own whose goal is a few ticks from its start."""
    text = fixture("quick_goal.std")
    posted = hub.post("/api/stages", {"text": text, "name": "Quick", "author": "ida", "key": KEY_A})
    page = hub.stage_status(posted.json()["id"], ("proven", "refused"))
    c.check("a stage of the hub's own is proven", page["status"] == "proven", page)
    return page


def check_sessions(c, hub, db):
    page = hub_stage(c, hub)
    proof = page["proof"]
    run = body(stage=page["id"], keys=proof, player="ida")
    early = hub.post("/api/sessions", {"stage": "shipped:15", "key": KEY_A}).json()["session"]
    before = run_count(db)
    answer = hub.post("/api/runs", body(stage="shipped:15", keys=replay("stage15.keys"),
                                        session=early, player="ida"))
    c.check("a run that arrives sooner than its ticks take is refused",
            answer.status == 422 and "too early" in answer.json()["error"] and
            run_count(db) == before, answer)
    for name, session_of, fields in (
            ("another key's session", KEY_B, {}),
            ("a session of another stage", KEY_A, dict(stage="shipped:01", keys=PROOF_1,
                                                       player="ida"))):
        stage = page["id"]
        session = hub.post("/api/sessions", {"stage": stage, "key": session_of}).json()["session"]
        answer = hub.post("/api/runs", {**run, **fields, "session": session})
        c.check(name + " is refused", answer.status == 422 and "session" in answer.json()["error"],
                answer)
    session = hub.post("/api/sessions", {"stage": page["id"], "key": KEY_A}).json()["session"]
    # Sent again until the hub says it came late enough: the run's ticks take 0.65 s.
    answer = hub.post("/api/runs", {**run, "session": session})
    refusals = []
    while answer.status == 422 and "too early" in answer.json()["error"]:
        refusals.append(answer)
        time.sleep(0.05)
        answer = hub.post("/api/runs", {**run, "session": session})
    c.check("a run that took its ticks in wall time is marked paced",
            answer.status == 200 and answer.json()["paced"] is True, answer)
    again = hub.post("/api/runs", {**run, "session": session})
    c.check("a session paces one run", again.status == 422 and "used" in again.json()["error"],
            again)
    unpaced = [r["paced"] for r in hub.get("/api/boards/shipped:01").json()["runs"]]
    c.check("a run without a session is accepted unmarked", unpaced and not any(unpaced), unpaced)
    c.check("a session for a stage that is none", hub.post(
        "/api/sessions", {"stage": "shipped:00", "key": KEY_A}).status == 422)


def main():
    with HubTest(arguments(__doc__)) as t:
        db = t.database()
        hub = t.hub("--workers", "2", "--runs-per-minute", "1000", "--prove-states", "200000")
        check_runs(t.c, hub, db)
        check_boards(t.c, hub)
        check_names(t.c, hub)
        check_sessions(t.c, hub, db)
        stored = db.query("SELECT COUNT(*) FROM runs WHERE ticks <= 0 OR keys = ''")[0][0]
        t.c.check("every run stored has its ticks and its keys", stored == "0", stored)
        t.c.check("the hub stops on SIGTERM", hub.stop() == 0, hub.lines[-5:])


if __name__ == "__main__":
    main()
