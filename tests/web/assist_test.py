#!/usr/bin/python3
"""The page's assists in headless Chromium (the site scripts/build-web wrote): on phones held
either way, with touch emulation, the touch buttons of each size have hit boxes of at least 64,
88 and 112 CSS px that answer a touch near their corner, lie off each other, the picture and the
page's controls, and change sides for the left-handed; fire as a toggle keeps Space held from
one tap of FIRE to the next; a replay at 50 % is tick for tick the one at 100 %, its record and
replay kept apart from the full-speed ones; the aim line is drawn over the shown picture only
in black and white dots; the settings panel's choices (the timer's among them) survive a
reload and reach the game (S and A while paused step what it has); the first start's words:
"Tap FIRE to start" on a touch screen's title, the hints in the words of touch, keys or a pad
until each is done, none once a stage has been cleared. Screenshots go where --screenshots
says. Exit 77 (skipped) when the site has not been built."""
import json
import os
import sys

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import webpage
from browser_test import check, failures
from page_test import FAKE_PAD, Page, controls, overlaps

UP, DOWN, SPACE = 1, 2, 4
SCENE_STAGE = 2
SETTINGS_KEY = "skyframe-settings"
# A visitor who has cleared stage 1 in some set: no hint shows for them.
CLEARED = "[stages 0123456789abcdef]\nstage01 = 200 2027-01-04 1\n"
PLAY_BUTTONS = ("turn-left", "turn-right", "fire")


def with_settings(settings):
    """A script run before the page's own that puts the settings in the page's storage."""
    return f"localStorage.setItem({json.dumps(SETTINGS_KEY)}, {json.dumps(json.dumps(settings))})"


def centre_x(box):
    return box[0] + box[2] / 2


def touch_at(page, x, y):
    page.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                {"type": "touchStart", "touchPoints": [{"x": x, "y": y, "id": 0}]})
    page.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def tap(page, button):
    page.touch("touchStart", [(0, button)])
    page.touch("touchEnd", [])


def wait_in_stage(page, ticks):
    """Until `ticks` ticks of a stage have been played since this call."""
    begun = page.tick_count()
    return webpage.wait_for(lambda: page.js("return Skyframe.page.scene") == SCENE_STAGE
                            and page.tick_count() - begun >= ticks, 20)


def sizes(page, screenshots):
    """Each size on phones held either way, right- and left-handed."""
    for size, least in (("normal", 64), ("large", 88), ("extra", 112)):
        for width, height in ((390, 844), (844, 390), (360, 740)):
            for left in (False, True):
                name = f"{size} {width}x{height}{' left-handed' if left else ''}"
                page.open(width, height, 3, touch=True,
                          before=[with_settings({"touchSize": size, "leftHanded": left})])
                boxes = controls(page)
                for button in PLAY_BUTTONS:
                    w, h = boxes[button][2:]
                    check(w >= least and h >= least, f"{name}: {button}'s hit box is {w}x{h}")
                names = sorted(boxes)
                for i, a in enumerate(names):
                    for b in names[i + 1:]:
                        check(not overlaps(boxes[a], boxes[b]), f"{name}: {a} {boxes[a]} lies over {b} {boxes[b]}")
                    x, y, w, h = boxes[a]
                    check(x >= -0.01 and y >= -0.01 and x + w <= width + 0.01 and y + h <= height + 0.01,
                          f"{name}: {a} {boxes[a]} leaves the window")
                (lx, ly, _, _), (rx, ry, _, _) = boxes["turn-left"], boxes["turn-right"]
                check(lx <= rx and ly <= ry, f"{name}: anticlockwise at {(lx, ly)}, clockwise at {(rx, ry)}")
                fire, turns = centre_x(boxes["fire"]), [centre_x(boxes[b]) for b in PLAY_BUTTONS[:2]]
                check(all(fire < t for t in turns) if left else all(fire > t for t in turns),
                      f"{name}: fire at x {fire}, the turns at {turns}")
                if size == "extra" and width != 360:
                    page.driver.save_screenshot(os.path.join(screenshots, f"{size}-{width}x{height}"
                                                             f"{'-left' if left else ''}.png"))
        # A touch 3 px inside the corner of fire's box, outside its face, fires.
        x, y, w, h = page.rect("fire")
        count = page.tick_count()
        page.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": "touchStart", "touchPoints": [{"x": x + w - 3, "y": y + h - 3, "id": 0}]})
        keys = page.keys_after(count)
        page.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        check(any(k & SPACE for k in keys), f"{size}: a touch in the corner of fire's box gave keys {keys}")


