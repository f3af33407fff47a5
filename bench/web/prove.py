"""The stage editor's Prove in headless Chromium, on the site scripts/build-web wrote: for each
stage asked for (shipped stages 1 and 15 by default), the time from the click on Prove to the
last result on the page (the proof and all five seeds of the human-paced player, as the page
shows them), the best and the median of --runs fresh pages. Where the page notes its workers'
times (state.proveTimes), also each worker's start-up and work, and the page's work in all.
With --solve, the same work natively beside it: the CPU seconds of skyframe-solve proving the
stage and playing each of the five seeds, one process each (the best of --runs for each), and
against it the page's work (its workers' wall time, which a busy machine inflates) and the CPU
seconds of the page's own solver module doing the same tasks in Node's V8, one thread
(bench/web/solver_cpu.js; left out where node is missing or the site's module is older).
Budgets: stage 15 at most 5 s, stage 1 at most 1 s; the page's work at most 1.5 times the
native work.
Run it from the source tree's root as a module: /usr/bin/python3 -m bench.web.prove --help"""
import argparse
import os
import re
import resource
import shutil
import statistics
import subprocess
import tempfile
import time

from tests.web import webpage
from selenium.webdriver.common.by import By

SEEDS = 5
BUDGET = {1: 1.0, 15: 5.0}
PER_CORE_BUDGET = 1.5


def prove_once(driver, address, stage):
    """Seconds from the click to the last result, and the page's notes of its workers."""
    driver.get(f"{address}editor.html?stage={stage}")
    if not webpage.wait_for(lambda: driver.execute_script("return document.body.dataset.ready === '1'"), 20):
        raise RuntimeError("the editor did not start")
    text = lambda name: driver.find_element(By.ID, name).text  # noqa: E731
    def finished():
        return (text("proof-status").startswith(("Cleared", "No proof")) and
                re.search(rf"cleared in \d of {SEEDS} seeds", text("human-status")))
    start = time.monotonic()
    driver.find_element(By.ID, "prove").click()
    if not webpage.wait_for(finished, 300, step=0.01):
        raise RuntimeError(f"stage {stage}: Prove did not finish within 300 s")
    took = time.monotonic() - start
    times = driver.execute_script("return Skyframe.editor.state.proveTimes || null")
    return took, times, text("human-status").splitlines()[0]


def native_cpu(solve, data, args):
    """CPU seconds (user and system) of one skyframe-solve run and the processes it waits for."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([solve, "--data", data, "--out", out] + args, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def best_of(runs, measure):
    return min(measure() for _ in range(runs))


def module_cpu(site, stage_file, task):
    """CPU seconds of the site's solver module doing one task in Node, or None."""
    node = shutil.which("node")
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "solver_cpu.js")
    if not node:
        return None
    done = subprocess.run([node, script, site, stage_file, task], capture_output=True, text=True)
    return float(done.stdout.split()[0]) if done.returncode == 0 and done.stdout else None


def main():
    root = webpage.ROOT
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", default=os.path.join(root, "build", "web", "site"))
    parser.add_argument("--solve", help="skyframe-solve, for the native figures")
    parser.add_argument("--data", default=os.path.join(root, "data"))
    parser.add_argument("--stage", type=int, action="append", help="stage to prove (default 1 and 15)")
    parser.add_argument("--runs", type=int, default=3, help="fresh pages for each stage (default 3)")
    args = parser.parse_args()
    stages = args.stage or [1, 15]

    with webpage.Site(args.site) as site:
        driver = webpage.chromium(1400, 900)
        try:
            for stage in stages:
                walls, works = [], []
                for _ in range(args.runs):
                    took, times, human = prove_once(driver, site.address, stage)
                    walls.append(took)
                    line = f"stage {stage:02d}: Prove {took:.2f} s from the click to the last result ({human})"
                    if times:
                        work = sum(r["work"] for r in times["results"]) / 1000
                        works.append(work)
                        workers = ", ".join(f"{r['task']} {r['startup']:.0f}+{r['work']:.0f} ms"
                                            for r in sorted(times["results"], key=lambda r: r["task"]))
                        line += f"; workers (start-up+work): {workers}; work in all {work:.2f} s"
                    print(line + f"; load {os.getloadavg()[0]:.1f}", flush=True)
                budget = BUDGET.get(stage)
                verdict = f" (budget {budget:.0f} s): {'ok' if min(walls) <= budget else 'OVER'}" if budget else ""
                print(f"stage {stage:02d}: Prove in the page, best {min(walls):.2f} s, median "
                      f"{statistics.median(walls):.2f} s of {len(walls)}{verdict}", flush=True)
                if args.solve:
                    tasks = [(["--stage", str(stage)], "proof")] + [
                        (["--human", "--stage", str(stage), "--seed", str(seed)], str(seed))
                        for seed in range(1, SEEDS + 1)]
                    native = sum(best_of(args.runs, lambda: native_cpu(args.solve, args.data, a))
                                 for a, _ in tasks)
                    verdict = lambda r: f"{r:.2f} times it (budget {PER_CORE_BUDGET} times): " + (  # noqa: E731
                        "ok" if r <= PER_CORE_BUDGET else "OVER")
                    line = f"stage {stage:02d}: the same work natively, {native:.2f} CPU s"
                    if works:
                        line += f"; the page's work {min(works):.2f} s, {verdict(min(works) / native)}"
                    stage_file = os.path.join(args.data, "stage", f"stage{stage:02d}.std")
                    module = [best_of(args.runs, lambda: module_cpu(args.site, stage_file, t) or 1e9)
                              for _, t in tasks]
                    if max(module) < 1e9:
                        line += f"; the page's module in Node {sum(module):.2f} CPU s, {verdict(sum(module) / native)}"
                    print(line + f"; load {os.getloadavg()[0]:.1f}", flush=True)
        finally:
            driver.quit()
    print(f"(load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} processors)")


if __name__ == "__main__":
    main()
