#!/usr/bin/python3
"""The game page on phones and desktops, in headless Chromium (the site scripts/build-web wrote):
at 1366x650, 1280x720, a window below 1x and a phone held either way (390x844 and 844x390, touch)
the picture fills the largest 4:3 box the window leaves and is drawn sharp (every pixel the
nearest-neighbour enlargement of the game's frame but for one blended pixel at each seam); on the
phones the touch buttons lie off the picture (so off its HUD) with hit boxes of 64 px or more
around smaller faces, fire at the title starts a game, a turn held while fire is tapped reaches
the same ticks, a key hides the buttons and a touch brings them back; a pad (a stand-in for the
Gamepad API) turns, fires, pauses, comes and goes and quits with Back and Start; mute, volume and
scale survive a reload, M shows its plate, and a storage that refuses is one console line;
Full screen falls back to a page of the picture alone. Screenshots of the phone layouts go where
--screenshots says. Exit 77 (skipped) when the site has not been built."""
import base64
import json
import os
import subprocess
import sys
import tempfile

import numpy as np
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

import browser_test
import webpage
from browser_test import check, failures

UP, DOWN, SPACE = 1, 2, 4
# The HUD's lives at the bottom left of the picture during play.
HUD_BOX = (slice(432, 480), slice(0, 140))
BUTTONS = {"Turn anticlockwise": "turn-left", "Turn clockwise": "turn-right", "Fire": "fire",
           "Pause": "pause-button"}


class Page:
    """The game page in one emulated window; scripts given run before the page's own."""

    def __init__(self, driver, address):
        self.driver = driver
        self.address = address
        self.scripts = []

    def open(self, width, height, ratio=1, touch=False, before=(), clear=True, fragment=""):
        d = self.driver
        for identifier in self.scripts:
            d.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": identifier})
        self.scripts = [d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": s})["identifier"]
                        for s in before]
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": touch})
        d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})
        d.get(self.address + "index.html")
        if clear:
            self.js("try { localStorage.clear(); } catch (e) {}")
        d.get_log("browser")  # what earlier pages wrote
        d.get(self.address + "index.html" + fragment)
        if not webpage.wait_for(lambda: webpage.latest_frame(d) is not None, 10):
            raise AssertionError(f"{width}x{height}: the game showed nothing")

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def rect(self, element_id):
        return self.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height]", element_id)

    def centre(self, element_id):
        x, y, w, h = self.rect(element_id)
        return x + w / 2, y + h / 2

    def touch(self, kind, points):
        """A touch event with the fingers down after it: [(id, element id)]."""
        touch_points = []
        for finger, element_id in points:
            x, y = self.centre(element_id)
            touch_points.append({"x": x, "y": y, "id": finger})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": touch_points})

    def tick_count(self):
        return self.js("return Skyframe.test.tickCount || 0")

    def keys_after(self, count, ticks=2):
        """The keys of the ticks after the first `count`, once `ticks` of them have run."""
        if not webpage.wait_for(lambda: self.tick_count() >= count + ticks, 5):
            raise AssertionError("the game ran no ticks")
        return self.js("const t = Skyframe.test; return t.tickKeys.slice(t.tickKeys.length - "
                       "(t.tickCount - arguments[0]))", count)

    def notes(self):
        return self.js("return Skyframe.page.notes")


def view_and_frame(page):
    """The view canvas's pixels and the frame the game presented last, read at one moment."""
    data = page.js("""
        const view = document.getElementById('view');
        const pixels = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
        let text = '';
        for (let i = 0; i < pixels.length; i += 0x8000)
          text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
        return [view.width, view.height, btoa(text), Skyframe.test.latest()]""")
    width, height, pixels, frame = data
    rgba = np.frombuffer(base64.b64decode(pixels), dtype=np.uint8).reshape(height, width, 4)
    return rgba[:, :, :3].astype(np.int32), webpage.decode_frame(frame).rgb().astype(np.int32)


def seams(size, source):
    """For each screen pixel along an axis: the source pixel under its start, the one under its
    end (the next one where a seam runs through the pixel)."""
    x = np.arange(size)
    return (x * source) // size, ((x + 1) * source - 1) // size


