"""What the hub's tests and its load benchmark share: a scratch folder of their own (HOME,
XDG_*, TMPDIR), skyframe-hub started on a free port with the database they name, a
PostgreSQL 15 of their own, and the requests they send."""
import argparse
import http.client
import json
import os
import pwd
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "data")
PG_BIN = "/usr/lib/postgresql/15/bin"
# Only what a test waits on longer than this fails it: it waits for what the hub says, and this
# bounds a hub that never says it.
GIVE_UP_SECONDS = 300
SKIPPED = 77


def skip(why):
    print(f"SKIPPED: {why}")
    sys.exit(SKIPPED)


def arguments(description, extra=None):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--hub", required=True, help="the skyframe-hub program")
    parser.add_argument("--db", choices=("sqlite", "postgresql"), default="sqlite")
    if extra:
        extra(parser)
    return parser.parse_args()


class Scratch:
    """A folder of the test's own, and an environment whose HOME, XDG_* and TMPDIR are in it."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="skyframe-hub-test-")
        os.chmod(self.root, 0o711)  # PostgreSQL's own user goes through it to its folder
        self.env = dict(os.environ)
        for name, sub in (("HOME", "home"), ("XDG_DATA_HOME", "data"),
                          ("XDG_CONFIG_HOME", "config"), ("TMPDIR", "tmp")):
            path = os.path.join(self.root, sub)
            os.makedirs(path)
            self.env[name] = path

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Answer:
    def __init__(self, status, headers, body):
        self.status = status
        self.headers = headers
        self.body = body

    def json(self):
        return json.loads(self.body)

    def __repr__(self):
        return f"{self.status} {self.body[:300]!r}"


def request(port, method, path, body=None, headers=None, timeout=60):
    """One request on a connection of its own; body is JSON unless it is bytes."""
    if body is not None and not isinstance(body, bytes):
        body = json.dumps(body).encode()
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    try:
        connection.request(method, path, body=body, headers=headers or {})
        response = connection.getresponse()
        return Answer(response.status, dict(response.getheaders()), response.read())
    finally:
        connection.close()


class Hub:
    """skyframe-hub on 127.0.0.1, a port of its own, started and stopped by the test."""

    def __init__(self, program, scratch, db, *args, data=DATA):
        """db and data None: the hub's own defaults."""
        self.command = [os.path.abspath(program), "--listen", "127.0.0.1:0",
                        *(["--db", db] if db else []), *(["--data", data] if data else []), *args]
        self.scratch = scratch
        self.lines = []
        self.process = None
        self.port = None

    def start(self):
        self.lines = []
        self.process = subprocess.Popen(self.command, stderr=subprocess.PIPE, text=True,
                                        env=self.scratch.env, cwd=self.scratch.root)
        for line in self.process.stderr:
            self.lines.append(line.rstrip("\n"))
            if "listening on http://127.0.0.1:" in line:
                self.port = int(line.split("http://127.0.0.1:")[1].split()[0])
                break
        if self.port is None:
            self.process.wait()
            raise AssertionError("the hub did not start:\n" + "\n".join(self.lines))
        self.drain = threading.Thread(target=self._drain, daemon=True)
        self.drain.start()
        return self

    def _drain(self):
        for line in self.process.stderr:
            self.lines.append(line.rstrip("\n"))

    def get(self, path, **kw):
        return request(self.port, "GET", path, **kw)

    def post(self, path, body, **kw):
        return request(self.port, "POST", path, body, **kw)

    def stop(self):
        """SIGTERM, and its exit status once it and its last words are in."""
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(GIVE_UP_SECONDS)
        self.drain.join(GIVE_UP_SECONDS)
        return self.process.returncode

    def kill(self):
        self.process.kill()
        self.process.wait()
        self.drain.join(GIVE_UP_SECONDS)

    def stage_status(self, stage_id, wanted):
        """Waits until the stage's page says one of the wanted statuses; its page."""
        began = time.monotonic()
        while time.monotonic() - began < GIVE_UP_SECONDS:
            answer = self.get(f"/api/stages/{stage_id}")
            if answer.status == 200 and answer.json()["status"] in wanted:
                return answer.json()
            time.sleep(0.05)
        raise AssertionError(f"stage {stage_id} never became {wanted}: {answer}")


def children(pid, name):
    """The live processes (no zombies) whose parent is pid and whose name (comm) is name."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        comm = stat[stat.index("(") + 1:stat.rindex(")")]
        state, parent = stat[stat.rindex(")") + 2:].split()[:2]
        if int(parent) == pid and comm == name and state != "Z":
            found.append(int(entry))
    return found


def jobs_of(hub):
    """The job processes of the hub's workers, as (worker, job) pids."""
    return [(w, j) for w in children(hub.process.pid, "hub-worker") for j in children(w, "hub-job")]


def wait_for(what, condition):
    began = time.monotonic()
    while time.monotonic() - began < GIVE_UP_SECONDS:
        value = condition()
        if value:
            return value
        time.sleep(0.02)
    raise AssertionError(f"never came: {what}")


