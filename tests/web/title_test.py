#!/usr/bin/python3
"""The page's title menu and splits, in headless Chromium (the site scripts/build-web wrote):
Up and Down move through the menu, Space on PLAY starts the game at once and on RECORDS opens
the records over the picture, which Escape closes without ending the game; STAGES switches to
the expert pack with Left and Right, keeps the choice for the next visit, plays the expert
stages (the READY frame is skyframe-sim's of the expert stage 1) and keeps their records under
their own hash; PRACTICE offers only reached stages with their bests and medals and plays the
one picked (its intro is the simulator's), and PLAY after a practice is the game from stage 1
again; touches on the menu's entries and on the touch buttons, and a pad's D-pad, south and
Back, drive it as the keys do. Splits: the page's timer over two games of the committed proof
is the simulator's, frame for frame, and the records panel lists the best game's splits.
Exit 77 (skipped) when the site has not been built."""
import json
import os
import re
import subprocess
import sys
import tempfile

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import webpage
from browser_test import check, failures
from page_test import FAKE_PAD, Page

RECORDS_KEY = "skyframe.records"
FRAME_EVERY = 50  # the test mode's frames: every 50th tick
# The stage's number on the intro's card, which alone tells one stage's intro from another's.
STAGE_DIGIT_BOX = (slice(180, 240), slice(330, 390))


def state(page):
    return page.js("return Skyframe.titleMenu && Skyframe.titleMenu.state()")


def at_title(page):
    return webpage.wait_for(lambda: (state(page) or {}).get("at"), 10)


def keys(page, *pressed):
    for key in pressed:
        ActionChains(page.driver).send_keys(key).perform()
    webpage.after_frames(page.driver)


def records_text(page):
    return page.js(f"return localStorage.getItem('{RECORDS_KEY}') || ''")


def sim_frame(sim, data, options, state_name, after):
    """skyframe-sim's frame `after` ticks into the first `state_name` of a run that presses
    Space at the title, with further options (--stages DIR, --start-stage N)."""
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "start.keys")
        with open(script, "w") as f:
            f.write("3 S\n300 -\n")
        trace = os.path.join(tmp, "trace.jsonl")
        base = [sim, "--data", data, *options, "--input", script]
        subprocess.run(base + ["--trace", trace], check=True, stdout=subprocess.DEVNULL)
        tick = next(s["tick"] for s in map(json.loads, open(trace)) if s["state"] == state_name)
        tick += after
        out = os.path.join(tmp, "frames")
        os.mkdir(out)
        subprocess.run(base + ["--frames", out, "--frames-every", str(tick), "--ticks", str(tick)],
                       check=True, stdout=subprocess.DEVNULL)
        return webpage.read_png(os.path.join(out, f"frame-{tick:06d}.png"))


def showing(page, reference, where=None, share=0.9):
    frame = webpage.latest_frame(page.driver)
    return frame is not None and webpage.share_alike(frame, reference, where) >= share


