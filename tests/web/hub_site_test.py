#!/usr/bin/python3
"""The site skyframe-hub serves with --site: in headless Chromium the game page loads from the
hub as from any server (its module as application/wasm, its data, its service worker), plays
the stage-1 proof in its test mode to the very pixels of skyframe-sim's frames, and says no
error in its console; beside it the hub answers its API on the same address.
Exit 77 (skipped) when the site has not been built."""
import os
import sys

import webpage

sys.path.insert(0, os.path.join(webpage.ROOT, "tests", "hub"))
from hubtest import HubTest, replay  # noqa: E402

FRAME_EVERY = 50


def main():
    args = webpage.test_arguments(__doc__, "skyframe.wasm",
                                  extra=[("--hub", "the skyframe-hub program")])
    if args is None:
        return 77
    args.db = "sqlite"
    with HubTest(args) as t:
        t.database()
        hub = t.hub("--workers", "1", "--site", args.site)
        address = f"http://127.0.0.1:{hub.port}/"
        wasm = hub.get("/skyframe.wasm")
        t.c.check("the module comes as application/wasm",
                  wasm.status == 200 and wasm.headers["Content-Type"] == "application/wasm")
        expected = webpage.sim_frames(args.sim, args.data,
                                      os.path.join(args.data, "replays", "stage01.keys"),
                                      FRAME_EVERY)
        driver = webpage.chromium()
        try:
            run = webpage.run_test_mode(driver, address, "stage01.keys", timeout=240)
            errors = [e for e in driver.get_log("browser") if e["level"] == "SEVERE"]
        finally:
            driver.quit()
        t.c.check("the page from the hub plays the proof", run["state"] == "done", run["error"])
        t.c.check("frame for frame as the simulator's",
                  sorted(tick for tick, _ in run["frames"]) == sorted(expected) and
                  all(differing == 0 for _, differing in run["frames"]))
        t.c.check("no error in the console", not errors, errors)
        answer = hub.post("/api/runs", {"stage": "shipped:01", "keys": replay("stage01.keys"),
                                        "player": "page", "key": "5" * 32})
        t.c.check("the API on the same address", answer.status == 200, answer)
    return 0


if __name__ == "__main__":
    sys.exit(main())
