#!/usr/bin/python3
"""The game in headless Chromium, from the site scripts/build-web wrote and scripts/serve-web
serves: the stage-1 proof and the full-game replay played in the page's test mode show, at every
50th tick, the very pixels of skyframe-sim's frames; in real time the title comes within 2 s of
loading, Space brings the intro and then READY (a screenshot is taken); the console stays
free of errors; a lost focus pauses and P resumes; Escape ends the game with a "Play again"
plate, which starts it again; a broken sound file shows its plate, which holds the game until OK;
an address the page refuses shows the plate with the reason.
Exit 77 (skipped) when the site has not been built."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import webpage

FRAME_EVERY = 50
# Where the countdown draws READY: 227 x 62 pixels at (206, 209).
READY_BOX = (slice(209, 271), slice(206, 433))
# Where the timer's first line, the running time, lies: right-aligned at x = 632.
TIMER_BOX = (slice(8, 38), slice(560, 632))

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message, flush=True)
    return condition


def compare_replay(driver, address, sim, data, script):
    name = os.path.basename(script)
    expected = webpage.sim_frames(sim, data, script, FRAME_EVERY)
    run = webpage.run_test_mode(driver, address, name, timeout=240)
    if not check(run["state"] == "done", f"{name}: the page's run failed: {run['error']}"):
        return
    ticks = [tick for tick, _ in run["frames"]]
    check(ticks == sorted(expected), f"{name}: the page gave frames of ticks {ticks[:5]}..., "
          f"the simulator {sorted(expected)[:5]}... ({len(ticks)} and {len(expected)} frames)")
    worst = 0
    for index, (tick, canvas_differing) in enumerate(run["frames"]):
        check(canvas_differing == 0,
              f"{name}: tick {tick}: {canvas_differing} canvas pixels differ from the frame")
        if tick not in expected:
            continue
        differing = webpage.differing_pixels(webpage.page_frame(driver, index), expected[tick])
        if not check(differing == 0, f"{name}: tick {tick}: {differing} pixels differ from "
                     "skyframe-sim's frame"):
            worst = max(worst, differing)
            break
    print(f"{name}: {run['ticks']} ticks, {len(ticks)} frames compared, "
          f"{'0 differing pixels' if not worst else 'frames differ'}", flush=True)
    check(not webpage.console_errors(driver), f"{name}: errors on the console: "
          f"{webpage.console_errors(driver)}")


# A visitor's own records, which no test run may touch.
VISITOR = "[stages 0123456789abcdef]\nstage01 = 200 2027-01-04 1\n"
# Another page of the site keeping records while a run plays: the second read of the records
# (the one before the run keeps its best) finds another set's records kept meanwhile.
ANOTHER_PAGE = """
const getItem = Storage.prototype.getItem;
let reads = 0;
Storage.prototype.getItem = function (key) {
  if (key === 'skyframe.records' && ++reads === 2)
    this.setItem(key, (getItem.call(this, key) || '') + '[stages fedcba9876543210]\\nstage03 = 300 2027-01-05 0\\n');
  return getItem.call(this, key);
};"""


def test_run(driver, address, before=None):
    """A test run of stage 1's proof without frames, with a script run before the page's own."""
    added = before and driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": before})
    try:
        return webpage.run_test_mode(driver, address, "stage01.keys", timeout=240, frames=False)
    finally:
        if added:
            driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": added["identifier"]})


def records_in_browser(driver, address, sim, data):
    """A test run of stage 1's proof: its record and replay in the tab's session storage, never in
    the visitor's own; the replay the same text skyframe-sim --records writes, the panel beside
    the canvas showing the best with a download of its replay. Another page keeping records
    meanwhile keeps them; a records item far too large is put aside whole, and said so; a full
    storage: the error shown, and nothing that was kept lost."""
    driver.get(address + "index.html")
    driver.execute_script("localStorage.clear(); sessionStorage.clear();"
                          "localStorage.setItem('skyframe.records', arguments[0])", VISITOR)
    run = test_run(driver, address)
    check(run["state"] == "done", f"the records' run failed: {run['error']}")
    stored = driver.execute_script("return sessionStorage.getItem('skyframe.records') || ''")
    check("\nstage01 = 133 " in stored, f"records in the tab's session storage: {stored!r}")
    with tempfile.TemporaryDirectory() as records:
        subprocess.run([sim, "--data", data, "--records", records, "--until", "stage_clear",
                        "--input", os.path.join(data, "replays", "stage01.keys")], check=True)
        with open(os.path.join(records, "replays", "stage01.keys")) as f:
            expected = f.read()
    replay = driver.execute_script(
        "const k = Object.keys(sessionStorage).find(k => k.endsWith('.stage01'));"
        "return k ? sessionStorage.getItem(k) : ''")
    check(replay == expected, "the page's replay of stage 1 is not skyframe-sim's")
    # A wide window leaves room beside the picture, where the panel goes.
    size = driver.get_window_size()
    driver.set_window_size(1280, 640)
    panel = webpage.wait_for(lambda: driver.execute_script(
        "const p = document.getElementById('records'), s = document.getElementById('view');"
        "const a = p.getBoundingClientRect(), b = s.getBoundingClientRect();"
        "return !p.hidden && a.width > 0 && {text: p.querySelector('.table').textContent, "
        "apart: a.left >= b.right || a.right <= b.left, "
        "buttons: [...p.querySelectorAll('.replays button')].map(b => b.textContent)}"), 10)
    driver.set_window_size(size["width"], size["height"])
    if check(panel, "no records panel beside the picture of a wide window"):
        check("stage 01  best 6.65 s" in panel["text"], f"the panel shows {panel['text']!r}")
        check(panel["apart"], "the records panel covers the picture")
        check(panel["buttons"] == ["stage01.keys"], f"the panel's downloads: {panel['buttons']}")

    # Another page keeps another set's records while this one plays: both are kept.
    driver.execute_script("sessionStorage.clear()")
    run = test_run(driver, address, ANOTHER_PAGE)
    stored = driver.execute_script("return sessionStorage.getItem('skyframe.records') || ''")
    check(run["state"] == "done" and "\nstage01 = 133 " in stored and "\nstage03 = 300 " in stored,
          f"with another page keeping records meanwhile, the storage holds {stored!r}")

    # A records item over 1 MB: put aside whole under a name of its own, and the panel says so.
    large = "x" * ((1 << 20) + 1)
    driver.execute_script("sessionStorage.clear(); sessionStorage.setItem('skyframe.records', arguments[0])", large)
    run = test_run(driver, address)
    kept = driver.execute_script(
        "const k = Object.keys(sessionStorage).find(k => k.startsWith('skyframe.records.broken-'));"
        "return [k, k && sessionStorage.getItem(k) === arguments[0], sessionStorage.getItem('skyframe.records'),"
        "document.querySelector('#records .error').textContent]", large)
    check(run["state"] == "done" and kept[1] and "\nstage01 = 133 " in (kept[2] or "") and
          "over 1 MB" in kept[3] and kept[0] in kept[3],
          f"records over 1 MB: put aside as {kept[0]} (whole: {kept[1]}), the panel said {kept[3]!r}")

    # Storage full to the last byte: the next best cannot be kept, and says so.
    driver.execute_script(
        "sessionStorage.clear(); let chunk = 'x'.repeat(1 << 20), n = 0;"
        "for (;;) { try { sessionStorage.setItem('filler' + n++, chunk); }"
        " catch (e) { if (chunk.length === 1) break; chunk = chunk.slice(chunk.length / 2); } }")
    fillers = driver.execute_script("return sessionStorage.length")
    run = test_run(driver, address)
    check(run["state"] == "done", f"the run with full storage failed: {run['error']}")
    error = driver.execute_script(
        "return document.querySelector('#records .error').textContent")
    check("storage is full" in error, f"with full storage the panel says {error!r}")
    check(driver.execute_script("return sessionStorage.length") == fillers,
          "with full storage something kept was lost or half a record kept")
    visitor = driver.execute_script("return [localStorage.getItem('skyframe.records'), localStorage.length]")
    check(visitor == [VISITOR, 1], f"test runs touched the visitor's own storage: {visitor}")
    print(f"records: {stored.count(chr(10))} lines kept, downloads {panel and panel['buttons']}, "
          f"with full storage: {error!r}", flush=True)
    driver.execute_script("localStorage.clear(); sessionStorage.clear()")


def timer_in_browser(driver, address, references):
    """T in the page: the choice kept in the page's storage, and the timer drawn over the shown
    picture at the top right from the stage's READY on, never over the intro's white card."""
    _, intro, ready = references
    driver.execute_script("localStorage.clear()")
    driver.get(address + "index.html")
    webpage.wait_for(lambda: webpage.latest_frame(driver) is not None, 30)
    timer = "return localStorage.getItem('skyframe.timer')"
    ActionChains(driver).send_keys("t").perform()
    check(webpage.wait_for(lambda: driver.execute_script(timer) == "on", 10),
          "T was not kept in the page's storage")
    ActionChains(driver).send_keys(Keys.SPACE).perform()

    def timer_box(reference):
        """The share of the timer's box that shows the reference, once the frame shows it; None
        while the frame shows something else."""
        frame = webpage.latest_frame(driver)
        if frame is None or webpage.share_alike(frame, reference) < 0.9:
            return None
        return webpage.share_alike(frame, reference, TIMER_BOX)

    shares = []
    check(webpage.wait_for(lambda: shares.append(timer_box(intro)) or shares[-1] is not None, 10),
          "Space did not bring the intro")
    check(shares[-1] == 1.0, "the timer is drawn over the intro's white card")
    def timer_over_ready():
        share = timer_box(ready)
        return share is not None and share < 0.9

    check(webpage.wait_for(timer_over_ready, 30), "no timer at the top right of the stage's READY")
    ActionChains(driver).send_keys("t").perform()
    check(webpage.wait_for(lambda: driver.execute_script(timer) == "off", 10),
          "T off was not kept in the page's storage")
    driver.execute_script("localStorage.clear()")


def reference_frames(sim, data):
    """The title, an intro and a READY frame as skyframe-sim draws them."""
    with tempfile.TemporaryDirectory() as tmp:
        keys = os.path.join(tmp, "start.keys")
        with open(keys, "w") as f:
            f.write("3 S\n300 -\n")
        trace = os.path.join(tmp, "trace.jsonl")
        subprocess.run([sim, "--data", data, "--input", keys, "--trace", trace], check=True,
                       stdout=subprocess.DEVNULL)
        first = {}
        for line in open(trace):
            state = json.loads(line)
            first.setdefault(state["state"], state["tick"])
    intro_tick = first["stage_intro"] + 10
    ready_tick = first["ready_countdown"] + 2

    def at(tick, script):
        frames = webpage.sim_frames(sim, data, script, tick, ticks=tick)
        return frames[tick]

    with tempfile.TemporaryDirectory() as tmp:
        keys = os.path.join(tmp, "start.keys")
        with open(keys, "w") as f:
            f.write("3 S\n300 -\n")
        return at(40, None), at(intro_tick, keys), at(ready_tick, keys)


def real_time(driver, address, references, screenshot):
    title, intro, ready = references
    driver.get(address + "index.html")

    def showing(reference, where=None):
        frame = webpage.latest_frame(driver)
        if frame is None or webpage.share_alike(frame, reference) < 0.9:
            return False
        return where is None or webpage.share_alike(frame, reference, where) >= 0.9

    check(webpage.wait_for(lambda: showing(title), 5), "the title did not come")
    seen = driver.execute_script("return performance.now()")
    check(seen <= 2000, f"the title came {seen:.0f} ms after the page began to load")
    ActionChains(driver).send_keys(Keys.SPACE).perform()
    check(webpage.wait_for(lambda: showing(intro), 5), "Space did not bring the intro")
    check(webpage.wait_for(lambda: showing(ready, READY_BOX), 10, step=0.02),
          "READY did not come after the intro")
    driver.save_screenshot(screenshot)
    print(f"real time: title within {seen:.0f} ms, intro and READY seen; {screenshot}", flush=True)

    # A lost focus pauses: the frame with its plate stays until P. The countdown would have
    # moved on in that time.
    driver.execute_script("window.dispatchEvent(new Event('blur'))")
    webpage.after_frames(driver)
    paused = webpage.latest_frame(driver)
    time.sleep(1.5)
    check(webpage.differing_pixels(webpage.latest_frame(driver), paused) == 0,
          "the picture changed while the page was paused")
    ActionChains(driver).send_keys("p").perform()
    check(webpage.wait_for(lambda: webpage.differing_pixels(webpage.latest_frame(driver), paused),
                           3), "P did not resume the game")

    # The cursor stays hidden over the canvas while the game runs; Escape ends the game, which
    # shows it again, and the page offers to play again.
    check(driver.execute_script("return document.getElementById('screen').style.cursor") == "none",
          "the cursor shows over the canvas during the game")
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()
    check(webpage.wait_for(lambda: driver.execute_script(
        "return !document.getElementById('again').hidden"), 3), "Escape did not end the game")
    check(driver.execute_script("return document.getElementById('screen').style.cursor") == "",
          "the cursor stays hidden after the game")
    driver.find_element("css selector", "#again button").click()
    check(webpage.wait_for(lambda: showing(title), 5), "Play again did not bring the title")
    check(not webpage.console_errors(driver), f"after Play again: errors on the console: "
          f"{webpage.console_errors(driver)}")
    check(not webpage.console_errors(driver), f"real time: errors on the console: "
          f"{webpage.console_errors(driver)}")


def broken_sound(driver, site_dir, title):
    """A site whose first sound has no RIFF header: the box's plate, with its cause, holds the
    game as a modal box would until OK."""
    with tempfile.TemporaryDirectory() as tmp:
        broken = os.path.join(tmp, "site")
        shutil.copytree(site_dir, broken)
        script = open(os.path.join(broken, "skyframe.js")).read()
        entry = re.search(r'"filename":"/sound/sound_00.wav","start":(\d+)', script)
        with open(os.path.join(broken, "skyframe.data"), "r+b") as f:
            f.seek(int(entry.group(1)))
            f.write(b"\0" * 12)
        with webpage.Site(broken) as site:
            driver.get(site.address + "index.html")
            plate = "document.getElementById('message')"
            shown = webpage.wait_for(lambda: driver.execute_script(
                f"const p = {plate}; return !p.hidden && [p.querySelector('.caption').textContent,"
                " p.querySelector('.text').textContent, p.querySelector('.cause').textContent]"), 5)
            if not check(shown, "a broken sound showed no plate"):
                return
            check(shown[:2] == ["エラー発生", "ウエイブファイルが見つかりません"] and "sound_00" in shown[2],
                  f"the plate said {shown}")
            presents = driver.execute_script("return Skyframe.test.presentTimes().length")
            time.sleep(0.5)
            check(driver.execute_script("return Skyframe.test.presentTimes().length") == presents,
                  "ticks ran while the plate was open")
            driver.find_element("css selector", "#message button").click()
            check(webpage.wait_for(lambda: (lambda f: f is not None and webpage.share_alike(f, title) >= 0.9)(
                webpage.latest_frame(driver)), 5), "the title did not come after OK")
            print(f"broken sound: the plate said {shown[1]} / {shown[2]}", flush=True)
            check(not webpage.console_errors(driver), f"broken sound: errors on the console: "
                  f"{webpage.console_errors(driver)}")


def shown_plate(driver):
    """The message plate's caption, text and cause while it is up."""
    return driver.execute_script(
        "const p = document.getElementById('message'); return !p.hidden && "
        "[p.querySelector('.caption').textContent, p.querySelector('.text').textContent, "
        "p.querySelector('.cause').textContent]")


