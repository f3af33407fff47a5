#!/usr/bin/python3
"""The page's title menu and splits, in headless Chromium (the site scripts/build-web wrote):
Up and Down move through the menu, Space on PLAY starts the game at once and on RECORDS opens
the records over the picture, which Escape closes without ending the game; STAGES switches to
the expert pack with Left and Right, keeps the choice for the next visit, plays the expert
stages (the READY frame is skyframe-sim's of the expert stage 1) and keeps their records under
their own hash; PRACTICE offers only reached stages and plays the one picked (its intro is the
simulator's); touches on the menu's entries and on the touch buttons, and a pad's D-pad, south
and Back, drive it as the keys do. Splits: a whole game of the committed proof shows at each
clear figures that agree with the records it kept, then a game against edited records shows
the right differences ahead and behind. Exit 77 (skipped) when the site has not been built."""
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


def practice(page, intro_1, intro_3):
    """Stages 1 to 3 reached: PRACTICE goes to 3 and no further, and Space plays stage 3."""
    page.open(1280, 720)
    at_title(page)
    keys(page, Keys.SPACE)
    check(webpage.wait_for(lambda: "reached = 1\n" in records_text(page), 5), "stage 1 was not kept as reached")
    text = records_text(page).replace("reached = 1\n", "reached = 1 2 3\nstage03 = 400 2027-01-01 0\n")
    page.js(f"localStorage.setItem('{RECORDS_KEY}', arguments[0])", text)
    page.open(1280, 720, clear=False)
    at_title(page)
    keys(page, Keys.ARROW_DOWN, Keys.ARROW_RIGHT, Keys.ARROW_RIGHT, Keys.ARROW_RIGHT, Keys.ARROW_RIGHT)
    check(state(page)["practice"] == 3, f"PRACTICE went to stage {state(page)['practice']}, not 3")
    label = page.js("return document.querySelector('#title-menu .chosen .label').textContent")
    check("STAGE 3" in label and "BEST 20.00" in label, f"the practice line reads {label!r}")
    keys(page, Keys.ARROW_LEFT)
    check(state(page)["practice"] == 2, "Left did not step back to stage 2")
    keys(page, Keys.ARROW_RIGHT, Keys.SPACE)
    check(webpage.share_alike(intro_1, intro_3, STAGE_DIGIT_BOX) < 0.9, "the intros' numbers look alike")
    check(webpage.wait_for(lambda: showing(page, intro_3, STAGE_DIGIT_BOX, 0.99), 10),
          "Space on PRACTICE did not play stage 3")
    check(webpage.wait_for(lambda: not state(page)["at"], 3), "the menu stayed over the practice")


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


def run_script(page, script):
    """A test-mode run; the splits of each clear it showed."""
    page.driver.get(f"{page.address}index.html?script={script}&frames=0")
    page.js("window.clears = []; const show = Skyframe.splits.clear;"
            "Skyframe.splits.clear = (s) => { if (s) clears.push(s); show(s); }")
    done = webpage.wait_for(lambda: page.js("return Skyframe.test.state !== 'running' && Skyframe.test.state"),
                            120, step=0.2)
    check(done == "done", f"{script}: the run ended as {done}")
    return page.js("return window.clears")


def figures(clear):
    return {what: (figure, look) for what, figure, look in clear["lines"]}


def hundredths(text):
    minutes, _, seconds = text.rpartition(":")
    return round((int(minutes or 0) * 60 + float(seconds)) * 100)