def menu_and_sets(page, expert_ready, classic_ready, screenshots):
    page.open(1280, 720)
    check(at_title(page), "the menu did not come over the title")
    check(state(page)["chosen"] == "play", f"the menu starts on {state(page)['chosen']}, not PLAY")
    page.driver.save_screenshot(os.path.join(screenshots, "title-menu.png"))
    keys(page, Keys.ARROW_DOWN)
    check(state(page)["chosen"] == "practice", "Down did not move to PRACTICE")
    keys(page, Keys.ARROW_RIGHT, Keys.ARROW_LEFT, Keys.ARROW_RIGHT)
    check(state(page)["practice"] == 1, "PRACTICE offered a stage not reached")
    keys(page, Keys.ARROW_DOWN, Keys.SPACE)
    check(state(page)["records"] and "stage 01" in page.js(
        "return document.getElementById('title-records').innerText"), "RECORDS did not show the table")
    page.driver.save_screenshot(os.path.join(screenshots, "title-records.png"))
    keys(page, Keys.ESCAPE)
    check(not state(page)["records"] and state(page)["at"], "Escape did not close the records")
    check(page.js("return document.getElementById('again').hidden"), "Escape on the records ended the game")
    keys(page, Keys.ARROW_UP, Keys.ARROW_UP, Keys.ARROW_UP)
    check(state(page)["chosen"] == "stages", "Up did not come round to STAGES")
    keys(page, Keys.ARROW_RIGHT)
    check(state(page)["set"] == "expert", "Right did not switch to the expert stages")
    check(page.js("return document.querySelector('#records .table').innerText").startswith("stages: expert"),
          "the records panel does not name the expert set")
    page.driver.save_screenshot(os.path.join(screenshots, "title-expert.png"))

    # The next visit keeps the set, and Space on PLAY plays it at once.
    page.open(1280, 720, clear=False)
    check(at_title(page) and state(page)["set"] == "expert" and state(page)["chosen"] == "play",
          f"the set was not kept for the next visit: {state(page)}")
    before = records_text(page)
    keys(page, Keys.SPACE)
    check(webpage.wait_for(lambda: showing(page, expert_ready), 15, step=0.02),
          "Space did not play the expert pack's first stage")
    check(not showing(page, classic_ready), "the expert READY looks like the classic one")
    hashes = lambda text: set(re.findall(r"\[stages ([0-9a-f]{16})\]", text))
    check(webpage.wait_for(lambda: len(hashes(records_text(page)) - hashes(before)) == 1, 5),
          "the expert stage reached was not kept under a hash of its own")
    check(not webpage.console_errors(page.driver), f"errors on the console: {webpage.console_errors(page.driver)}")

    # Back to the classic set: Left on STAGES.
    page.open(1280, 720, clear=False)
    at_title(page)
    keys(page, Keys.ARROW_UP, Keys.ARROW_LEFT)
    check(state(page)["set"] == "classic", "Left did not switch back to the classic stages")
    # Escape ends the game from the title: "Play again" goes over the menu and takes Space.
    keys(page, Keys.ESCAPE)
    check(page.js("return !document.getElementById('again').hidden && "
                  "document.getElementById('title-menu').hidden"), "the menu stayed over Play again")
    page.js("window.beforePlayAgain = true")
    keys(page, Keys.SPACE)
    check(webpage.wait_for(lambda: page.js("return window.beforePlayAgain === undefined"), 5),
          "Space on STAGES did not press Play again")


def open_reached(page, bests=""):
    """The page at the title with stages 1 to 3 reached (and the bests' lines given)."""
    page.open(1280, 720)
    at_title(page)
    keys(page, Keys.SPACE)
    check(webpage.wait_for(lambda: "reached = 1\n" in records_text(page), 5), "stage 1 was not kept as reached")
    text = records_text(page).replace("reached = 1\n", "reached = 1 2 3\n" + bests)
    page.js(f"localStorage.setItem('{RECORDS_KEY}', arguments[0])", text)
    page.open(1280, 720, clear=False)
    at_title(page)


def practice(page, data, intro_1, intro_3):
    """Stages 1 to 3 reached, stage 3 with a best at its silver time: PRACTICE goes to 3 and no
    further, shows the best's medal, and Space plays stage 3."""
    medals = dict(line.split(None, 1) for line in open(os.path.join(data, "replays", "medals.txt"))
                  if line.startswith("stage"))
    silver = int(medals["stage03"].split()[1])
    open_reached(page, f"stage03 = {silver} 2027-01-01 0\n")
    keys(page, Keys.ARROW_DOWN, Keys.ARROW_RIGHT, Keys.ARROW_RIGHT, Keys.ARROW_RIGHT, Keys.ARROW_RIGHT)
    check(state(page)["practice"] == 3, f"PRACTICE went to stage {state(page)['practice']}, not 3")
    label = page.js("return document.querySelector('#title-menu .chosen .label').textContent")
    best = re.search(r"stage 03\s+best ([\d.]+) s", page.js(
        "return document.querySelector('#records .table').innerText")).group(1)
    check(label.split() == ["PRACTICE", "STAGE", "3", "BEST", best, "SILVER"], f"the practice line reads {label!r}")
    keys(page, Keys.ARROW_LEFT)
    label = page.js("return document.querySelector('#title-menu .chosen .label').textContent")
    check(state(page)["practice"] == 2 and label.split()[-2:] == ["BEST", "--"],
          f"Left did not step back to stage 2, without a best: {label!r}")
    keys(page, Keys.ARROW_RIGHT, Keys.SPACE)
    check(webpage.share_alike(intro_1, intro_3, STAGE_DIGIT_BOX) < 0.9, "the intros' numbers look alike")
    check(webpage.wait_for(lambda: showing(page, intro_3, STAGE_DIGIT_BOX, 0.99), 10),
          "Space on PRACTICE did not play stage 3")
    check(webpage.wait_for(lambda: not state(page)["at"], 3), "the menu stayed over the practice")


