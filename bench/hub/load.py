#!/usr/bin/env python3
"""The load test's minute: a pair of hubs on one PostgreSQL (--db postgresql, the default) or
one hub on SQLite, loaded by clients sending valid and forged runs and stage uploads for
--seconds (60), with the test's checks afterwards and the answers a second it got through.
Run from the tree's root after a release build:
  python3 bench/hub/load.py --hub build/release/tools/hub/skyframe-hub"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "hub"))
from cluster_test import check_load  # noqa: E402
from hubtest import HubTest  # noqa: E402


def main():
    import argparse
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--hub", required=True)
    parser.add_argument("--db", choices=("sqlite", "postgresql"), default="postgresql")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--clients", type=int, default=8)
    parser.add_argument("--workers", default="4")
    args = parser.parse_args()
    with HubTest(args) as t:
        db = t.database()
        hubs = [t.hub("--workers", args.workers, "--runs-per-minute", "1000000",
                      "--stages-per-hour", "1000000")
                for _ in range(2 if args.db == "postgresql" else 1)]
        began = time.monotonic()
        check_load(t.c, hubs if len(hubs) == 2 else hubs * 2, db, args.seconds, args.clients)
        print(f"{len(hubs)} hubs of {args.workers} workers on {args.db}, {args.clients} clients: "
              f"the checks took {time.monotonic() - began - args.seconds:.1f} s after the load")


if __name__ == "__main__":
    main()