def has_edges(frame):
    """Whether some pixel of the frame differs from its right or lower neighbour."""
    return bool(np.any(frame[:, 1:] != frame[:, :-1]) or np.any(frame[1:] != frame[:-1]))


def sharp_problems(shown, frame):
    """What makes the picture not the sharp enlargement of the frame: pixels off a seam that are
    not the frame's pixel, pixels on a seam outside the colours they lie between, and a picture
    at a scale that is not whole without a single blended pixel (plain nearest neighbour)."""
    height, width, _ = shown.shape
    x0, x1 = seams(width, webpage.WIDTH)
    y0, y1 = seams(height, webpage.HEIGHT)
    corners = [frame[np.ix_(ys, xs)] for ys in (y0, y1) for xs in (x0, x1)]
    low, high = np.minimum.reduce(corners), np.maximum.reduce(corners)
    on_seam = (y0 != y1)[:, None] | (x0 != x1)[None, :]
    exact = np.all(shown == corners[0], axis=2)
    problems = []
    off = int(np.count_nonzero(~exact & ~on_seam))
    if off:
        problems.append(f"{off} pixels off the seams differ from the frame")
    outside = int(np.count_nonzero(np.any((shown < low - 1) | (shown > high + 1), axis=2) & on_seam))
    if outside:
        problems.append(f"{outside} seam pixels are not between their neighbours' colours")
    blended = int(np.count_nonzero(np.logical_and.reduce([np.any(shown != c, axis=2) for c in corners])))
    if width % webpage.WIDTH and not blended:
        problems.append("no seam pixel is blended: the picture is plain nearest neighbour")
    return problems


def inside(rect, width, height):
    x, y, w, h = rect
    return x >= -0.01 and y >= -0.01 and x + w <= width + 0.01 and y + h <= height + 0.01


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


# Every control of the page that is shown, and the picture: [name, left, top, width, height].
CONTROLS = """
    const boxes = [], seen = new Set();
    const add = (name, element) => {
      if (!element || seen.has(element) || element.hidden || getComputedStyle(element).display === 'none') return;
      seen.add(element);
      const r = element.getBoundingClientRect();
      if (r.width && r.height) boxes.push([name, r.left, r.top, r.width, r.height]);
    };
    const $ = (id) => document.getElementById(id);
    add('picture', $('view'));
    for (const element of $('bar').children) add(element.id, element);
    add('open-pack', $('open-pack'));
    add('open-in-editor', $('open-in-editor'));
    add('records', $('records'));
    for (const element of document.querySelectorAll('#touch button')) add(element.id, element);
    return boxes;"""


def controls(page):
    return {name: box for name, *box in page.js(CONTROLS)}


def free_room(boxes, width, height):
    """The room the controls leave the picture, less the gap the page keeps from each."""
    gap = 12
    x, y, w, h = boxes["picture"]
    left, top, right, bottom = 0, 0, width, height
    for name, (bx, by, bw, bh) in boxes.items():
        if name == "picture":
            continue
        if bx + bw <= x + 0.01:
            left = max(left, bx + bw + gap)
        elif bx >= x + w - 0.01:
            right = min(right, bx - gap)
        elif by + bh <= y + 0.01:
            top = max(top, by + bh + gap)
        elif by >= y + h - 0.01:
            bottom = min(bottom, by - gap)
    return right - left, bottom - top