def splits(page):
    """The committed proof of the whole game twice in one tab (the test mode's records are the
    tab's): the first game's figures against the records it kept; then, its records edited to a
    slower stage 1 and a faster stage 2, the second game's differences."""
    page.open(1280, 720)
    first = run_script(page, "full-game.keys")
    storage = "sessionStorage"
    table = page.js("return document.querySelector('#records .table').innerText")
    bests = {int(n): hundredths(t) for n, t in re.findall(r"stage (\d+)\s+best ([\d.]+) s", table)}
    game = re.search(r"game\s+best ([\d:.]+)", table)
    check(len(first) == 15 and len(bests) == 15 and game, f"{len(first)} clears, {len(bests)} bests, game {game}")
    for clear in first:
        f = figures(clear)
        stage = clear["stage"]
        check(hundredths(f[f"STAGE {stage}"][0]) == bests[stage] and f["VS BEST"][0] == "--",
              f"the first game's stage {stage}: {clear['lines']}")
    last = figures(first[-1])
    check(game and last["GAME"][0] == game.group(1), f"the last clear's game time {last['GAME']}, the record {game}")
    total = sum(bests.values())
    check(hundredths(last["SUM OF BEST"][0]) == total, f"sum of best {last['SUM OF BEST']}, the table's {total}")
    panel = page.js("return document.querySelector('#records .splits').innerText")
    check(game and re.search(rf"stage15\s+{first[-1]['lines'][0][1]}\s+{game.group(1)}", panel),
          f"the records panel's splits: {panel!r}")

    hash_ = re.search(r"\[stages ([0-9a-f]{16})\]", page.js(f"return {storage}.getItem('{RECORDS_KEY}')")).group(1)
    clears = page.js(f"return {storage}.getItem('skyframe.splits.{hash_}')").split()
    check(len(clears) == 15, f"the best game's clears kept: {clears}")
    records = page.js(f"return {storage}.getItem('{RECORDS_KEY}')")
    stage1, stage2 = (re.search(rf"stage0{n} = (\d+)", records) for n in (1, 2))
    records = records.replace(stage1.group(0), f"stage01 = {int(stage1.group(1)) + 20}")
    records = records.replace(stage2.group(0), f"stage02 = {int(stage2.group(1)) - 20}")
    edited = [str(int(clears[0]) + 20), str(int(clears[1]) - 20)] + clears[2:]
    page.js(f"{storage}.setItem('{RECORDS_KEY}', arguments[0]);"
            f"{storage}.setItem('skyframe.splits.{hash_}', arguments[1])", records, " ".join(edited))
    second = run_script(page, "full-game.keys")
    for stage, vs_best, vs_game in ((1, ("-1.00", "ahead"), ("-1.00", "ahead")),
                                    (2, ("+1.00", "behind"), ("+1.00", "behind")),
                                    (3, ("+0.00", "even"), ("+0.00", "even"))):
        f = figures(second[stage - 1])
        check(f["VS BEST"] == vs_best and f["VS BEST GAME"] == vs_game,
              f"the second game's stage {stage}: {second[stage - 1]['lines']}")
    # A clear's splits show while the timer is on, ahead in green and behind in red.
    for clear, look, colour in ((second[0], "ahead", "rgb(96, 224, 112)"),
                                (second[1], "behind", "rgb(255, 96, 80)")):
        shown = page.js("Skyframe.splits.clear(Object.assign({}, arguments[0], {timer: true}));"
                        "const line = document.querySelector('#splits .' + arguments[1]);"
                        "return !document.getElementById('splits').hidden && line && getComputedStyle(line).color",
                        clear, look)
        check(shown == colour, f"the splits of stage {clear['stage']} show {look} as {shown}")


def main():
    args = webpage.test_arguments(__doc__, "skyframe.wasm",
                                  extra=[("--screenshots", "the folder for the menu's screenshots")])
    if args is None:
        return 77
    os.makedirs(args.screenshots, exist_ok=True)
    expert = ["--stages", os.path.join(args.data, "stages-expert")]
    expert_ready = sim_frame(args.sim, args.data, expert, "ready_countdown", 2)
    classic_ready = sim_frame(args.sim, args.data, [], "ready_countdown", 2)
    intro_1 = sim_frame(args.sim, args.data, [], "stage_intro", 10)
    intro_3 = sim_frame(args.sim, args.data, ["--start-stage", "3"], "stage_intro", 10)
    with webpage.Site(args.site) as site:
        driver = webpage.chromium()
        try:
            page = Page(driver, site.address)
            for name, test in (("menu and sets", lambda: menu_and_sets(page, expert_ready, classic_ready,
                                                                        args.screenshots)),
                               ("practice", lambda: practice(page, intro_1, intro_3)),
                               ("touch", lambda: touch(page)),
                               ("pad", lambda: pad(page)),
                               ("splits", lambda: splits(page))):
                try:
                    test()
                except Exception as e:  # one part's failure does not hide the others'
                    check(False, f"{name}: {e!r}")
                print(f"{name}: done", flush=True)
        finally:
            driver.quit()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