def toggle_fire(page):
    """fire = toggle on a phone: one tap of FIRE fires until the next; no finger holds it."""
    page.open(844, 390, 3, touch=True, before=[with_settings({"fire": "toggle"})])
    tap(page, "fire")  # the title's start, which starts the firing too
    check(wait_in_stage(page, 10), "the game did not come to the stage")
    held = page.js("return [Skyframe.page.played.slice(-10), Skyframe.test.tickKeys.slice(-10)]")
    check(all(k & SPACE for k in held[0]) and not any(k & SPACE for k in held[1]),
          f"after one tap the game played {held[0]} from the keys {held[1]}")
    check(page.js("return document.getElementById('fire').classList.contains('firing')"),
          "the FIRE button does not show the firing")
    tap(page, "fire")
    count = page.tick_count()
    check(webpage.wait_for(lambda: page.tick_count() >= count + 10, 10), "no ticks after the second tap")
    after = page.js("return Skyframe.page.played.slice(-8)")
    check(not any(k & SPACE for k in after), f"the second tap left the game playing {after}")


def test_run(page, settings, script="stage01.keys"):
    """A test-mode replay with the settings, and what it kept in the tab's session storage."""
    added = page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                        {"source": with_settings(settings)})
    try:
        run = webpage.run_test_mode(page.driver, page.address, script, timeout=240)
    finally:
        page.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": added["identifier"]})
    frames = [webpage.page_frame(page.driver, i) for i in range(len(run["frames"]))]
    stored = page.js("const s = sessionStorage; return [s.getItem('skyframe.records') || '',"
                     "Object.keys(s).filter(k => k.startsWith('skyframe.replay.')).sort()"
                     ".map(k => [k.slice(k.lastIndexOf('.') + 1), s.getItem(k)])]")
    return run, frames, stored


def speed_and_records(page):
    """Stage 1's proof at 100 % and at 50 %: the same frames on the same ticks; the slowed clear
    a record and a replay of its own beside the full-speed ones, whose header says the speed."""
    page.driver.get(page.address + "index.html")
    page.js("localStorage.clear(); sessionStorage.clear()")
    full, full_frames, _ = test_run(page, {})
    slow, slow_frames, (records, replays) = test_run(page, {"speed": 50})
    for name, run in (("100 %", full), ("50 %", slow)):
        check(run["state"] == "done", f"{name}: the run failed: {run['error']}")
    check(slow["ticks"] == full["ticks"] and [t for t, _ in slow["frames"]] == [t for t, _ in full["frames"]],
          f"50 % ran {slow['ticks']} ticks with frames {slow['frames'][:3]}..., 100 % {full['ticks']}")
    differing = [(tick, webpage.differing_pixels(a, b))
                 for (tick, _), a, b in zip(full["frames"], full_frames, slow_frames)]
    check(all(d == 0 for _, d in differing), f"frames of 50 % differ from 100 %'s: {differing}")
    check("\nstage01 = 133 " in records and "\nstage01@50 = 133 " in records,
          f"the records kept: {records!r}")
    names = [name for name, _ in replays]
    check(names == ["stage01", "stage01-50"], f"the replays kept: {names}")
    slowed = dict(replays).get("stage01-50", "")
    check("50 %" in slowed.split("\n")[0], f"the slowed replay's header: {slowed.splitlines()[:1]}")

    # The aim line: over the shown picture only, in the black and white of its dots.
    _, aim_frames, _ = test_run(page, {"aim": True})
    changed = 0
    for (tick, _), plain, aimed in zip(full["frames"], full_frames, aim_frames):
        where = (plain.rgb() != aimed.rgb()).any(axis=2)
        colours = {tuple(c) for c in aimed.rgb()[where]}
        check(colours <= {(0, 0, 0), (255, 255, 255)}, f"tick {tick}: the aim line drew {sorted(colours)[:4]}")
        changed += int(where.sum())
    check(changed > 0, "the aim line drew nothing")


