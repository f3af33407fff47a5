"""What showing the game's frames in the page's box costs Chromium with software compositing
(--disable-gpu), sharp against whole multiples, in a 1920x1080 window at one device pixel a CSS
pixel: web/fit.js draws each presented frame once, enlarged by the next whole multiple with
nearest neighbour and reduced to the 1440x1080 box with linear filtering (sharp), or straight at
2x into a 1280x960 box (whole multiples). The page shows the title, which presents every tick.
Each round measures the processor time of all of Chromium's processes over the same seconds,
sharp and whole multiples one after the other; printed: the min and median share of a core of
each, the median time fit.js's drawing takes in the page's thread, and the load average.
Run it from the source tree's root as a module: /usr/bin/python3 -m bench.web.fit_cost --help"""
import argparse
import os
import statistics
import time

from tests.web import webpage


def descendants(pid):
    """pid and every process below it."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(entry))
            except OSError:
                pass
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo += children.get(p, [])
    return out


def cpu_seconds(pids):
    """The user and system time of those of pids still running, by pid."""
    hz = os.sysconf("SC_CLK_TCK")
    times = {}
    for p in pids:
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            times[p] = (int(fields[11]) + int(fields[12])) / hz
        except OSError:
            pass
    return times


def share(driver, seconds):
    """Chromium's share of a core over the next seconds."""
    pids = descendants(driver.service.process.pid)
    before, start = cpu_seconds(pids), time.monotonic()
    time.sleep(seconds)
    after, wall = cpu_seconds(pids), time.monotonic() - start
    return 100 * sum(after[p] - before[p] for p in after if p in before) / wall


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", default=os.path.join(webpage.ROOT, "build", "web", "site"))
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    shares = {"sharp": [], "integer": []}
    draws = {"sharp": [], "integer": []}
    loads = []
    with webpage.Site(args.site) as site:
        driver = webpage.chromium(1920, 1080, ["--disable-gpu"])
        try:
            driver.get(site.address + "index.html")
            # The window's size with its frame around the page: the page itself 1920x1080.
            inner = driver.execute_script("return [innerWidth, innerHeight]")
            driver.set_window_size(2 * 1920 - inner[0], 2 * 1080 - inner[1])
            if not webpage.wait_for(lambda: driver.execute_script(
                    "return Skyframe.page.drawTimes.length >= 20"), 20):
                raise RuntimeError("the page did not show its frames")
            for _ in range(args.rounds):
                for scale in shares:
                    driver.execute_script(
                        "const s = document.getElementById('scale'); s.value = arguments[0];"
                        "s.dispatchEvent(new Event('change')); Skyframe.page.drawTimes.length = 0;",
                        scale)
                    time.sleep(1)
                    shares[scale].append(share(driver, args.seconds))
                    draws[scale] += driver.execute_script("return Skyframe.page.drawTimes")
                    box = driver.execute_script("return Skyframe.page.shown().picture")
                    print(f"  {scale:8} {box['dw']}x{box['dh']}: {shares[scale][-1]:5.1f}% of a core",
                          flush=True)
                loads.append(os.getloadavg()[0])
        finally:
            driver.quit()
    for scale, values in shares.items():
        print(f"{scale:8} min {min(values):5.1f}%, median {statistics.median(values):5.1f}% of a "
              f"core; drawing in the page {statistics.median(draws[scale]):.3f} ms a frame")
    print("load average " + " ".join(f"{v:.1f}" for v in loads) + f" on {os.cpu_count()} processors")


if __name__ == "__main__":
    main()