def fits(page, name, width, height, ratio, touch):
    """The picture's box: 4:3, inside the window, as large as the room left allows, shown one
    canvas pixel to one device pixel, and sharp; the touch buttons where they belong."""
    picture = page.js("return Skyframe.page.shown().picture")
    view = page.rect("view")
    dw, dh = picture["dw"], picture["dh"]
    check(dw * 3 == dh * 4, f"{name}: the picture is {dw}x{dh}, not 4:3")
    check(inside(view, width, height), f"{name}: the picture {view} leaves the window")
    backing = page.js("const v = document.getElementById('view'); return [v.width, v.height]")
    # The browser keeps its layout in 64ths of a CSS pixel and paints on whole device pixels.
    near = lambda css, device: abs(css * ratio - device) < 0.05
    check(backing == [dw, dh] and near(view[2], dw) and near(view[3], dh),
          f"{name}: the canvas of {backing} is shown at {view[2:]} CSS px, not one to one")
    check(near(view[0], round(view[0] * ratio)) and near(view[1], round(view[1] * ratio)),
          f"{name}: the picture does not start on a device pixel: {view[:2]}")
    still = page.js("const e = document.scrollingElement; return [e.scrollWidth <= innerWidth && "
                    "e.scrollHeight <= innerHeight, getComputedStyle(document.body).touchAction]")
    check(still == [True, "none"], f"{name}: the page may scroll or zoom (fits, touch-action): {still}")
    buttons = {}
    if touch:
        for label, element_id in BUTTONS.items():
            found = page.driver.find_elements(By.CSS_SELECTOR, f'button[aria-label="{label}"]')
            if not check(len(found) == 1 and found[0].is_displayed(), f"{name}: no button {label!r} shown"):
                continue
            box = page.rect(element_id)
            face = page.js("const r = document.querySelector(`#${arguments[0]} .face`).getBoundingClientRect();"
                           "return [r.left, r.top, r.width, r.height]", element_id)
            buttons[label] = box
            check(min(box[2:]) >= 64, f"{name}: {label}'s hit box is {box[2:]}, under 64 px")
            check(face[2] < box[2] and face[3] < box[3], f"{name}: {label}'s face {face[2:]} is not smaller "
                  f"than its hit box {box[2:]}")
            check(inside(box, width, height), f"{name}: {label} at {box} leaves the window")
            check(not overlaps(box, view), f"{name}: {label} at {box} covers the picture at {view}")
        portrait = height > width
        if len(buttons) == 4:
            below = all(b[1] >= view[1] + view[3] - 0.01 for b in buttons.values())
            beside = all(b[0] + b[2] <= view[0] + 0.01 or b[0] >= view[0] + view[2] - 0.01 for b in buttons.values())
            check(below if portrait else beside, f"{name}: the buttons are not {'below' if portrait else 'beside'} "
                  f"the picture: {buttons}")
    room = free_room(controls(page), width, height)
    # Largest: one more unit of 4:3 would not fit the room the controls leave.
    check(dw + 4 > room[0] * ratio or dh + 3 > room[1] * ratio,
          f"{name}: a {dw}x{dh} picture in a room of {room} CSS px at {ratio}x is not the largest")
    # The picture is read once the page has drawn it at this size and ratio.
    drawn = webpage.wait_for(lambda: page.js(
        "const d = Skyframe.page.drawn, p = Skyframe.page.shown().picture;"
        "return d && d.dw === p.dw && d.dh === p.dh && d.ratio === arguments[0]", ratio), 10)
    check(drawn, f"{name}: the page never drew the picture at {dw}x{dh} and {ratio}x: "
          f"{page.js('return Skyframe.page.drawn')}")
    if dw >= webpage.WIDTH:
        # The title comes up out of black, and a frame of one colour shows nothing of the seams:
        # the picture is read once the frame shown has edges.
        read = webpage.wait_for(lambda: (lambda pair: pair if has_edges(pair[1]) else None)(view_and_frame(page)), 20)
        check(read is not None, f"{name}: the game showed no frame with edges")
        shown, frame = read or view_and_frame(page)
        for problem in sharp_problems(shown, frame):
            check(False, f"{name}: {problem}")
    print(f"{name}: picture {dw}x{dh} device px at ({picture['dx']}, {picture['dy']})", flush=True)