def after_practice(page, intro_1):
    """A practice of stage 2 left alone runs out of time and comes back to the title (some 80 s
    of the game's time): PLAY then starts the game from stage 1 again, not from stage 2."""
    open_reached(page)
    keys(page, Keys.ARROW_DOWN, Keys.ARROW_RIGHT, Keys.SPACE)
    check(webpage.wait_for(lambda: not state(page)["at"], 5), "PRACTICE did not start")
    check(webpage.wait_for(lambda: state(page)["at"], 240, step=0.5), "the practice never came back to the title")
    check(state(page)["chosen"] == "practice", f"the menu came back on {state(page)['chosen']}")
    keys(page, Keys.ARROW_UP, Keys.SPACE)
    check(webpage.wait_for(lambda: showing(page, intro_1, STAGE_DIGIT_BOX, 0.99), 10),
          "PLAY after a practice did not start from stage 1")


def touch(page):
    page.open(844, 390, touch=True)
    at_title(page)

    def tap(selector):
        x, y = page.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2]", selector)
        for kind, points in (("touchStart", [{"x": x, "y": y, "id": 0}]), ("touchEnd", [])):
            page.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
        webpage.after_frames(page.driver)

    tap("#title-menu [data-entry=records] .label")
    check(state(page)["records"], "a tap on RECORDS did not open them")
    tap("#title-records button")
    check(not state(page)["records"] and state(page)["at"], "a tap on BACK did not close the records")
    tap("#title-menu [data-entry=stages] .label")
    check(state(page)["set"] == "expert", "a tap on STAGES did not switch the set")
    tap("#title-menu [data-entry=stages] button[aria-label=Before]")
    check(state(page)["set"] == "classic", "a tap on the set's arrow did not switch it back")
    # The touch buttons: clockwise is Down (from STAGES round to PLAY, then PRACTICE), fire chooses.
    for _ in range(2):
        page.touch("touchStart", [(0, "turn-right")])
        page.touch("touchEnd", [])
        webpage.after_frames(page.driver)
    check(state(page)["chosen"] == "practice", f"the clockwise button moved to {state(page)['chosen']}")
    page.touch("touchStart", [(0, "fire")])
    page.touch("touchEnd", [])
    check(webpage.wait_for(lambda: not state(page)["at"], 5), "fire on PRACTICE did not start it")


def pad(page):
    page.open(1280, 720, before=[FAKE_PAD])
    at_title(page)

    def press(buttons):
        page.js("setPad(arguments[0], [0, 0]); Skyframe.page.pollPads(); setPad([], [0, 0]);"
                "Skyframe.page.pollPads()", buttons)
        webpage.after_frames(page.driver)

    for buttons, what, wanted in (([13], "chosen", "practice"), ([13], "chosen", "records"),
                                  ([0], "records", True), ([8], "records", False),
                                  ([13], "chosen", "stages"), ([15], "set", "expert"),
                                  ([14], "set", "classic")):
        press(buttons)
        check(state(page)[what] == wanted, f"pad {buttons}: {what} is {state(page)[what]}, not {wanted}")
    check(state(page)["at"], "the pad's Back left the title")


def run_timed(page, script):
    """A test-mode run with the timer drawn; {tick: frame} of every 50th tick."""
    run = webpage.run_test_mode(page.driver, page.address, f"{script}&timer=on", timeout=120)
    check(run["state"] == "done", f"{script}: the page's run failed: {run['error']}")
    return {tick: webpage.page_frame(page.driver, i) for i, (tick, _) in enumerate(run["frames"])}


def sim_timed(sim, data, script, records):
    """skyframe-sim's frames of the run with --timer, keeping its records in `records`."""
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([sim, "--data", data, "--records", records, "--input", script, "--timer",
                        "--frames", out, "--frames-every", str(FRAME_EVERY)],
                       check=True, stdout=subprocess.DEVNULL)
        return {int(name[len("frame-"):-len(".png")]): webpage.read_png(os.path.join(out, name))
                for name in sorted(os.listdir(out))}


