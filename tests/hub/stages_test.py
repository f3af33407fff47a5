#!/usr/bin/env python3
"""Stages on a hub: proven before they are listed, by the solver's proof and the human-paced
player's bar, each refusal with its reason and nothing left proving; one stage for one text;
and a proof whose worker or job is killed goes back to the queue and is proven all the same."""
import os
import re
import signal

from hubtest import DATA, HubTest, arguments, jobs_of, stage_text, wait_for

KEY = "c" * 32
SOLVER_FIXTURES = os.path.join(DATA, "..", "tests", "solver", "stage")
# The search's budget of states on the first hub: enough for stage 1, not for stage 8.
SMALL_BUDGET = 20000


def solver_fixture(number):
    with open(os.path.join(SOLVER_FIXTURES, f"stage{number:02d}.std")) as f:
        return f.read()


def committed_ticks(name):
    """Ticks of play of a committed proof or human-paced run, as its header says."""
    with open(os.path.join(DATA, "replays", name)) as f:
        event, start = re.search(r"event-tick (\d+), play-start (\d+)", f.read()).groups()
    return int(event) - int(start)


def committed_medals(stage):
    human = sorted(committed_ticks(f"human/stage{stage:02d}-seed{seed}.keys") for seed in range(1, 6))
    gold = human[2]
    return {"gold": gold, "silver": -(-gold * 5 // 4), "bronze": -(-gold * 3 // 2),
            "solver": committed_ticks(f"stage{stage:02d}.keys")}


# name, the stage's text, and the status and the words of the reason wanted.
STAGES = [
    ("a shipped stage proves", stage_text(1), "proven", ""),
    ("a sealed goal is refused with the solver's reason", solver_fixture(2), "refused",
     f"the solver finds no way to the goal: the budget of {SMALL_BUDGET} states ran out"),
    ("a stage the solver cannot finish within its budget is refused", stage_text(8), "refused",
     "the budget of"),
    ("a stage with no room for people misses the bar", solver_fixture(4), "refused",
     "misses the bar: limit 8 s"),
    ("a stage the game's reader refuses", "stat 60,2000,2000\ncsdt\n1,\nexit\n", "refused",
     "the game's stage reader refuses it: more than 1,000,000 tiles"),
]


def post_stage(hub, text, name="Stage", author="cat"):
    return hub.post("/api/stages", {"text": text, "name": name, "author": author, "key": KEY})


def check_stages(c, hub, db):
    ids = {}
    for name, text, status, reason in STAGES:
        posted = post_stage(hub, text)
        if posted.status != 202 or posted.json()["status"] != "queued":
            c.check(name, False, posted)
            continue
        ids[name] = posted.json()["id"]
        page = hub.stage_status(ids[name], ("proven", "refused"))
        c.check(name, page["status"] == status and reason in page["reason"], page)
    shipped = ids[STAGES[0][0]]
    page = hub.get(f"/api/stages/{shipped}").json()
    c.check("its medals are its proofs': the human-paced median, steps above, the solver's",
            page["medals"] == committed_medals(1), (page["medals"], committed_medals(1)))
    c.check("its tightest input window is a difficulty label in ms",
            page["tightest_ms"] in range(50, 500, 50), page["tightest_ms"])
    again = post_stage(hub, stage_text(1), name="Again")
    c.check("two uploads of one text give one stage",
            again.status == 202 and again.json() == {"id": shipped, "status": "proven"} and
            db.query(f"SELECT COUNT(*) FROM stages WHERE id = '{shipped}'") == [["1"]], again)
    c.check("its text comes back as it went",
            hub.get(f"/api/stages/{shipped}/text").body.decode() == stage_text(1))
    listed = [s["id"] for s in hub.get("/api/stages?sort=new").json()["stages"]]
    c.check("only proven stages are listed", listed == [shipped], listed)
    c.check("no stage is left proving", db.query("SELECT COUNT(*) FROM proving_queue") == [["0"]])
    for path, status in (("/api/stages?sort=old", 400), ("/api/stages?page=0", 400),
                         ("/api/stages/" + "0" * 32, 404), ("/api/stages/xyz/text", 404)):
        c.check(f"GET {path}", hub.get(path).status == status)
    big = post_stage(hub, "1," * (1 << 19) + "\n")
    c.check("a stage past 1 MiB is refused 413", big.status == 413, big)


def frozen_job(hub, not_this=None):
    """The job that proves now (another than the one just killed), stopped where it stands
    (SIGSTOP) so that it cannot end before the test kills it."""
    worker, job = wait_for("a job proving", lambda: next(
        (pair for pair in jobs_of(hub) if pair[1] != not_this), None))
    os.kill(job, signal.SIGSTOP)
    return worker, job


def check_kills(c, hub):
    posted = post_stage(hub, stage_text(15), name="Killed")
    stage = posted.json()["id"]
    hub.stage_status(stage, ("proving",))
    worker, job = frozen_job(hub)
    os.kill(job, signal.SIGKILL)
    worker, job = frozen_job(hub, job)
    os.kill(worker, signal.SIGKILL)  # the worker, and its job with it
    page = hub.stage_status(stage, ("proven", "refused"))
    c.check("a proof whose job and then whose worker was killed is proven by another",
            page["status"] == "proven" and page["medals"] == committed_medals(15), page)
    c.check("the hub serves on", hub.get("/api/health").status == 200)
    posted = post_stage(hub, stage_text(9), name="Stopped")
    job = None
    for _ in range(3):
        worker, job = frozen_job(hub, job)
        os.kill(job, signal.SIGKILL)
    page = hub.stage_status(posted.json()["id"], ("proven", "refused"))
    c.check("a proof stopped three times is refused", page["status"] == "refused" and
            "stopped 3 times" in page["reason"], page)


def main():
    with HubTest(arguments(__doc__)) as t:
        db = t.database()
        hub = t.hub("--workers", "3", "--prove-states", str(SMALL_BUDGET))
        check_stages(t.c, hub, db)
        hub.stop()
        # One prover, with the budget the shipped stages want.
        check_kills(t.c, t.hub("--workers", "2", "--stages-per-hour", "100"))


if __name__ == "__main__":
    main()
