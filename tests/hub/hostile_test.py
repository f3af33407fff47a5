#!/usr/bin/env python3
"""A hub against hostile clients: bodies past their limits, clients that stall, SQL and markup
in every field, names made to pass for others, paths that climb out of --site, pages of other
origins, and clients that send too often."""
import os
import socket

from hubtest import HubTest, arguments, replay, request

KEY = "d" * 32
RUN = {"stage": "shipped:01", "keys": replay("stage01.keys"), "player": "dee", "key": KEY}
INJECTED = "x'); DROP TABLE runs;--"


def check_bodies(c, hub):
    cases = [
        ("a body past what the hub reads at all", "/api/stages", b"{" + b" " * (7 << 20) + b"}", 413),
        ("a run's body past its limit", "/api/runs", b'{"keys":"' + b"1 -\\n" * 400000 + b'"}', 413),
        ("a session's body past its limit", "/api/sessions", b'{"stage":"' + b"x" * 5000 + b'"}', 413),
        ("a body that is no JSON", "/api/runs", b"stage=shipped:01", 400),
        ("a JSON body that is no object", "/api/runs", b'["shipped:01"]', 400),
        ("JSON nested a hundred thousand deep", "/api/runs", b"[" * 100000 + b"]" * 100000, 400),
        ("a string where a number goes", "/api/runs", {**RUN, "speed": "100"}, 400),
        ("invalid UTF-8 in the JSON", "/api/runs", b'{"stage":"\xff\xfe"}', 400),
    ]
    for name, path, body, status in cases:
        answer = hub.post(path, body)
        c.check(name, answer.status == status and "error" in answer.json(), answer)
    c.check("the hub serves on", hub.get("/api/health").status == 200)


def stalled(hub, sent):
    """Sends the start of a request and nothing more; whether the hub ends the connection (the
    test waits for that, on a socket that gives up only after a minute)."""
    s = socket.create_connection(("127.0.0.1", hub.port))
    s.settimeout(60)
    s.sendall(sent)
    serving = hub.get("/api/health").status == 200
    try:
        ended = s.recv(4096) is not None
    except ConnectionResetError:
        ended = True
    except socket.timeout:
        ended = False
    s.close()
    return serving and ended


