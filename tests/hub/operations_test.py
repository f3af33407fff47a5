#!/usr/bin/env python3
"""Running a hub: its command line, the database it makes by default and migrates once (two
hubs starting together on one PostgreSQL), its health, one log line a request, a backup of its
SQLite file while it serves, and the ways it refuses to start."""
import os
import sqlite3
import subprocess
import threading

from hubtest import DATA, Hub, HubTest, arguments, replay, wait_for

RUN = {"stage": "shipped:01", "keys": replay("stage01.keys"), "player": "op", "key": "9" * 32}


def run(program, scratch, *args):
    return subprocess.run([os.path.abspath(program), *args], capture_output=True, text=True,
                          env=scratch.env, cwd=scratch.root, timeout=60)


def check_command_line(c, program, scratch):
    usage = run(program, scratch, "--help")
    c.check("--help prints the usage", usage.returncode == 0 and "--listen HOST:PORT" in usage.stdout)
    version = run(program, scratch, "--version")
    c.check("--version", version.returncode == 0 and version.stdout.startswith("skyframe-hub "))
    for args, said in ((["--bogus"], "unknown option"), (["--workers", "0"], "--workers takes"),
                       (["--listen", "nowhere"], "--listen takes"), (["--db", "mysql://x"], "--db takes"),
                       (["--log"], "--log needs a value"), (["backup"], "backup needs the FILE")):
        answer = run(program, scratch, *args)
        c.check(f"{' '.join(args)} is refused in one line and exit 2",
                answer.returncode == 2 and answer.stderr.startswith("skyframe-hub: " ) and
                said in answer.stderr.splitlines()[0], answer.stderr)


def check_refusals(c, program, scratch, db):
    missing = run(program, scratch, "--db", db.arg(), "--data", scratch.path("nothing"))
    c.check("a data folder that is not there: exit 2", missing.returncode == 2, missing.stderr)
    hub = Hub(program, scratch, db.arg(), "--workers", "1").start()
    taken = run(program, scratch, "--db", db.arg(), "--data", DATA, "--listen",
                f"127.0.0.1:{hub.port}", "--workers", "1")
    c.check("a port that is taken: exit 1", taken.returncode == 1 and "cannot listen" in taken.stderr,
            taken.stderr)
    hub.stop()
    db.query("INSERT INTO schema_migrations (version, applied_ms) VALUES (99, 0)")
    newer = run(program, scratch, "--db", db.arg(), "--data", DATA, "--workers", "1")
    c.check("a database a newer hub has migrated is left alone: exit 1",
            newer.returncode == 1 and "migration 99" in newer.stderr, newer.stderr)
    db.query("DELETE FROM schema_migrations WHERE version = 99")


def check_serving(c, program, scratch, db):
    # Two at once: on PostgreSQL they take turns to migrate.
    hubs = [Hub(program, scratch, db.arg(), "--workers", "1", "--log", "info") for _ in range(2)]
    threads = [threading.Thread(target=h.start) for h in hubs]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    hub = hubs[0]
    c.check("both hubs started", all(h.port for h in hubs))
    c.check("each migration ran once",
            db.query("SELECT COUNT(*), MAX(version) FROM schema_migrations") == [["1", "1"]],
            db.query("SELECT * FROM schema_migrations"))
    health = hub.get("/api/health")
    c.check("/api/health", health.status == 200 and health.json()["ok"] is True and
            health.json()["db"] == db.kind, health)
    before = len(hub.lines)
    hub.post("/api/runs", RUN)
    hub.get("/api/boards/shipped:01")
    hub.get("/nowhere")

    def said_lines():  # the hub writes each once it has answered: wait for all three
        lines = [line for line in hub.lines[before:]
                 if line.startswith("skyframe-hub: 127.0.0.1 ") and "/api/health" not in line]
        return lines if len(lines) >= 3 else None
    said = wait_for("three lines of the log", said_lines)
    c.check("--log info says one line a request: who, what, the status, how long",
            [line.split()[2:5] for line in said] == [["POST", "/api/runs", "200"],
                                                   ["GET", "/api/boards/shipped:01", "200"],
                                                   ["GET", "/nowhere", "404"]] and
            all(line.endswith(" ms") for line in said), said)
    if db.kind == "sqlite":
        copy = scratch.path("copy.db")
        backup = run(program, scratch, "backup", copy, "--db", db.arg())
        with sqlite3.connect(copy) as copied:
            runs = copied.execute("SELECT COUNT(*) FROM runs").fetchone()[0]
        c.check("backup copies the database while the hub serves",
                backup.returncode == 0 and runs == 1, backup.stderr)
        gone = run(program, scratch, "backup", copy, "--db", "sqlite:" + scratch.path("none.db"))
        c.check("backup of no database: exit 1", gone.returncode == 1 and "no database" in gone.stderr)
    else:
        backup = run(program, scratch, "backup", scratch.path("copy.db"), "--db", db.arg())
        c.check("backup of PostgreSQL says to use pg_dump",
                backup.returncode == 1 and "pg_dump" in backup.stderr, backup.stderr)
    for h in hubs:
        c.check("SIGTERM stops the hub: exit 0", h.stop() == 0 and h.lines[-1].endswith("stopped"),
                h.lines[-3:])


def check_default_database(c, program, scratch):
    hub = Hub(program, scratch, None, "--workers", "1").start()
    hub.post("/api/runs", RUN)
    hub.stop()
    path = os.path.join(scratch.env["XDG_DATA_HOME"], "skyframe-hub", "hub.db")
    c.check("by default the database is $XDG_DATA_HOME/skyframe-hub/hub.db, in WAL mode",
            os.path.exists(path) and sqlite3.connect(path).execute(
                "PRAGMA journal_mode").fetchone()[0] == "wal")


def main():
    with HubTest(arguments(__doc__)) as t:
        check_command_line(t.c, t.args.hub, t.scratch)
        db = t.database()
        check_serving(t.c, t.args.hub, t.scratch, db)
        check_refusals(t.c, t.args.hub, t.scratch, db)
        if db.kind == "sqlite":
            check_default_database(t.c, t.args.hub, t.scratch)


if __name__ == "__main__":
    main()