# Addresses the page refuses, with what its plate says (caption, text, cause).
REFUSED_RUN = "The page's address asks for a test run it cannot make."
NO_EDITOR_STAGE = "The stage editor has no stage for this page to play."
TOO_LARGE = "The stage the editor keeps is too large for this page to play."
EDITOR_LIMIT = 4 << 20
REFUSED = [
    ("script=../replays/stage01.keys", None, REFUSED_RUN, "the script must be NAME.keys of the replays"),
    ("script=stage01.txt", None, REFUSED_RUN, "the script must be NAME.keys of the replays"),
    ("script=none.keys", None, REFUSED_RUN, "no replay none.keys"),
    ("script=stage01.keys&clock=12x", None, REFUSED_RUN, "the clock must be whole milliseconds"),
    ("script=stage01.keys&clock=4294967296", None, REFUSED_RUN, "the clock must be whole milliseconds"),
    ("play=editor", None, NO_EDITOR_STAGE, ""),
    ("play=editor", "{bad", NO_EDITOR_STAGE, ""),
    ("play=editor", json.dumps({"name": "big.std", "text": "x" * (EDITOR_LIMIT + 1)}), TOO_LARGE,
     f"it is {EDITOR_LIMIT + 1} bytes; this page plays stages of up to {EDITOR_LIMIT} bytes"),
]