def hundredths(text):
    minutes, _, seconds = text.rpartition(":")
    return round((int(minutes or 0) * 60 + float(seconds)) * 100)


def splits(page, sim, data):
    """The proof of the whole game twice in one tab (the test mode's records are the tab's), the
    timer on: every 50th frame of each game is skyframe-sim's of the same game on the same
    records, timer and splits drawn, and the second game's splits (against the first's records)
    differ from the first's. The records panel then lists the best game's splits, the table the
    sum of the bests."""
    script = os.path.join(data, "replays", "full-game.keys")
    with tempfile.TemporaryDirectory() as records:
        wanted = [sim_timed(sim, data, script, records) for _ in range(2)]
    check(any(webpage.differing_pixels(wanted[0][t], wanted[1][t]) for t in wanted[0]),
          "the simulator's second game shows the same splits as its first")
    page.open(1280, 720)
    for game, expected in enumerate(wanted, 1):
        shown = run_timed(page, "full-game.keys")
        check(sorted(shown) == sorted(expected), f"game {game}: frames of ticks {sorted(shown)[:3]}..., "
              f"the simulator's {sorted(expected)[:3]}...")
        differ = next((t for t in sorted(shown) if t in expected and
                       webpage.differing_pixels(shown[t], expected[t])), None)
        check(differ is None, f"game {game}: the page's timer at tick {differ} is not the simulator's")

    table = page.js("return document.querySelector('#records .table').innerText")
    bests = [hundredths(t) for t in re.findall(r"stage \d+\s+best ([\d.]+) s", table)]
    total = re.search(r"sum of best\s+([\d:.]+)", table)
    check(len(bests) == 15 and total and hundredths(total.group(1)) == sum(bests),
          f"the table's sum of best {total and total.group(1)}, its bests {bests}")
    game = re.search(r"game\s+best ([\d:.]+)", table)
    panel = page.js("return document.querySelector('#records .splits').innerText")
    check(game and re.search(rf"stage15\s+[\d.]+\s+{game.group(1)}(\s|$)", panel),
          f"the panel's splits {panel!r} do not end at the best game's {game}")


def main():
    args = webpage.test_arguments(__doc__, "skyframe.wasm",
                                  extra=[("--screenshots", "the folder for the menu's screenshots"),
                                         ("--part", "which of the parts below to run")])
    if args is None:
        return 77
    # The parts, each a test of its own, so that they run side by side; each names the
    # simulator's frames it needs.
    expert = ["--stages", os.path.join(args.data, "stages-expert")]
    frames = {
        "expert_ready": lambda: sim_frame(args.sim, args.data, expert, "ready_countdown", 2),
        "classic_ready": lambda: sim_frame(args.sim, args.data, [], "ready_countdown", 2),
        "intro_1": lambda: sim_frame(args.sim, args.data, [], "stage_intro", 10),
        "intro_3": lambda: sim_frame(args.sim, args.data, ["--start-stage", "3"], "stage_intro", 10),
    }
    parts = {
        "menu": (("menu and sets", lambda f: menu_and_sets(page, f["expert_ready"], f["classic_ready"],
                                                           args.screenshots)),),
        "practice": (("practice", lambda f: practice(page, args.data, f["intro_1"], f["intro_3"])),),
        "devices": (("touch", lambda f: touch(page)), ("pad", lambda f: pad(page))),
        "splits": (("splits", lambda f: splits(page, args.sim, args.data)),),
        "after_practice": (("after a practice", lambda f: after_practice(page, f["intro_1"])),),
    }
    needs = {"menu": ("expert_ready", "classic_ready"), "practice": ("intro_1", "intro_3"),
             "after_practice": ("intro_1",)}
    if args.part not in parts:
        print(f"--part is one of {', '.join(parts)}", flush=True)
        return 2
    os.makedirs(args.screenshots, exist_ok=True)
    made = {name: frames[name]() for name in needs.get(args.part, ())}
    with webpage.Site(args.site) as site:
        driver = webpage.chromium()
        try:
            page = Page(driver, site.address)
            for name, test in parts[args.part]:
                try:
                    test(made)
                except Exception as e:  # one part's failure does not hide the others'
                    check(False, f"{name}: {e!r}")
                print(f"{name}: done", flush=True)
        finally:
            driver.quit()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