def panel_kept(page, screenshots):
    """The settings panel's choices, kept across a reload and applied: the game's speed and aim
    line (S and A while paused step them), the text's size."""
    page.open(1280, 720)
    page.js("document.getElementById('settings').click()")
    choices = (("speed", 70), ("aim", True), ("fire", "toggle"), ("touchSize", "large"),
               ("leftHanded", True), ("textScale", 2), ("palette", "safe"))
    for key, value in choices + (("timer", True),):
        page.js("document.querySelector(`#assist-panel [data-setting=${arguments[0]}] "
                "button[data-value='${arguments[1]}']`).click()", key, json.dumps(value))
    # The timer is the records' to keep, as T's choice.
    check(webpage.wait_for(lambda: page.js("return localStorage.getItem('skyframe.timer')") == "on", 5),
          "the panel's timer was not kept as T's choice")
    page.driver.save_screenshot(os.path.join(screenshots, "panel-1280x720.png"))
    # Escape closes the panel; the game, which never heard it, goes on.
    ActionChains(page.driver).send_keys(Keys.ESCAPE).perform()
    webpage.after_frames(page.driver, 5)
    shut = page.js("return [document.getElementById('assist-panel').hidden, document.getElementById('again').hidden]")
    check(shut == [True, True], f"after Escape the panel and the Play again plate are hidden: {shut}")
    page.open(1280, 720, clear=False)
    kept = page.js("return Skyframe.page.settings")
    check(all(kept.get(k) == v for k, v in choices), f"after a reload the settings are {kept}")
    lit = page.js("return [...document.querySelectorAll('#assist-panel button[aria-pressed=true]')]"
                  ".map(b => b.closest('.row').dataset.setting + '=' + b.dataset.value)")
    check(all(f"{k}={json.dumps(v)}" in lit for k, v in choices + (("timer", True),)), f"the panel shows {lit}")
    big = page.js("return getComputedStyle(document.getElementById('sound-note')).fontSize")
    check(big == "36px", f"the notes' letters at 2x are {big}")
    # The game has 70 % and the aim line: S steps to the next slower, A turns it off.
    ActionChains(page.driver).send_keys("p").perform()
    webpage.after_frames(page.driver)
    ActionChains(page.driver).send_keys("s").send_keys("a").perform()
    stepped = webpage.wait_for(lambda: page.js(
        "const s = Skyframe.page.settings; return s.speed === 60 && !s.aim && [s.speed, s.aim]"), 5)
    check(stepped, f"S and A while paused left {page.js('return Skyframe.page.settings')}")
    page.driver.save_screenshot(os.path.join(screenshots, "paused-60-1280x720.png"))
    stored = json.loads(page.js(f"return localStorage.getItem({json.dumps(SETTINGS_KEY)})"))
    check(stored.get("speed") == 60 and stored.get("aim") is False, f"S and A kept {stored}")


def words_of(page):
    return page.js("const w = document.getElementById('assist-words'); return w.hidden ? '' : w.textContent")