def refused_addresses(driver, address):
    """What the address asks and the page cannot do shows the plate with the reason: a test run
    the name or clock check refuses (its record says so too), and a stage of the editor's that
    is missing or too large to play."""
    for query, kept, text, cause in REFUSED:
        # The editor's copy is set from a page of the site that does not run the game.
        driver.get(address + "stage/stage01.std")
        driver.execute_script("localStorage.clear(); if (arguments[0] !== null) "
                              "localStorage.setItem('skyframe-editor-stage', arguments[0])", kept)
        driver.get(f"{address}index.html?{query}")
        shown = webpage.wait_for(lambda: shown_plate(driver), 10)
        check(shown == ["skyframe", text, cause],
              f"index.html?{query} (kept: {(kept or '')[:20]!r}): the plate said {shown}")
        if query.startswith("script="):
            record = driver.execute_script("return [Skyframe.test.state, Skyframe.test.error]")
            check(record == ["failed", cause], f"index.html?{query}: the test's record is {record}")
    driver.execute_script("localStorage.clear()")
    webpage.console_errors(driver)  # each refusal is on the console too, as on standard error


def main():
    args = webpage.test_arguments(__doc__, "skyframe.wasm",
                                  extra=[("--screenshot", "where the READY screenshot goes")])
    if args is None:
        return 77
    replays = os.path.join(args.data, "replays")
    with webpage.Site(args.site) as site:
        driver = webpage.chromium()
        try:
            for script in ("stage01.keys", "full-game.keys"):
                compare_replay(driver, site.address, args.sim, args.data,
                               os.path.join(replays, script))
                if script == "stage01.keys":
                    records_in_browser(driver, site.address, args.sim, args.data)
            references = reference_frames(args.sim, args.data)
            real_time(driver, site.address, references, args.screenshot)
            broken_sound(driver, args.site, references[0])
            refused_addresses(driver, site.address)
            timer_in_browser(driver, site.address, references)
        finally:
            driver.quit()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
