#!/usr/bin/env python3
"""installed_hub.py PACKAGES_DIR VERSION: the hub's Debian package, unpacked with the game's
into a throwaway root, holds its program, its manual page and its service; the installed hub
finds the game's installed data beside itself, answers its health check and replays a run on
that data."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hub"))
from hubtest import Hub, Scratch, replay  # noqa: E402


def main():
    packages, version = sys.argv[1:3]
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                          check=True).stdout.strip()
    scratch = Scratch()
    root = scratch.path("root")
    hub = None
    try:
        for name in ("skyframe", "skyframe-hub"):
            subprocess.run(["dpkg", "-x", f"{packages}/{name}_{version}_{arch}.deb", root],
                           check=True)
        for path in ("usr/bin/skyframe-hub", "usr/share/man/man1/skyframe-hub.1.gz",
                     "usr/lib/systemd/system/skyframe-hub.service",
                     "usr/share/doc/skyframe-hub/copyright"):
            if not os.path.exists(os.path.join(root, path)):
                sys.exit(f"package: skyframe-hub has no /{path}")
        hub = Hub(os.path.join(root, "usr/bin/skyframe-hub"), scratch,
                  "sqlite:" + scratch.path("hub.db"), "--workers", "1", data=None).start()
        health = hub.get("/api/health")
        run = hub.post("/api/runs", {"stage": "shipped:01", "keys": replay("stage01.keys"),
                                     "player": "installed", "key": "1" * 32})
        if health.status != 200 or run.status != 200 or run.json()["ticks"] != 133:
            sys.exit(f"package: the installed hub answered {health} and {run}")
        print("package: the installed hub replays a run on the installed data")
    finally:
        if hub and hub.process:
            hub.stop()
        scratch.remove()


if __name__ == "__main__":
    main()