def first_start(page, screenshots):
    """A first start on a phone: the title's tap line, the hints in touch words, each gone once
    done and none on the next visit; on a desktop the keys' words; none once a stage was cleared."""
    page.open(844, 390, 3, touch=True)
    page.js("document.getElementById('settings').click()")
    page.driver.save_screenshot(os.path.join(screenshots, "panel-844x390.png"))
    # Taller than a phone on its side: a finger drawn down it brings its first rows back.
    x, y, w, h = page.rect("assist-panel")
    before = page.js("return document.getElementById('assist-panel').scrollTop")
    for kind, dy in (("touchStart", 0), ("touchMove", 60), ("touchMove", 120), ("touchEnd", None)):
        points = [] if dy is None else [{"x": x + w / 2, "y": y + h / 3 + dy, "id": 0}]
        page.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
    scrolled = webpage.wait_for(lambda: page.js("return document.getElementById('assist-panel').scrollTop") < before, 3)
    check(before > 0 and scrolled, f"the panel on a phone on its side did not scroll from {before}")
    page.open(390, 844, 3, touch=True)
    check(webpage.wait_for(lambda: words_of(page) == "Tap FIRE to start", 5),
          f"the phone's title says {words_of(page)!r}")
    page.driver.save_screenshot(os.path.join(screenshots, "title-390x844.png"))
    tap(page, "fire")
    check(wait_in_stage(page, 2), "the phone did not come to stage 1")
    expected = "↺ ↻ turn the frame\nFIRE fires\nEach shot kicks you the other way"
    check(words_of(page) == expected, f"the phone's hints: {words_of(page)!r}")
    (x, y, w, h), (vx, vy, vw, vh) = page.rect("assist-words"), page.rect("view")
    check(vx <= x and vy <= y and x + w <= vx + vw and y + h <= vy + vh,
          f"the hints at {(x, y, w, h)} leave the picture at {(vx, vy, vw, vh)}")
    page.driver.save_screenshot(os.path.join(screenshots, "hints-390x844.png"))
    for button, left in (("turn-left", "FIRE fires\nEach shot kicks you the other way"),
                         ("fire", "Each shot kicks you the other way"), ("fire", "")):
        count = page.tick_count()
        page.touch("touchStart", [(0, button)])
        count = page.tick_count() + len(page.keys_after(count))
        page.touch("touchEnd", [])
        page.keys_after(count)  # a tick without it, so the next press is one of its own
        check(webpage.wait_for(lambda: words_of(page) == left, 5),
              f"after {button} the hints are {words_of(page)!r}, not {left!r}")
    tap(page, "pause-button")
    webpage.after_frames(page.driver)
    page.driver.save_screenshot(os.path.join(screenshots, "paused-390x844.png"))
    page.open(390, 844, 3, touch=True, clear=False)
    tap(page, "fire")
    check(wait_in_stage(page, 5) and words_of(page) == "", f"the next visit's hints: {words_of(page)!r}")

    page.open(1280, 720)
    check(words_of(page) == "", f"the desktop's title says {words_of(page)!r}")
    ActionChains(page.driver).send_keys(" ").perform()
    check(wait_in_stage(page, 2) and words_of(page).startswith("↑ ↓ turn the frame\nSPACE fires"),
          f"the keys' hints: {words_of(page)!r}")

    # A pad's words once a pad was used: its A starts the game.
    page.open(1280, 720, before=[FAKE_PAD])
    count = page.js("setPad([0], [0, 0]); return Skyframe.test.tickCount || 0")
    page.keys_after(count)
    page.js("setPad([], [0, 0])")
    check(wait_in_stage(page, 2) and words_of(page).startswith("D-pad turns the frame\nA fires"),
          f"the pad's hints: {words_of(page)!r}")

    page.open(1280, 720, before=[f"localStorage.setItem('skyframe.records', {json.dumps(CLEARED)})"])
    ActionChains(page.driver).send_keys(" ").perform()
    check(wait_in_stage(page, 5) and words_of(page) == "", f"hints after a clear: {words_of(page)!r}")


def main():
    args = webpage.test_arguments(__doc__, "skyframe.wasm",
                                  extra=[("--screenshots", "the folder for the screenshots")])
    if args is None:
        return 77
    os.makedirs(args.screenshots, exist_ok=True)
    with webpage.Site(args.site) as site:
        driver = webpage.chromium()
        try:
            page = Page(driver, site.address)
            for name, test in (("sizes", lambda: sizes(page, args.screenshots)),
                               ("toggle fire", lambda: toggle_fire(page)),
                               ("speed and records", lambda: speed_and_records(page)),
                               ("panel kept", lambda: panel_kept(page, args.screenshots)),
                               ("first start", lambda: first_start(page, args.screenshots))):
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