def fit_everywhere(page, screenshots):
    for width, height, ratio, touch in ((1366, 650, 1, False), (1280, 720, 1, False), (1366, 650, 1.5, False),
                                        (500, 400, 1, False), (390, 844, 3, True), (844, 390, 3, True)):
        name = f"{width}x{height} at {ratio}x{' touch' if touch else ''}"
        page.open(width, height, ratio, touch)
        fits(page, name, width, height, ratio, touch)
    # Whole multiples only: the largest one that fits beside the controls, 2x in a 1366x1100 window.
    page.open(1366, 1100)
    page.js("const s = document.getElementById('scale'); s.value = 'integer'; s.dispatchEvent(new Event('change'))")
    picture = page.js("return Skyframe.page.shown().picture")
    check((picture["dw"], picture["dh"]) == (1280, 960), f"integer scale at 1366x1100: {picture}")
    # The window changes, and then only its ratio of device pixels (as on moving to another
    # screen): the picture follows, and is drawn at the new size.
    page.js("localStorage.clear()")
    page.open(1280, 720)
    for ratio, wanted in ((1, 1000), (2, 2000)):
        page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 1000, "height": 900, "deviceScaleFactor": ratio, "mobile": False})
        check(webpage.wait_for(lambda: page.js("const d = Skyframe.page.drawn; return d && d.dw") == wanted, 5),
              f"at 1000x900 and {ratio}x the picture is drawn at {page.js('return Skyframe.page.drawn')}, "
              f"not {wanted} px wide")
    page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 1280, "height": 720, "deviceScaleFactor": 1, "mobile": False})


# A table as the game writes it, with a best on every line: the longest lines it has.
RECORDS_TABLE = "".join(f"stage {n:02d}  best {n}.65 s  2027-01-04  {n % 3} lives lost\n" for n in range(1, 16)) + \
    "game  best 9:41.35  2027-01-04  2 continues\n"


def controls_apart(page, data, screenshots):
    """On phones held either way and in desktop windows, on the plain page and on a shared
    link's: no control lies over another or over the picture, or leaves the window; the records
    panel is shown, and no date of it is cut over two lines. Screenshots of the phones'."""
    with open(os.path.join(data, "stage", "stage01.std")) as f:
        link = "#stage=" + webpage.code_of(f.read())
    for fragment in ("", link):
        for width, height, ratio, touch in ((390, 844, 3, True), (844, 390, 3, True), (800, 500, 1, False),
                                            (1366, 650, 1, False), (1000, 1000, 1, False)):
            name = f"{width}x{height}{' touch' if touch else ''}{' link' if fragment else ''}"
            page.open(width, height, ratio, touch, fragment=fragment)
            if fragment and not check(webpage.wait_for(lambda: page.js(
                    "return !!document.getElementById('open-in-editor')"), 10), f"{name}: no Open in the editor"):
                continue
            page.js("Skyframe.records.show(arguments[0], '', '')", RECORDS_TABLE)
            boxes = controls(page)
            check("records" in boxes, f"{name}: the records panel is hidden")
            for a, box in boxes.items():
                check(inside(box, width, height), f"{name}: {a} at {box} leaves the window")
                for b, other in boxes.items():
                    if a < b:
                        check(not overlaps(box, other), f"{name}: {a} at {box} lies over {b} at {other}")
            cut = page.js("return [...document.querySelectorAll('#records .table span')]"
                          ".filter(s => /^\\d{4}-\\d\\d-\\d\\d$/.test(s.textContent) && s.getClientRects().length !== 1)"
                          ".map(s => s.parentNode.textContent)")
            check(not cut, f"{name}: dates cut over two lines in {cut}")
            if touch and not fragment:
                page.driver.save_screenshot(os.path.join(
                    screenshots, f"web-phone-{'portrait' if height > width else 'landscape'}-controls.png"))
        print(f"controls apart{' on a link' if fragment else ''}: {sorted(boxes)}", flush=True)