def check_slow_clients(c, hub):
    c.check("a client that stalls in its headers is let go, the hub serving meanwhile",
            stalled(hub, b"POST /api/runs HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-"))
    c.check("a client that stalls in its body is let go",
            stalled(hub, b"POST /api/runs HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                         b"Content-Length: 1000\r\n\r\n{\"stage\":"))


def check_injection(c, hub, db):
    runs = hub.post("/api/runs", {**RUN, "player": INJECTED})
    board = hub.get("/api/boards/shipped:01").json()["runs"]
    c.check("SQL in a name is a name", runs.status == 200 and board[0]["player"] == INJECTED,
            (runs, board))
    for name, fields, status in (
            ("SQL in a stage", {"stage": "shipped:01' OR '1'='1"}, 422),
            ("SQL in a key", {"key": "' OR 1=1 --"}, 400),
            ("SQL in a session", {"session": "' OR '1'='1"}, 422),
            ("SQL in the keys", {"keys": "1 -\n'; DELETE FROM runs; --"}, 422)):
        answer = hub.post("/api/runs", {**RUN, **fields})
        c.check(name + " is refused", answer.status == status, answer)
    markup = "<script>alert('x')</script>"
    text = "stat 60,14,10\n# '); DROP TABLE stages;--\nexit\n"
    stage = hub.post("/api/stages", {"text": text, "name": markup, "author": "dee", "key": KEY})
    page = hub.get(f"/api/stages/{stage.json()['id']}")
    c.check("markup in a stage's name is echoed in JSON, never as a page",
            page.json()["name"] == markup and page.headers["Content-Type"] == "application/json"
            and page.headers["X-Content-Type-Options"] == "nosniff", page.headers)
    back = hub.get(f"/api/stages/{stage.json()['id']}/text")
    c.check("a stage's text comes back as plain text, byte for byte",
            back.body.decode() == text and back.headers["Content-Type"].startswith("text/plain"))
    for path in ("/api/boards/x'%20OR%201=1", "/api/runs/'%20OR%20'1'='1/replay",
                 "/api/stages/'%20OR%201=1", "/api/boards/shipped:01?limit=1;DROP",
                 "/api/boards/shipped:01?speed=100%20OR%201=1", "/api/stages?sort='"):
        status = hub.get(path).status
        c.check(f"GET {path} is refused", status in (400, 404), status)
    c.check("every table is whole", db.query("SELECT COUNT(*) FROM runs") == [["1"]] and
            db.query("SELECT COUNT(*) FROM stages") == [["1"]])


def make_site(scratch):
    site = scratch.path("site")
    os.makedirs(os.path.join(site, "sub"))
    with open(os.path.join(site, "index.html"), "w") as f:
        f.write("<!doctype html><title>hub</title>")
    with open(os.path.join(site, "app.wasm"), "wb") as f:
        f.write(b"\0asm")
    with open(scratch.path("secret"), "w") as f:
        f.write("secret")
    os.symlink(scratch.path("secret"), os.path.join(site, "link"))
    return site


def check_site(c, hub):
    index = hub.get("/")
    c.check("the site's index", index.status == 200 and b"<title>hub" in index.body)
    wasm = hub.get("/app.wasm")
    c.check("the module is served as application/wasm",
            wasm.headers.get("Content-Type") == "application/wasm")
    for path in ("/../secret", "/%2e%2e/secret", "/..%2fsecret", "/sub/../../secret",
                 "//secret", "/link", "/sub", "/sub/", "/index.html%00.png", "/.", "/api/nothing"):
        answer = hub.get(path)
        c.check(f"GET {path} stays in the site", answer.status == 404 and b"secret" not in
                answer.body, answer)


def check_origins(c, hub):
    own = f"http://127.0.0.1:{hub.port}"
    for origin, allowed in ((own, True), ("https://friend.example", True),
                            ("https://evil.example", False)):
        pre = request(hub.port, "OPTIONS", "/api/runs", headers={
            "Origin": origin, "Access-Control-Request-Method": "POST"})
        get = hub.get("/api/health", headers={"Origin": origin})
        ok = (pre.status == 204 and pre.headers.get("Access-Control-Allow-Origin") == origin and
              get.headers.get("Access-Control-Allow-Origin") == origin) if allowed else (
            pre.status == 403 and "Access-Control-Allow-Origin" not in get.headers)
        c.check(f"a page of {origin} is {'let in' if allowed else 'kept out'}", ok,
                (pre, pre.headers, get.headers))


def check_rates(c, hub):
    run = {**RUN, "key": "e" * 32, "player": "eve"}
    statuses = [hub.post("/api/runs", run).status for _ in range(4)]
    limited = hub.post("/api/runs", run)
    c.check("runs past the limit are answered 429 with Retry-After",
            statuses[:3] == [200] * 3 and statuses[3] == 429 and limited.status == 429 and
            int(limited.headers["Retry-After"]) >= 1, (statuses, limited.headers))
    stages = [hub.post("/api/stages", {"text": f"stat {n},14,10\nexit\n", "name": "s",
                                       "author": "eve", "key": "e" * 32}).status for n in range(3)]
    c.check("stages past the limit are answered 429", stages == [202, 202, 429], stages)


def main():
    with HubTest(arguments(__doc__)) as t:
        db = t.database()
        hub = t.hub("--workers", "2", "--timeout", "1", "--site", make_site(t.scratch),
                    "--allow-origin", "https://friend.example", "--runs-per-minute", "1000")
        check_bodies(t.c, hub)
        check_slow_clients(t.c, hub)
        check_injection(t.c, hub, db)
        check_site(t.c, hub)
        check_origins(t.c, hub)
        hub.stop()
        check_rates(t.c, t.hub("--workers", "2", "--runs-per-minute", "3", "--stages-per-hour", "2"))


if __name__ == "__main__":
    main()
