#!/usr/bin/env python3
"""Two hubs on one PostgreSQL (one hub on SQLite): clients send valid and forged runs and stage
uploads to either for a while; afterwards every accepted run is stored once and on its board,
no refused run is stored, both hubs show the same boards, and no answer but 2xx, 4xx (429
among them) and 503 was given. Then a hub is killed (kill -9) in the middle of a proof, which
the other proves (on SQLite: the hub started again)."""
import os
import random
import signal
import threading
import time

from hubtest import HubTest, arguments, fixture, jobs_of, replay, stage_text, wait_for

STAGES = range(1, 16)
# Names of letters no two of which pass for one another (nor form rn, vv or cl): every client's
# every player is a player of its own.
LETTERS = "fhjkmnpquwxy"


def player_name(number):
    name = "u"
    while True:
        name += LETTERS[number % len(LETTERS)]
        number //= len(LETTERS)
        if not number:
            return name


def forged(rng, stage):
    """A run its sender would like taken that must be refused: another stage's proof sent for
    this one, a proof cut off before its goal, or one with a line made garbage."""
    keys = replay(f"stage{stage:02d}.keys").splitlines(keepends=True)
    kind = rng.randrange(3)
    if kind == 0:
        return f"shipped:{stage % 15 + 1:02d}", "".join(keys)
    if kind == 1:
        return f"shipped:{stage:02d}", "".join(keys[:len(keys) // 2])
    keys[rng.randrange(6, len(keys))] = "3 Q\n"
    return f"shipped:{stage:02d}", "".join(keys)


class Load:
    """What the clients did, together."""

    def __init__(self):
        self.lock = threading.Lock()
        self.statuses = {}
        self.accepted = {}  # run id: (stage, speed, player, ticks)
        self.failures = []
        self.players = 0

    def next_player(self):
        with self.lock:
            self.players += 1
            return player_name(self.players)

    def note(self, status):
        with self.lock:
            self.statuses[status] = self.statuses.get(status, 0) + 1


def client(seed, hubs, load, until):
    rng = random.Random(seed)
    while time.monotonic() < until:
        hub = rng.choice(hubs)
        stage = rng.choice(STAGES)
        action = rng.random()
        try:
            if action < 0.45:
                player, key, speed = load.next_player(), "%032x" % rng.getrandbits(128), rng.choice(
                    (100, 100, 70))
                keys = replay(f"stage{stage:02d}.keys") if rng.random() < 0.5 else replay(
                    f"human/stage{stage:02d}-seed{rng.randrange(1, 6)}.keys")
                answer = hub.post("/api/runs", {"stage": f"shipped:{stage:02d}", "keys": keys,
                                                "player": player, "key": key, "speed": speed})
                if answer.status == 200:
                    with load.lock:
                        load.accepted[answer.json()["id"]] = (f"shipped:{stage:02d}", speed,
                                                             player, answer.json()["ticks"])
            elif action < 0.8:
                name, keys = forged(rng, stage)
                answer = hub.post("/api/runs", {"stage": name, "keys": keys, "player": "forger",
                                                "key": "f" * 32})
                if answer.status == 200:
                    with load.lock:
                        load.accepted[answer.json()["id"]] = (name, 100, "forger",
                                                             answer.json()["ticks"])
            elif action < 0.9:
                text = fixture("quick_goal.std") + f"\nupload {rng.randrange(50)}\n"
                answer = hub.post("/api/stages", {"text": text, "name": "Quick", "author": "builder",
                                                  "key": "b" * 32})
            else:
                answer = hub.get(f"/api/boards/shipped:{stage:02d}?limit=100")
            load.note(answer.status)
        except Exception as error:  # a connection refused or cut: an answer not given
            with load.lock:
                load.failures.append(repr(error))


def board(hub, stage, speed):
    return [(r["id"], r["player"], r["ticks"])
            for r in hub.get(f"/api/boards/{stage}?limit=100&speed={speed}").json()["runs"]]


def check_load(c, hubs, db, seconds, clients):
    load = Load()
    until = time.monotonic() + seconds
    threads = [threading.Thread(target=client, args=(n, hubs, load, until)) for n in range(clients)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    total = sum(load.statuses.values())
    print(f"{total} answers in {seconds} s: {dict(sorted(load.statuses.items()))}, "
          f"{len(load.accepted)} runs accepted")
    for hub in hubs:
        for line in hub.lines[1:]:
            print("the hub said: " + line)
    c.check("every answer is 2xx, 4xx or 503, and every request was answered",
            all(s < 500 or s == 503 for s in load.statuses) and not load.failures,
            (load.statuses, load.failures[:3]))
    stored = {row[0]: row for row in db.query("SELECT id, stage, speed, ticks FROM runs")}
    c.check("every accepted run is stored, and no other", set(stored) == set(load.accepted),
            (len(stored), len(load.accepted)))
    c.check("no forged run was accepted",
            not [r for r in load.accepted.values() if r[2] == "forger"])
    # The boards from the database: each player's one run, fastest first, ties by date.
    rows = db.query("SELECT r.id, p.name, r.ticks, r.stage, r.speed, r.created_ms FROM runs r "
                    "JOIN players p ON p.key_hash = r.player_key")
    wanted = {}
    for run_id, name, ticks, stage, speed, created in rows:
        wanted.setdefault((stage, int(speed)), []).append((int(ticks), int(created), run_id, name))
    agree = on_board = True
    for (stage, speed), runs in wanted.items():
        runs.sort()
        expected = [(run_id, name, ticks) for ticks, _, run_id, name in runs[:100]]
        a, b = board(hubs[0], stage, speed), board(hubs[1], stage, speed)
        agree = agree and a == b
        on_board = on_board and a == expected
    c.check("both hubs show the same boards", agree)
    c.check("every accepted run is on its board once, fastest first", on_board)


def check_hub_killed(c, hubs, db, start_hub):
    text = stage_text(15) + "\nkilled\n"  # read no further than exit: stage 15, a text of its own
    posted = hubs[0].post("/api/stages", {"text": text, "name": "Mid-proof", "author": "builder",
                                          "key": "b" * 32})
    stage = posted.json()["id"]
    hubs[0].stage_status(stage, ("proving",))
    # Stopped where it stands, so that its hub is killed in the middle of the proof.
    prover, job = wait_for("the job proving it", lambda: next(
        ((h, j) for h in hubs for _, j in jobs_of(h)), None))
    os.kill(job, signal.SIGSTOP)
    prover.kill()
    hubs.remove(prover)
    if not hubs:
        hubs.append(start_hub())
    page = hubs[0].stage_status(stage, ("proven", "refused"))
    c.check("a proof whose hub was killed is proven by another", page["status"] == "proven", page)
    c.check("the killed hub's job is gone with it",
            wait_for("the job gone", lambda: not os.path.exists(f"/proc/{job}")))
    c.check("its queue is empty", db.query("SELECT COUNT(*) FROM proving_queue") == [["0"]])


def main():
    def extra(parser):
        parser.add_argument("--seconds", type=float, default=15)
        parser.add_argument("--clients", type=int, default=8)
    with HubTest(arguments(__doc__, extra)) as t:
        db = t.database()

        def start_hub():
            return t.hub("--workers", "3", "--lease", "2", "--runs-per-minute", "100000",
                         "--stages-per-hour", "100000")
        hubs = [start_hub() for _ in range(2 if db.kind == "postgresql" else 1)]
        # On SQLite the one hub answers for both of the pair.
        check_load(t.c, hubs if len(hubs) == 2 else hubs * 2, db, t.args.seconds, t.args.clients)
        check_hub_killed(t.c, hubs, db, start_hub)


if __name__ == "__main__":
    main()