def own_controls_keep_play(page):
    """Sound, the volume and Scale, used as a player would, do not pause the game; leaving the
    page does."""
    page.open(1366, 650)
    paused = lambda: page.js("return document.getElementById('pause-button').getAttribute('aria-pressed')")
    ActionChains(page.driver).send_keys(Keys.SPACE).perform()
    check(webpage.wait_for(lambda: page.tick_count() > 0, 5), "Space at the title ran no tick")
    page.driver.find_element(By.ID, "mute").click()
    volume = page.driver.find_element(By.ID, "volume")
    ActionChains(page.driver).move_to_element_with_offset(volume, -volume.size["width"] // 4, 0).click().perform()
    Select(page.driver.find_element(By.ID, "scale")).select_by_value("integer")
    ActionChains(page.driver).move_to_element(page.driver.find_element(By.ID, "view")).click().perform()
    ticks = page.tick_count()
    check(webpage.wait_for(lambda: page.tick_count() > ticks + 5, 5) and paused() != "true",
          f"the page's own controls paused the game (paused: {paused()})")
    page.js("window.dispatchEvent(new Event('blur'))")
    check(webpage.wait_for(lambda: paused() == "true", 3), "leaving the page did not pause the game")


def touch_play(page, references, screenshots):
    """On a phone held either way: fire starts the game (the screenshot is of its play), a held
    turn and a tapped fire share ticks, a key hides the buttons and a touch brings them back."""
    _, intro, play = references
    for width, height in ((390, 844), (844, 390)):
        name = f"{width}x{height}"
        page.open(width, height, 2, touch=True)
        check(page.js("return !document.getElementById('touch').hidden"),
              f"{name}: no touch buttons on a touch screen")
        page.touch("touchStart", [(0, "fire")])
        check(page.js("return document.getElementById('fire').classList.contains('pressed')"),
              f"{name}: the fire button does not show it is pressed")
        page.touch("touchEnd", [])
        check(webpage.wait_for(lambda: (lambda f: f is not None and webpage.share_alike(f, intro) >= 0.9)(
            webpage.latest_frame(page.driver)), 8), f"{name}: fire at the title did not start the game")
        check(page.js("return !!Module.skyframeAudio"), f"{name}: the first touch did not start the sound")
        # The screenshot once play has begun, with the HUD.
        if check(webpage.wait_for(lambda: webpage.share_alike(webpage.latest_frame(page.driver), play, HUD_BOX)
                                  >= 0.9, 20, step=0.05), f"{name}: play did not begin"):
            shot = os.path.join(screenshots, f"web-phone-{'portrait' if height > width else 'landscape'}.png")
            page.driver.save_screenshot(shot)
        page.touch("touchStart", [(0, "turn-left")])
        held = page.keys_after(page.tick_count())
        page.touch("touchStart", [(0, "turn-left"), (1, "fire")])
        with_fire = page.keys_after(page.tick_count())
        page.touch("touchEnd", [(0, "turn-left")])
        page.touch("touchEnd", [])
        after = page.keys_after(page.tick_count())
        check(all(k & UP for k in held) and any(k == UP | SPACE for k in with_fire) and after[-1] == 0,
              f"{name}: turning while firing gave the ticks {held}, then {with_fire}, then {after}")
        ActionChains(page.driver).send_keys("x").perform()
        check(webpage.wait_for(lambda: page.js("return document.getElementById('touch').hidden"), 3),
              f"{name}: a key did not hide the touch buttons")
        page.touch("touchStart", [(0, "view")])
        page.touch("touchEnd", [])
        check(webpage.wait_for(lambda: page.js("return !document.getElementById('touch').hidden"), 3),
              f"{name}: a touch did not bring the buttons back")
        # A tap shorter than a tick: both its events come before the next tick, which reads it.
        count = page.js("const fire = document.getElementById('fire');"
                        "for (const type of ['pointerdown', 'pointerup']) fire.dispatchEvent(new PointerEvent(type, "
                        "{pointerId: 7, pointerType: 'touch', bubbles: true})); return Skyframe.test.tickCount")
        tapped = page.keys_after(count, 1)
        check(tapped[0] & SPACE, f"{name}: a tap between two ticks was not latched: {tapped}")
        page.touch("touchStart", [(0, "pause-button")])
        page.touch("touchEnd", [])
        check(webpage.wait_for(lambda: page.js(
            "return document.getElementById('pause-button').getAttribute('aria-pressed') === 'true'"), 3),
            f"{name}: the pause button did not pause")
        check(not webpage.console_errors(page.driver), f"{name}: errors on the console: "
              f"{webpage.console_errors(page.driver)}")


FAKE_PAD = """
window.fakePad = {index: 0, id: 'stand-in pad', connected: true, mapping: 'standard',
                  buttons: Array.from({length: 17}, () => ({pressed: false, value: 0})), axes: [0, 0, 0, 0]};
window.fakePads = [window.fakePad, null, null, null];
window.setPad = (buttons, axes) => {
  fakePad.buttons.forEach((b, i) => { b.pressed = buttons.includes(i); b.value = b.pressed ? 1 : 0; });
  fakePad.axes = axes;
};
Object.defineProperty(Navigator.prototype, 'getGamepads', {value: () => window.fakePads, configurable: true});
"""

# In order: the stick's hysteresis depends on the case before.
PAD_CASES = [
    ("D-pad up", [12], [0, 0], UP),
    ("D-pad down", [13], [0, 0], DOWN),
    ("stick inside the dead zone", [], [0, -0.2], 0),
    ("stick at the dead zone", [], [0, -0.3], 0),
    ("stick beyond the dead zone", [], [0, -0.5], UP),
    ("stick back to 25 %: still turning", [], [0, -0.25], UP),
    ("stick back to 15 %: let go", [], [0, -0.15], 0),
    ("stick up to 25 % again: not yet", [], [0, -0.25], 0),
    ("stick down", [], [0, 0.6], DOWN),
    ("south", [0], [0, 0], SPACE),
    ("east", [1], [0, 0], SPACE),
    ("west", [2], [0, 0], SPACE),
    ("north", [3], [0, 0], SPACE),
    ("right trigger", [7], [0, 0], SPACE),
    ("left shoulder does nothing", [4], [0, 0], 0),
    ("D-pad up and south at once", [12, 0], [0, 0], UP | SPACE),
    ("let go", [], [0, 0], 0),
]


def pad(page):
    """The stand-in pad's buttons and stick against the keys of the ticks; Start, the plates,
    pulling it out, and the quit."""
    page.open(1280, 720, before=[FAKE_PAD])
    check(webpage.wait_for(lambda: "GAMEPAD CONNECTED" in page.notes(), 3), "a pad there at the start says nothing")
    page.js("Skyframe.page.showTouch(true)")
    for name, buttons, axes, wanted in PAD_CASES:
        page.js("setPad(arguments[0], arguments[1])", buttons, axes)
        keys = page.keys_after(page.tick_count())
        check(keys[-1] == wanted, f"pad, {name}: the tick read {keys[-1]}, not {wanted}")
    check(page.js("return document.getElementById('touch').hidden"), "the pad did not hide the touch buttons")
    # A press and a release between two polls' ticks: the latch keeps it for the next tick.
    count = page.js("setPad([0], [0, 0]); Skyframe.page.pollPads(); setPad([], [0, 0]); Skyframe.page.pollPads();"
                    "return Skyframe.test.tickCount")
    check(page.keys_after(count, 1)[0] & SPACE, "a pad's tap between two ticks was not latched")

    paused = "return document.getElementById('pause-button').getAttribute('aria-pressed')"
    for state in ("true", "false"):
        page.js("setPad([9], [0, 0])")
        check(webpage.wait_for(lambda: page.js(paused) == state, 3), f"Start did not set paused to {state}")
        page.js("setPad([], [0, 0]); Skyframe.page.pollPads()")
    page.js("fakePads[0] = null")
    check(webpage.wait_for(lambda: "GAMEPAD UNPLUGGED" in page.notes() and page.js(paused) == "true", 3),
          f"pulling the pad out: the plates {page.notes()}, paused {page.js(paused)}")
    page.js("fakePads[0] = fakePad")
    check(webpage.wait_for(lambda: page.notes().count("GAMEPAD CONNECTED") == 2, 3), "a pad plugged in again says nothing")
    check(set(page.notes()) == {"GAMEPAD CONNECTED", "GAMEPAD UNPLUGGED"}, f"the pad's plates: {page.notes()}")

    # Start first, then Back with it: the pause Start made goes, and the game ends unpaused.
    for state in ("false", "true"):
        page.js("setPad([], [0, 0]); Skyframe.page.pollPads(); setPad([9], [0, 0]); Skyframe.page.pollPads()")
        check(webpage.wait_for(lambda: page.js(paused) == state, 3), f"Start did not set paused to {state}")
    page.js("setPad([8, 9], [0, 0])")
    check(webpage.wait_for(lambda: page.js("return !document.getElementById('again').hidden"), 5),
          "Back and Start held did not end the game")
    check(page.js(paused) == "false", "Play again came with the game paused under it")
    quit = page.js("return Skyframe.page.padQuit")
    check(quit and quit["at"] - quit["since"] >= 1000, f"the pad quit after {quit}, not a second's hold")
    page.js("setPad([], [0, 0]); window.beforePlayAgain = true")
    page.js("setPad([0], [0, 0])")
    check(webpage.wait_for(lambda: page.js("return window.beforePlayAgain === undefined"), 5),
          "fire on the pad did not press Play again")
    check(not webpage.console_errors(page.driver), f"pad: errors on the console: {webpage.console_errors(page.driver)}")


# The design's four light golds (the balls', the title logo's among others): the safe palette
# shows them as greys.
LIGHT_GOLDS = [[236, 178, 32], [252, 210, 64], [255, 234, 128], [255, 248, 200]]


def light_gold_pixels(page):
    """How many pixels of the game's own canvas show one of the design's light golds, and how
    many are not black (0 before the first frame)."""
    return page.js("""
        const c = document.getElementById('screen'), golds = arguments[0];
        const p = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let gold = 0, lit = 0;
        for (let i = 0; i < p.length; i += 4) {
          if (golds.some((g) => g[0] === p[i] && g[1] === p[i + 1] && g[2] === p[i + 2])) ++gold;
          if (p[i] || p[i + 1] || p[i + 2]) ++lit;
        }
        return [gold, lit];""", LIGHT_GOLDS)


def settings(page):
    """Mute, volume, scale and palette come back after a reload; M shows its plate over the
    picture; the palette recolours the shown picture."""
    page.open(1280, 720)
    check(webpage.wait_for(lambda: light_gold_pixels(page)[0] > 0, 5), "the title shows no light gold")
    ActionChains(page.driver).send_keys("m").perform()
    check(webpage.wait_for(lambda: page.js(
        "const n = document.getElementById('sound-note'); return !n.hidden && n.textContent") == "SOUND OFF", 3),
        "M showed no SOUND OFF plate")
    note, view = page.rect("sound-note"), page.rect("view")
    check(inside((note[0] - view[0], note[1] - view[1], note[2], note[3]), view[2], view[3]),
          f"the plate at {note} is not over the picture at {view}")
    check(webpage.wait_for(lambda: page.js("return document.getElementById('sound-note').hidden"), 5),
          "the plate stayed")
    page.js("const v = document.getElementById('volume'); v.value = 35;"
            "v.dispatchEvent(new Event('input')); v.dispatchEvent(new Event('change'));"
            "const s = document.getElementById('scale'); s.value = 'integer'; s.dispatchEvent(new Event('change'));"
            "const p = document.getElementById('palette'); p.value = 'safe'; p.dispatchEvent(new Event('change'))")
    page.open(1280, 720, clear=False)
    kept = page.js("return [document.getElementById('mute').textContent, document.getElementById('volume').value,"
                   "document.getElementById('scale').value, document.getElementById('palette').value,"
                   "Skyframe.page.shown().picture.dw]")
    check(kept == ["Sound off", "35", "integer", "safe", 640], f"after a reload the page shows {kept}")
    check(webpage.wait_for(lambda: light_gold_pixels(page)[1] > 100000, 5), "the title did not come")
    check(light_gold_pixels(page)[0] == 0, "the safe palette still shows the design's golds")
    # A palette the game does not know falls back to the design's.
    page.js("Skyframe.page.setPalette('sepia')")
    check(page.js("return document.getElementById('palette').value") == "design", "sepia was taken")
    check(webpage.wait_for(lambda: light_gold_pixels(page)[0] > 0, 5), "the design's palette did not come back")
    ActionChains(page.driver).send_keys("m").perform()
    check(webpage.wait_for(lambda: page.notes() == ["SOUND ON"], 3), f"M again showed {page.notes()}")

    # A storage the browser blocks, and one that is full: one line on the console, and the game
    # goes on (M still mutes, the title still comes).
    blocked = ("Object.defineProperty(window, 'localStorage', {get() { throw new DOMException("
               "'blocked', 'SecurityError'); }})")
    full = ("Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); }")
    for name, script in (("blocked", blocked), ("full", full)):
        page.open(1280, 720, before=[script], clear=False)
        ActionChains(page.driver).send_keys("m").perform()
        ActionChains(page.driver).send_keys("m").perform()
        check(webpage.wait_for(lambda: len(page.notes()) == 2, 3), f"{name} storage: M showed {page.notes()}")
        logged = page.driver.get_log("browser")
        lines = [e["message"] for e in logged if "settings" in e["message"] or e["level"] == "SEVERE"]
        check(len(lines) == 1 and "settings cannot be kept" in lines[0], f"{name} storage: the console said {lines}")
    page.open(1280, 720, before=[], clear=True)


def full_screen(page):
    """Full screen where the browser has it; where it has none, a page of the picture alone."""
    page.open(1280, 720)
    page.driver.find_element(By.ID, "fullscreen").click()
    check(webpage.wait_for(lambda: page.js("return !!document.fullscreenElement"), 3),
          "Full screen did not go full screen")
    page.js("document.exitFullscreen()")
    check(webpage.wait_for(lambda: page.js("return !document.fullscreenElement && "
                                           "document.getElementById('fullscreen').textContent") == "Full screen", 3),
          "leaving full screen did not come back to the page")
    missing = ("Element.prototype.requestFullscreen = undefined;"
               "Object.defineProperty(Document.prototype, 'fullscreenEnabled', {get: () => false});")
    page.open(844, 390, 2, touch=True, before=[missing])
    label = lambda: page.driver.find_element(By.ID, "fullscreen").text
    page.touch("touchStart", [(0, "fullscreen")])
    page.touch("touchEnd", [])
    check(webpage.wait_for(lambda: page.js("return document.body.classList.contains('filled')"), 3)
          and label() == "Leave full screen", f"Full screen without the API: {label()!r}")
    check(not page.driver.find_element(By.ID, "mute").is_displayed(), "the page's bar shows in full screen")
    page.touch("touchStart", [(0, "fullscreen")])
    page.touch("touchEnd", [])
    check(webpage.wait_for(lambda: label() == "Full screen", 3), f"leaving full screen left {label()!r}")


def play_frame(sim, data):
    """skyframe-sim's frame a few ticks into the play of stage 1."""
    with tempfile.TemporaryDirectory() as tmp:
        keys, trace = os.path.join(tmp, "start.keys"), os.path.join(tmp, "trace.jsonl")
        with open(keys, "w") as f:
            f.write("3 S\n300 -\n")
        subprocess.run([sim, "--data", data, "--input", keys, "--trace", trace], check=True,
                       stdout=subprocess.DEVNULL)
        tick = next(s["tick"] for s in map(json.loads, open(trace)) if s["state"] == "play_watch") + 5
        return webpage.sim_frames(sim, data, keys, tick, ticks=tick)[tick]


def main():
    args = webpage.test_arguments(__doc__, "skyframe.wasm",
                                  extra=[("--screenshots", "the folder for the phone screenshots"),
                                         ("--part", "which of the parts below to run")])
    if args is None:
        return 77
    # The parts, each a test of its own, so that they run side by side.
    parts = {
        "layout": (("fit", lambda: fit_everywhere(page, args.screenshots)),
                   ("controls apart", lambda: controls_apart(page, args.data, args.screenshots))),
        "touch": (("own controls", lambda: own_controls_keep_play(page)),
                  ("touch", lambda: touch_play(page, references, args.screenshots))),
        "devices": (("pad", lambda: pad(page)),
                    ("settings", lambda: settings(page)),
                    ("full screen", lambda: full_screen(page))),
    }
    if args.part not in parts:
        print(f"--part is one of {', '.join(parts)}", flush=True)
        return 2
    os.makedirs(args.screenshots, exist_ok=True)
    title, intro, _ = browser_test.reference_frames(args.sim, args.data)
    references = (title, intro, play_frame(args.sim, args.data))
    with webpage.Site(args.site) as site:
        driver = webpage.chromium()
        try:
            page = Page(driver, site.address)
            for name, test in parts[args.part]:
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