class Postgres:
    """A PostgreSQL 15 of the test's own in its scratch folder, on a Unix socket there. As root it
    runs as the postgres user the package makes, since PostgreSQL refuses to run as root."""

    def __init__(self, scratch):
        self.scratch = scratch
        self.folder = scratch.path("pg")
        self.as_user = []
        if not os.path.exists(os.path.join(PG_BIN, "initdb")):
            skip(f"no PostgreSQL 15 in {PG_BIN} (scripts/install-deps --dev installs it)")
        os.makedirs(self.folder)
        if os.geteuid() == 0:
            try:
                user = pwd.getpwnam("postgres")
            except KeyError:
                skip("running as root without the postgres user that PostgreSQL runs as")
            os.chown(self.folder, user.pw_uid, user.pw_gid)
            # The test's scratch folders are made for root alone: let the postgres user pass
            # through them (search, not read) to its own folder, up to the scratch's root.
            top = os.path.dirname(os.path.realpath(tempfile.gettempdir()))
            parent = os.path.dirname(os.path.realpath(self.folder))
            while parent.startswith(top) and parent != os.path.dirname(top):
                mode = os.stat(parent).st_mode
                if not mode & 0o001:
                    os.chmod(parent, mode | 0o001)
                parent = os.path.dirname(parent)
            self.as_user = ["runuser", "-u", "postgres", "--"]
        self.port = 5432  # names the socket file in the folder; no TCP port is opened

    def run(self, *command, **kw):
        return subprocess.run(self.as_user + list(command), check=True, capture_output=True,
                              text=True, cwd=self.folder, **kw)

    def start(self):
        data = os.path.join(self.folder, "data")
        self.run(f"{PG_BIN}/initdb", "-D", data, "-U", "hub", "--auth=trust", "-E", "UTF8")
        self.run(f"{PG_BIN}/pg_ctl", "-D", data, "-w", "-l", os.path.join(self.folder, "log"),
                 "-o", f"-p {self.port} -k {self.folder} -c listen_addresses='' "
                       "-c max_connections=300 -c fsync=off", "start")
        self.run(f"{PG_BIN}/createdb", "-h", self.folder, "-p", str(self.port), "-U", "hub", "hub")
        return self

    def url(self):
        return f"postgresql:///hub?host={self.folder}&port={self.port}&user=hub"

    def query(self, sql):
        """The rows psql prints for the SQL, each a list of its columns."""
        out = self.run("psql", "-h", self.folder, "-p", str(self.port), "-U", "hub", "-d", "hub",
                       "-At", "-F", "\t", "-c", sql).stdout
        return [line.split("\t") for line in out.splitlines()]

    def stop(self):
        self.run(f"{PG_BIN}/pg_ctl", "-D", os.path.join(self.folder, "data"), "-m", "immediate",
                 "-w", "stop")


class Database:
    """The database a test names (--db), made ready in its scratch folder, and read directly."""

    def __init__(self, kind, scratch):
        self.kind = kind
        self.pg = Postgres(scratch).start() if kind == "postgresql" else None
        self.file = scratch.path("hub.db")

    def arg(self):
        return self.pg.url() if self.pg else f"sqlite:{self.file}"

    def query(self, sql):
        if self.pg:
            return self.pg.query(sql)
        with sqlite3.connect(self.file) as db:
            return [[str(c) for c in row] for row in db.execute(sql)]

    def stop(self):
        if self.pg:
            self.pg.stop()


def replay(name):
    """A committed proof or human-paced run: data/replays/stageNN.keys, human/stageNN-seedK.keys."""
    with open(os.path.join(DATA, "replays", name)) as f:
        return f.read()


def fixture(name):
    """A stage of the hub's tests (tests/hub/stages)."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "stages", name)) as f:
        return f.read()


def stage_text(number):
    with open(os.path.join(DATA, "stage", f"stage{number:02d}.std")) as f:
        return f.read()


class HubTest:
    """One test's scratch folder, database and hubs, all put away at its end, and its checks,
    which then say whether it failed:  with HubTest(arguments(__doc__)) as t: ..."""

    def __init__(self, args):
        self.args = args
        self.scratch = Scratch()
        self.c = Checks()
        self.db = None
        self.hubs = []

    def database(self):
        self.db = Database(self.args.db, self.scratch)
        return self.db

    def hub(self, *args):
        """A hub on the test's database, started."""
        hub = Hub(self.args.hub, self.scratch, self.db.arg(), *args)
        self.hubs.append(hub)
        return hub.start()

    def __enter__(self):
        return self

    def __exit__(self, kind, value, trace):
        for hub in self.hubs:
            if hub.process:
                hub.stop()
        if self.db:
            self.db.stop()
        self.scratch.remove()
        if kind is None:
            self.c.finish()


class Checks:
    """Named checks that all run; the test fails at the end with every one that failed."""

    def __init__(self):
        self.failed = []

    def check(self, name, ok, detail=""):
        print(("ok    " if ok else "FAIL  ") + name + ("" if ok else f": {detail}"))
        if not ok:
            self.failed.append(name)

    def finish(self):
        if self.failed:
            print(f"{len(self.failed)} failed: " + ", ".join(self.failed))
            sys.exit(1)
        print("all passed")
