"""The browser build's budgets, measured on the site scripts/build-web wrote:
- transfer: every file of the site gzip-compressed (level 9), in all at most 1.5 MB;
- load to title: from the start of the page's load to the present of the first frame that shows
  the title, in headless Chromium with a fresh profile each time, at most 1 s;
- tick and present: each tick with its present in the page's main thread, timed with
  performance.now() in the test mode over the full-game replay, at most 2 ms at the 99th
  percentile.
Also the spacing of the ticks in real time, which the display's refresh paces, each tick's
fastest time over the runs, which leaves out what a busy machine takes from the page, and the
time the page takes to show a presented frame in its window's box (web/fit.js), after the tick.
Needs skyframe-sim (the release build) for the title's frame.
Run it from the source tree's root as a module: /usr/bin/python3 -m bench.web.budgets --help"""
import argparse
import gzip
import os
import statistics
import sys

from tests.web import webpage

MB = 1000 * 1000


def transfer(site):
    """Every file of the site, in its folders too: {name: (bytes, gzip bytes)}."""
    sizes = {}
    for folder, _, names in sorted(os.walk(site)):
        for name in sorted(names):
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                data = f.read()
            sizes[os.path.relpath(path, site)] = (len(data), len(gzip.compress(data, 9)))
    return sizes


def first_title_tick(sim, data):
    """The first tick whose frame is the title, and the title's frame."""
    frames = webpage.sim_frames(sim, data, None, 1, ticks=40)
    title = frames[40]
    for tick in sorted(frames):
        if webpage.share_alike(frames[tick], title) >= 0.9:
            return tick
    raise RuntimeError("no frame of the first 40 ticks shows the title")


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def main():
    root = webpage.ROOT
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", default=os.path.join(root, "build", "web", "site"))
    parser.add_argument("--sim", default=os.path.join(root, "build", "release", "tools", "sim", "skyframe-sim"))
    parser.add_argument("--data", default=os.path.join(root, "data"))
    parser.add_argument("--loads", type=int, default=5, help="page loads to time (default 5)")
    parser.add_argument("--runs", type=int, default=3, help="timed replays (default 3)")
    args = parser.parse_args()

    sizes = transfer(args.site)
    total = sum(z for _, z in sizes.values())
    print("transfer (gzip -9):")
    for name, (raw, z) in sizes.items():
        print(f"  {name:24} {raw / 1000:8.1f} kB  ->  {z / 1000:7.1f} kB")
    print(f"  total {total / MB:.3f} MB (budget 1.5 MB): {'ok' if total <= 1.5 * MB else 'OVER'}")

    tick = first_title_tick(args.sim, args.data)
    loads, spacing, draws = [], [], []
    with webpage.Site(args.site) as site:
        for _ in range(args.loads):
            driver = webpage.chromium()
            try:
                driver.get(site.address + "index.html")
                times = webpage.wait_for(lambda: (lambda t: t if len(t) >= 60 else None)(
                    driver.execute_script("return Skyframe.test.presentTimes()")), 15)
                if not times:
                    raise RuntimeError("the page did not present 60 frames")
                loads.append(times[tick - 1])
                draws += driver.execute_script("return Skyframe.page.drawTimes")
                box = driver.execute_script("return Skyframe.page.shown().picture")
                spacing += [b - a for a, b in zip(times[tick:], times[tick + 1:])]
            finally:
                driver.quit()
        runs = []
        for _ in range(args.runs):
            driver = webpage.chromium()
            try:
                runs.append(webpage.run_test_mode(driver, site.address, "full-game.keys",
                                                  timeout=240, frames=False))
            finally:
                driver.quit()
    print(f"load to title (tick {tick}'s present), {len(loads)} cold loads: "
          f"median {statistics.median(loads):.0f} ms, worst {max(loads):.0f} ms (budget 1000 ms): "
          f"{'ok' if max(loads) <= 1000 else 'OVER'}")
    print(f"ticks in real time: {statistics.mean(spacing):.1f} ms apart on average, "
          f"{min(spacing):.1f} to {max(spacing):.1f} ms")
    print(f"showing a frame in a {box['dw']}x{box['dh']} box, {len(draws)} frames: median "
          f"{statistics.median(draws):.3f} ms, p99 {percentile(draws, 99):.3f} ms")
    for run in runs:
        if run["state"] != "done":
            sys.exit(f"the test mode's run failed: {run['error']}")
        times = run["tickTimes"]
        p99 = percentile(times, 99)
        print(f"tick and present, full-game replay ({len(times)} ticks): median "
              f"{statistics.median(times):.3f} ms, p99 {p99:.3f} ms, worst {max(times):.3f} ms "
              f"(budget p99 2 ms): {'ok' if p99 <= 2 else 'OVER'}")
    # The same ticks in every run: each tick's fastest run leaves out what the machine's other
    # work took from the page (the ticks it was preempted in differ from run to run).
    if len(runs) > 1:
        fastest = [min(ts) for ts in zip(*(run["tickTimes"] for run in runs))]
        print(f"each tick's fastest of the {len(runs)} runs: median {statistics.median(fastest):.3f} ms, "
              f"p99 {percentile(fastest, 99):.3f} ms, worst {max(fastest):.3f} ms")
    print(f"(load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} processors; "
          "performance.now() counts in steps of 0.1 ms)")


if __name__ == "__main__":
    main()
