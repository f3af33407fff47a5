#!/usr/bin/python3
"""The stage editor in headless Chromium, from the site scripts/build-web wrote: a shipped stage
named in the picker, the bar and the title, and played under its number; stage 1 opened,
a block painted at a tile, undone, redone and saved, and the downloaded file checked; an enemy
drawn with a two-step script and its path checked on the canvas; a small stage proven within
30 s with the way drawn and the proof raced as the ghost over Play; shipped stage 1 proven and
played as the desktop's solver does; the round trip of all fifteen shipped stages through Save; the last edit kept over a reload; the
camera frame as the game's camera; a stage of the largest map, one over the editor's limit, one
of many enemies, a module that traps and copies in the browser that cannot be read; a screenshot for the README; no errors on the console.
Exit 77 (skipped) when the site has not been built."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

import numpy as np
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser_test
import webpage
from browser_test import check, failures

TILE = 48
SHIPPED_STAGES = 15
PATH_COLOUR = (0, 224, 255)

class Editor:
    def __init__(self, driver, address, downloads):
        self.driver = driver
        self.address = address
        self.downloads = downloads

    def open(self, query=""):
        self.driver.get(f"{self.address}editor.html{query}")
        if not webpage.wait_for(lambda: self.js("return document.body.dataset.ready === '1'"), 20):
            # What the page said on its way is the only clue to why its start never ended.
            said = [e.get("message") for e in self.driver.get_log("browser")]
            raise AssertionError(f"the editor did not start; its console: {said}")
        self.js("document.getElementById('zoom').value = '1';"
                "document.getElementById('zoom').dispatchEvent(new Event('change'));"
                "document.getElementById('view').scrollTo(0, 0);")

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def state(self, expression):
        return self.js(f"return Skyframe.editor.state.{expression}")

    def tile(self, column, row):
        return self.js("const s = Skyframe.editor.state.stage;"
                       "return s.tiles[arguments[1] * s.width + arguments[0]]", column, row)

    def canvas(self):
        return self.driver.find_element(By.ID, "map")

    # A mouse gesture over the map at zoom 1, in map pixels (the view scrolled to the top left).
    def drag(self, x0, y0, x1, y1):
        canvas = self.canvas()
        w, h = canvas.size["width"], canvas.size["height"]
        ActionChains(self.driver).move_to_element_with_offset(canvas, x0 - w // 2, y0 - h // 2) \
            .click_and_hold().move_by_offset(x1 - x0, y1 - y0).release().perform()

    def click_tile(self, column, row):
        x, y = column * TILE + TILE // 2, row * TILE + TILE // 2
        self.drag(x, y, x, y)

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def ctrl(self, key):
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(key).key_up(Keys.CONTROL).perform()

    def canvas_pixel(self, x, y):
        return tuple(self.js("const g = document.getElementById('map').getContext('2d');"
                             "return Array.from(g.getImageData(arguments[0], arguments[1], 1, 1).data)"
                             ".slice(0, 3)", x, y))

    def save(self):
        """Clicks Save and returns the name and bytes of the file downloaded."""
        before = set(os.listdir(self.downloads))
        self.driver.find_element(By.ID, "save").click()

        def arrived():
            fresh = [n for n in set(os.listdir(self.downloads)) - before
                     if not n.endswith(".crdownload")]
            return fresh[0] if fresh else None
        name = webpage.wait_for(arrived, 10)
        if not name:
            raise AssertionError("Save downloaded nothing")
        path = os.path.join(self.downloads, name)
        # The file may show before all of it is written: read it once its size stands still.
        sizes = []
        webpage.wait_for(lambda: sizes.append(os.path.getsize(path)) or
                         (len(sizes) > 2 and sizes[-1] == sizes[-2] == sizes[-3] > 0), 5)
        with open(path, "rb") as f:
            data = f.read()
        os.remove(path)
        return name, data

    def open_file(self, path):
        self.js("document.getElementById('file-input').hidden = false")
        self.driver.find_element(By.ID, "file-input").send_keys(path)
        self.js("document.getElementById('file-input').hidden = true")

    def keep(self, raw):
        """Sets the browser's copy of the stage (None: no copy) for the editor's next start."""
        self.open()
        self.js("localStorage.clear(); if (arguments[0] !== null) "
                "localStorage.setItem('skyframe-editor-stage', arguments[0])", raw)

    def kept_tile(self, column, row):
        """A tile of the stage text the browser keeps, as written."""
        text = json.loads(self.js("return localStorage.getItem('skyframe-editor-stage')"))["text"]
        return int(text.split("\n")[2 + row].split(",")[column])

    def notice(self):
        return self.js("const n = document.getElementById('notice'); return n.hidden ? '' : n.textContent")

    def open_text(self, work, name, text):
        """Opens a file of that text with the Open file button, and waits until it is open."""
        path = os.path.join(work, name)
        with open(path, "w") as f:
            f.write(text)
        self.open_file(path)
        return webpage.wait_for(lambda: self.state("name") == name, 30)

    def loaded(self, text):
        return self.js("return JSON.stringify(Skyframe.editor.ask('editor_loaded', arguments[0]))", text)


def paint_undo_redo_save(editor):
    editor.open("?stage=1")
    column, row = 5, 2
    check(editor.tile(column, row) == 0, f"stage 1: tile ({column}, {row}) is not empty to start")
    editor.keys("2")  # the block
    editor.click_tile(column, row)
    check(editor.tile(column, row) == 1, "the brush did not paint a block")
    editor.ctrl("z")
    check(editor.tile(column, row) == 0, "Ctrl+Z did not undo the block")
    editor.ctrl("y")
    check(editor.tile(column, row) == 1, "Ctrl+Y did not redo the block")
    name, data = editor.save()
    check(name == "stage01.std", f"Save named the file {name}")
    lines = data.decode().split("\n")
    with open(os.path.join(webpage.ROOT, "data", "stage", "stage01.std")) as f:
        shipped = f.read()
    shipped_rows = shipped.split("\n")
    check(lines[0] == shipped_rows[0] and lines[1] == "csdt", f"the saved file begins {lines[:2]}")
    saved_row = lines[2 + row].rstrip(",").split(",")
    check(saved_row[column] == "1", f"the saved row {row} is {lines[2 + row]}")
    # Only that tile differs from the shipped stage, in what the game loads.
    check(shipped_rows[2 + row].split(",")[column] == "0" and
          [l for i, l in enumerate(lines[:12]) if i != 2 + row] ==
          [l for i, l in enumerate(shipped_rows[:12]) if i != 2 + row],
          "the saved file differs from stage 1 in more than the painted tile")
    # The last edit survives a reload.
    editor.open()
    check(editor.tile(column, row) == 1, "the painted block did not survive a reload")


def enemy_path(editor):
    editor.open()
    editor.js("document.getElementById('new-width').value = 14;"
              "document.getElementById('new-height').value = 10;")
    editor.driver.find_element(By.ID, "new-stage").click()
    editor.keys("e")
    editor.drag(240, 240, 288, 288)
    check(editor.state("stage.enemies.length") == 1, "dragging with the enemy tool drew no enemy")
    box = editor.state("stage.enemies[0]")
    check([box["x"], box["y"], box["w"], box["h"]] == [240, 240, 48, 48],
          f"the new enemy's box is {box}")
    editor.driver.find_element(By.ID, "add-move").click()
    editor.driver.find_element(By.ID, "add-move").click()
    for i, value in enumerate(["2", "0", "24", "0", "2", "24"]):
        element = editor.driver.find_elements(By.CSS_SELECTOR, "#moves input")[i]
        element.clear()
        element.send_keys(value, Keys.TAB)
    moves = editor.state("stage.enemies[0].moves")
    check(moves == [["MOVE", 2, 0, 24], ["MOVE", 0, 2, 24]], f"the script reads {moves}")
    check(webpage.wait_for(lambda: editor.js(
        "const e = Skyframe.editor; return e.state.timelineText === e.stageText()"), 5),
          "the enemies' timeline was not run on the stage as edited")
    path = editor.js("return Skyframe.editor.pathOf(0, 0, 48)")
    check(len(path) == 49 and path[0] == [264, 264] and path[24] == [312, 264] and
          path[48] == [312, 312], f"the path runs {path[:1]} {path[24:25]} {path[48:49]}")
    editor.js("Skyframe.editor.state.camera = false; Skyframe.editor.draw()")
    for x, y in ((300, 264), (312, 300)):  # on each leg of the path, outside the enemy's box
        check(editor.canvas_pixel(x, y) == PATH_COLOUR,
              f"the path is not drawn at ({x}, {y}): {editor.canvas_pixel(x, y)}")


def prove_small_stage(editor, screenshot, sim, data, work):
    """A 14 x 10 stage with a turret and a shuttling platform, opened from disk."""
    editor.open()
    editor.open_file(os.path.join(os.path.dirname(os.path.abspath(__file__)), "editor_small.std"))
    webpage.wait_for(lambda: editor.state("name") == "editor_small.std", 5)
    check(editor.state("stage.enemies.length") == 2, "the small stage did not open")
    start = time.monotonic()
    editor.driver.find_element(By.ID, "prove").click()
    status = webpage.wait_for(lambda: (lambda s: s if s.startswith(("Cleared", "No proof")) else None)(
        editor.driver.find_element(By.ID, "proof-status").text), 30, step=0.2)
    took = time.monotonic() - start
    if not check(status and status.startswith("Cleared"), f"no proof within 30 s: {status}"):
        return
    proof = editor.state("proof")
    check(len(proof["path"]) == 2 * (proof["goal_tick"] + 1),
          f"the proof's path has {len(proof['path']) // 2} positions for {proof['goal_tick']} ticks")
    print(f"prove: {status} ({took:.1f} s)", flush=True)
    # The way the solver found in the page clears the stage in the desktop's simulator too.
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "editor_small.std")) as f:
        states = replayed_states(sim, data, work, "proof", f.read(), proof["keys"])
    check("stage_clear_wait" in states, "the page's proof does not clear the stage in skyframe-sim")
    human = webpage.wait_for(lambda: (lambda s: s if re.search(r"cleared in \d of 5 seeds", s) else None)(
        editor.driver.find_element(By.ID, "human-status").text), 60, step=0.5)
    check(human, "the human-paced check did not finish its 5 seeds within 60 s")
    print(f"human-paced check: {human.splitlines()[0] if human else None}", flush=True)
    race_the_proof(editor, proof["keys"])
    # For the README: the turret's balls and the platform's path at a tick of play.
    editor.js("const s = document.getElementById('tick'); s.value = 70;"
              "s.dispatchEvent(new Event('input')); Skyframe.editor.state.enemy = 1;"
              "Skyframe.editor.state.camera = false; Skyframe.editor.draw();")
    editor.driver.save_screenshot(screenshot)


def committed_ticks(path):
    """The ticks of play of a committed proof or human-paced run, and whether it missed."""
    with open(path) as f:
        header = f.read(2000)
    event = int(re.search(r"event-tick (\d+)", header).group(1))
    start = int(re.search(r"play-start (\d+)", header).group(1))
    missed = re.search(r"missed (\d)", header)
    return event - start, bool(missed and missed.group(1) == "1")


def prove_as_the_desktop(editor, data):
    """Prove on shipped stage 1 finds the desktop solver's committed proof, and each of the five
    seeds, played side by side in workers of their own, ends as the committed run does."""
    editor.open("?stage=1")
    editor.driver.find_element(By.ID, "prove").click()
    text = lambda name: editor.driver.find_element(By.ID, name).text  # noqa: E731
    done = webpage.wait_for(lambda: text("proof-status").startswith(("Cleared", "No proof")) and
                            re.search(r"cleared in \d of 5 seeds", text("human-status")), 60, step=0.1)
    if not check(done, f"Prove on stage 1 did not finish: {text('proof-status')!r} {text('human-status')!r}"):
        return
    ticks, _ = committed_ticks(os.path.join(data, "replays", "stage01.keys"))
    check(editor.state("proof.goal_tick") == ticks,
          f"the page's proof clears on tick {editor.state('proof.goal_tick')}, the committed one on {ticks}")
    runs = editor.state("human.runs")
    for seed in range(1, 6):
        ticks, missed = committed_ticks(os.path.join(data, "replays", "human", f"stage01-seed{seed}.keys"))
        run = runs[seed - 1]
        check(run["tick"] == ticks and (run["end"] != "cleared") == missed,
              f"seed {seed}: the page's run {run['end']} on tick {run['tick']}, the committed one "
              f"{'missed' if missed else 'cleared'} on {ticks}")
    check(editor.driver.find_element(By.ID, "prove").is_enabled(), "Prove did not come back after the last result")


def sim_trace(sim, data, work, name, script, stage=1):
    """skyframe-sim's trace, a record a tick, of the key script played from the given stage."""
    trace = os.path.join(work, f"{name}.jsonl")
    subprocess.run([sim, "--data", data, "--input", script, "--trace", trace, "--start-stage", str(stage)],
                   check=True, stdout=subprocess.DEVNULL)
    with open(trace) as f:
        return [json.loads(line) for line in f]


def replayed_trace(sim, data, work, name, stage_text, keys, stage=1):
    """skyframe-sim's trace of the keys replayed from the given stage on a data folder where that
    stage is the stage text given."""
    folder = os.path.join(work, name)
    os.makedirs(os.path.join(folder, "stage"))
    for part in ("bmp", "sound"):
        shutil.copytree(os.path.join(data, part), os.path.join(folder, part))
    with open(os.path.join(folder, "stage", f"stage{stage:02d}.std"), "w") as f:
        f.write(stage_text)
    script = os.path.join(work, f"{name}.keys")
    with open(script, "w") as f:
        f.write(keys)
    return sim_trace(sim, folder, work, name, script, stage)


def replayed_states(sim, data, work, name, stage_text, keys, stage=1):
    """The states skyframe-sim goes through replaying the keys (replayed_trace)."""
    return [t["state"] for t in replayed_trace(sim, data, work, name, stage_text, keys, stage)]


def camera(editor, sim, data, work):
    """The camera frame the editor draws is the game's camera: for the balloon where it stood on
    every tick of the full game's replay, and of a run on a map smaller than the screen (where
    the camera stands left of and above the map), the camera the editor's module gives is the
    one skyframe-sim traced. A tick counts once the map has followed the balloon since the tick
    before."""
    traces = sim_trace(sim, data, work, "camera-game", os.path.join(data, "replays", "full-game.keys"))
    traces += replayed_trace(sim, data, work, "camera-small", stage_of(8, 6), "3 S\n40 U\n40 DS\n60 -\n")
    cases, wanted = [], []
    for before, t in zip(traces, traces[1:]):
        if (before.get("map") or {}).get("state") == "map_scroll" == (t.get("map") or {}).get("state"):
            cases.append([t["player"]["x"], t["player"]["y"], t["map"]["width"], t["map"]["height"]])
            wanted.append({"x": t["map"]["camera_x"], "y": t["map"]["camera_y"]})
    check(any(w["x"] < 0 and w["y"] < 0 for w in wanted) and len(cases) > 5000,
          f"the traces give {len(cases)} ticks to compare, none of them on the small map")
    editor.open("?stage=1")
    got = editor.js("return arguments[0].map(([x, y, width, height]) =>"
                    "  Skyframe.editor.cameraAt(x + 24, y + 24, { width, height }))", cases)
    wrong = [(c, g, w) for c, g, w in zip(cases, got, wanted) if g != w]
    check(not wrong, f"{len(wrong)} of {len(cases)} cameras differ from the game's, as "
          f"(x, y, width, height), the editor's and the game's: {wrong[:3]}")


def intro_frame(sim, data, work, stage):
    """skyframe-sim's frame of the intro of a game started at the stage."""
    keys = os.path.join(work, "intro.keys")
    with open(keys, "w") as f:
        f.write("3 S\n200 -\n")
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([sim, "--data", data, "--input", keys, "--start-stage", str(stage), "--ticks", "60",
                        "--frames", out, "--frames-every", "60"], check=True, stdout=subprocess.DEVNULL)
        return webpage.read_png(os.path.join(out, "frame-000060.png"))


def race_the_proof(editor, keys):
    """Race the proof: Play with the proof raced as the ghost, which moves on from the first
    tick of play; Escape brings the editor back."""
    editor.driver.find_element(By.ID, "race-proof").click()
    editor.driver.switch_to.frame(editor.driver.find_element(By.ID, "play-frame"))
    try:
        raced = webpage.wait_for(lambda: editor.js(
            "const g = Skyframe.test && Skyframe.test.ghostNow;"
            "return g && g.index >= 5 && Skyframe.ghost.given"), 20)
        check(raced == keys, "Race the proof: the proof was not raced as the ghost")
        ActionChains(editor.driver).send_keys(Keys.ESCAPE).perform()
    finally:
        editor.driver.switch_to.default_content()
    check(webpage.wait_for(lambda: editor.js("return document.getElementById('play-layer').hidden"), 5),
          "Race the proof: Escape did not bring the editor back")


def play(editor, sim, data, work):
    """The editor names the shipped stage it opened (picker, bar and title); Play shows that
    stage's number in the intro and then the game's READY on the canvas, Escape brings the editor
    back, and the run saved as a key script replays in skyframe-sim from that stage."""
    _, _, ready = browser_test.reference_frames(sim, data)
    stage = 3
    intros = {n: intro_frame(sim, data, work, n) for n in (1, stage)}
    digit = np.any(intros[1].rgb() != intros[stage].rgb(), axis=2)
    editor.open(f"?stage={stage}")
    named = editor.js("return [document.getElementById('shipped').value, document.getElementById('name').textContent,"
                      "document.title]")
    check(named[:2] == [str(stage), f"stage{stage:02d}.std"] and f"stage{stage:02d}.std" in named[2],
          f"the editor names shipped stage {stage} as {named}")
    editor.driver.find_element(By.ID, "play").click()
    editor.driver.switch_to.frame(editor.driver.find_element(By.ID, "play-frame"))
    try:
        def showing_intro():
            frame = webpage.latest_frame(editor.driver) if editor.js("return !!Skyframe.test") else None
            return frame is not None and webpage.share_alike(frame, intros[stage], digit) >= 0.9
        check(webpage.wait_for(showing_intro, 20, step=0.05), f"Play: the intro did not say STAGE {stage}")
        def showing_ready():
            frame = webpage.latest_frame(editor.driver) if editor.js(
                "return !!Skyframe.test") else None
            return frame is not None and webpage.share_alike(frame, ready, browser_test.READY_BOX) >= 0.9
        check(webpage.wait_for(showing_ready, 20, step=0.02), "Play: READY did not come on the canvas")
        ActionChains(editor.driver).send_keys(Keys.ESCAPE).perform()
    finally:
        editor.driver.switch_to.default_content()
    check(webpage.wait_for(lambda: editor.js("return document.getElementById('play-layer').hidden"), 5),
          "Play: Escape did not bring the editor back")
    run = editor.state("run")
    if not check(run and run.split("\n")[1] == "3 S", f"Play: the run's key script is {run!r}"):
        return
    with open(os.path.join(data, "stage", f"stage{stage:02d}.std")) as f:
        states = replayed_states(sim, data, work, "run", f.read(), run, stage)
    check("ready_countdown" in states, f"Play: the run replayed in skyframe-sim never got to READY: "
          f"{sorted(set(states))}")


def drop_broken_file(editor):
    """A file dropped on the page opens, and the game's reader lists its problems with their
    lines: here a jump out of range and a second start."""
    editor.open()
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "editor_small.std")) as f:
        lines = f.read().split("\n")
    lines[3] = "1,3,0,0,0,0,0,0,0,0,0,0,0,1,"  # a second start on line 4, before the real one
    lines[20] = "REPE 7,0,-1"  # line 21: the platform's jump to a step it does not have
    editor.js("const t = new DataTransfer();"
              "t.items.add(new File([arguments[0]], 'dropped.std', {type: 'text/plain'}));"
              "document.dispatchEvent(new DragEvent('drop', {dataTransfer: t, bubbles: true}));",
              "\n".join(lines))
    check(webpage.wait_for(lambda: editor.state("name") == "dropped.std", 5), "the dropped file did not open")
    named = editor.js("return [document.getElementById('shipped').value, document.getElementById('name').textContent]")
    check(named == ["", "dropped.std"], f"a dropped file is named as {named}")
    shown = editor.js("return Array.from(document.querySelectorAll('#problems li'))"
                      ".map(li => [li.className, li.dataset.line, li.textContent])")
    wanted = [("error", "21", "jumps to step 7"), ("warning", "10", "2 start tiles")]
    for level, line, text in wanted:
        check(any(c == level and l == line and text in t for c, l, t in shown),
              f"the problems list has no {level} on line {line} about {text!r}: {shown}")


def cancel_proof(editor):
    """Cancel ends a search that is under way: the progress line stops and Prove comes back."""
    editor.open("?stage=15")
    editor.driver.find_element(By.ID, "prove").click()
    status = lambda: editor.driver.find_element(By.ID, "proof-status").text
    check(webpage.wait_for(lambda: status().startswith("Searching"), 20, step=0.1),
          f"Prove on stage 15 shows no progress: {status()}")
    editor.driver.find_element(By.ID, "cancel-proof").click()
    check(status() == "Cancelled." and editor.driver.find_element(By.ID, "prove").is_enabled(),
          f"Cancel left the status {status()!r}")
    human = editor.driver.find_element(By.ID, "human-status").text
    time.sleep(1)
    check(status() == "Cancelled.", f"the search went on after Cancel: {status()!r}")
    check(editor.driver.find_element(By.ID, "human-status").text == human,
          "the human-paced runs went on after Cancel")


def stage_of(width, height, enemies=0, time_limit=60, tail=""):
    """A stage text: empty tiles, the start bottom left and the goal top right, and turrets
    firing left along the top rows."""
    rows = [["0"] * width for _ in range(height)]
    rows[height - 2][1], rows[1][width - 2] = "3", "4"
    lines = [f"stat {time_limit},{width},{height}", "csdt"] + ["".join(v + "," for v in r) for r in rows]
    lines.append(f"enec {enemies},")
    for i in range(enemies):
        lines += [f"enem 15,{48 * (i % (width - 2) + 1)},{48 * (i // (width - 2) % (height - 2) + 1)},48,48,0,1,1",
                  "SHOT -4,0,20"]
    return "\n".join(lines) + "\nexit\n" + tail


def large_stages(editor, work):
    """A 1000 x 1000 stage, the largest map the game loads (2 MB of text), opens: an edit is
    checked and kept over a reload, and a shipped stage opens after it. A file over the editor's
    4 MB is refused, with the limit said on the page."""
    editor.open("?stage=1")
    big = stage_of(1000, 1000)
    check(len(big) > 2_000_000, f"the large stage is only {len(big)} bytes")
    if not check(editor.open_text(work, "big.std", big), "the 1000 x 1000 stage did not open"):
        return
    check(editor.state("stage.width") == 1000 and editor.state("read.ok"),
          "the 1000 x 1000 stage was not read")
    editor.keys("3")  # a needle
    editor.click_tile(5, 2)
    check(editor.tile(5, 2) == 2, "the brush did not paint on the large stage")
    check(editor.state("read.ok") and editor.state("read.tiles[2 * 1000 + 5]") == 2,
          "the game's reader did not read the edit of the large stage")
    check(editor.kept_tile(5, 2) == 2, "the edit of the large stage is not kept in the browser")
    editor.open()
    check(editor.state("name") == "big.std" and editor.tile(5, 2) == 2,
          "the edit of the large stage did not survive a reload")
    editor.js("const s = document.getElementById('shipped'); s.value = '2';"
              "s.dispatchEvent(new Event('change'))")
    check(webpage.wait_for(lambda: editor.state("name") == "stage02.std", 10),
          "a shipped stage did not open after the large one")
    check(not editor.notice(), f"the page noted: {editor.notice()}")

    limit = 4 << 20
    too_large = stage_of(1000, 1000, tail="x" * (limit + 1 - len(big)))
    editor.open_text(work, "huge.std", too_large)
    wanted = (f"huge.std is not opened: the file is {limit + 1} bytes; the editor reads stage files "
              f"of up to {limit} bytes (4 MB).")
    check(webpage.wait_for(lambda: editor.notice() == wanted, 10), f"the page noted {editor.notice()!r}")
    check(editor.state("name") == "stage02.std", "the stage open before the refused one was replaced")


def pack_over_reload(editor, work):
    """A pack of three stages open, its second edited: a reload brings back the whole pack, at
    its second stage with the edit, and Save pack would write all three."""
    editor.open("?stage=1")
    archive = os.path.join(work, "three.zip")
    with zipfile.ZipFile(archive, "w") as z:
        for n in (1, 2, 3):
            z.writestr(f"stage{n:02d}.std", stage_of(8 + n, 8))
    editor.open_file(archive)
    check(webpage.wait_for(lambda: editor.js("return !document.getElementById('pack-choice').hidden"), 10),
          "the pack did not open")
    editor.js("const p = document.getElementById('pack-stage'); p.value = '1'; p.dispatchEvent(new Event('change'))")
    check(webpage.wait_for(lambda: editor.state("name") == "stage02.std", 10), "the pack's second stage did not open")
    editor.keys("3")  # a needle
    editor.click_tile(3, 3)
    editor.open()
    shown = editor.js("return [!document.getElementById('pack-choice').hidden, document.getElementById('pack-stage').value,"
                      "Skyframe.editor.packStages().map(s => s.name)]")
    check(shown == [True, "1", ["stage01.std", "stage02.std", "stage03.std"]] and
          editor.state("name") == "stage02.std" and editor.tile(3, 3) == 2,
          f"after a reload the pack is {shown}, open at {editor.state('name')} with tile {editor.tile(3, 3)}")


def prove_large_stage(editor, work):
    """Prove on a stage of 1.4 MB (1000 x 700 tiles, the goal beside the start): the solver's
    workers read it whole, the proof is found and every human-paced run ends."""
    rows = [["0"] * 1000 for _ in range(700)]
    rows[698][1], rows[698][4] = "3", "4"
    text = "stat 60,1000,700\ncsdt\n" + "\n".join("".join(v + "," for v in r) for r in rows) + "\nenec 0,\nexit\n"
    check(len(text) > 1_400_000, f"the stage is only {len(text)} bytes")
    editor.open("?stage=1")
    if not check(editor.open_text(work, "wide.std", text), "the 1.4 MB stage did not open"):
        return
    editor.driver.find_element(By.ID, "prove").click()
    status = lambda: editor.driver.find_element(By.ID, "proof-status").text
    human = lambda: editor.driver.find_element(By.ID, "human-status").text
    ended = webpage.wait_for(lambda: "stopped" in status() or (
        editor.state("proof") and human().startswith("Human-paced player") and "playing" not in human()), 120,
        step=0.2)
    check(ended and editor.js("const p = Skyframe.editor.state.proof; return !!(p && p.found)"),
          f"Prove on the 1.4 MB stage: {status()!r}, the human-paced runs: {human()!r}")


def trapped_module(editor):
    """When the game's code traps (here: its heap handed an address outside its memory), the
    page says so, keeps the last good text in the browser, and a fresh module reads the next
    edits and opens the shipped stages."""
    editor.open("?stage=1")
    editor.keys("2")
    editor.click_tile(5, 2)
    timeline_run = "const e = Skyframe.editor; return e.state.timelineText === e.stageText() && e.state.timeline.ok"
    check(webpage.wait_for(lambda: editor.js(timeline_run), 10), "no timeline for the edit")
    editor.js("const m = Skyframe.editor.gameCode(); m.trapped = true;"
              "m._malloc = () => 0x7ff00000;")
    editor.click_tile(6, 2)
    check("The game's code in this page stopped (RuntimeError: memory access out of bounds)" in editor.notice(),
          f"the trap was not told: {editor.notice()!r}")
    kept = [editor.kept_tile(5, 2), editor.kept_tile(6, 2)]
    check(kept == [1, 0], f"the browser does not keep the last good text: tiles {kept}")
    if not check(webpage.wait_for(lambda: editor.js(
            "const m = Skyframe.editor.gameCode(); return m && !m.trapped"), 20),
            "no fresh module came"):
        return
    editor.click_tile(7, 2)
    check(editor.state("read.ok") and editor.kept_tile(7, 2) == 1 and editor.kept_tile(6, 2) == 1,
          "the fresh module did not read the next edit")
    check(webpage.wait_for(lambda: editor.js(timeline_run), 10), "the fresh module ran no timeline")
    editor.open()
    check(editor.tile(7, 2) == 1, "the edit after the trap did not survive a reload")
    editor.js("const s = document.getElementById('shipped'); s.value = '3';"
              "s.dispatchEvent(new Event('change'))")
    check(webpage.wait_for(lambda: editor.state("name") == "stage03.std", 10),
          "a shipped stage did not open after the trap")


def many_enemies(editor, work):
    """500 x 500 tiles, 10,000 turrets and 300 s: the timeline follows them for as many ticks as
    its bound allows and says so; the module lives on."""
    editor.open("?stage=1")
    if not check(editor.open_text(work, "turrets.std", stage_of(500, 500, 10000, 300)),
                 "the stage of 10,000 turrets did not open"):
        return
    ran = webpage.wait_for(lambda: editor.js(
        "const e = Skyframe.editor; return e.state.timelineText === e.stageText() && e.state.timeline"), 60)
    check(ran and ran["ok"] and ran["asked"] == 6000 and ran["ticks"] == 99,
          f"the timeline ran {ran and {k: ran[k] for k in ('ok', 'asked', 'ticks') if k in ran}}")
    cut = editor.js("return document.getElementById('timeline-cut').textContent")
    check(cut == "10000 enemies are followed for 99 of 6000 ticks: more would be more work than the "
          "editor does.", f"the page says {cut!r}")
    check(editor.js("return document.getElementById('tick').max") == "99", "the slider goes past the cut")
    check(not editor.notice(), f"the page noted: {editor.notice()}")
    editor.js("const s = document.getElementById('shipped'); s.value = '5';"
              "s.dispatchEvent(new Event('change'))")
    check(webpage.wait_for(lambda: editor.js(
        "const e = Skyframe.editor; return e.state.name === 'stage05.std' && "
        "e.state.timelineText === e.stageText() && "
        "document.getElementById('timeline-cut').textContent === ''"), 10),
        "stage 5 did not open with its whole timeline after the many enemies")


# Copies of the stage in the browser that are not a name and a text.
CORRUPTED_COPIES = ["{bad", "{}", "[]", "null", '"stage"', '{"name": "a.std", "text": 5}',
                    '{"name": null, "text": "stat 60,3,3\\ncsdt\\n"}']


def corrupted_copies(editor):
    """A copy the browser keeps that does not read as a name and a text is set aside: the page
    says so once and opens stage 1."""
    for raw in CORRUPTED_COPIES:
        editor.keep(raw)
        try:
            editor.open()
        except AssertionError:
            check(False, f"kept {raw!r}: the editor did not start")
            continue
        check(editor.state("name") == "stage01.std", f"kept {raw!r}: {editor.state('name')} is open")
        check(editor.notice() == "The stage kept in this browser could not be read: stage 1 is open instead.",
              f"kept {raw!r}: the page noted {editor.notice()!r}")
        editor.open()
        check(editor.notice() == "", f"kept {raw!r}: after a reload the page noted {editor.notice()!r}")


def round_trip(editor, work):
    """Each shipped stage saved unchanged loads into the same game; a file the editor wrote
    comes back byte for byte."""
    for stage in range(1, SHIPPED_STAGES + 1):
        editor.open(f"?stage={stage}")
        with open(os.path.join(webpage.ROOT, "data", "stage", f"stage{stage:02d}.std")) as f:
            shipped = f.read()
        _, first = editor.save()
        check(editor.loaded(first.decode()) == editor.loaded(shipped),
              f"stage {stage}: the saved file loads differently from the shipped one")
        path = os.path.join(work, f"saved{stage:02d}.std")
        with open(path, "wb") as f:
            f.write(first)
        editor.open_file(path)
        webpage.wait_for(lambda: editor.state("name") == os.path.basename(path), 5)
        _, second = editor.save()
        if not check(second == first, f"stage {stage}: the editor's own file did not come back byte for byte"):
            print(first[:200], second[:200], sep="\n")


def main():
    args = webpage.test_arguments(__doc__, "skyframe-editor.wasm", what="editor",
                                  extra=[("--screenshot", "where the editor's screenshot goes"),
                                         ("--part", "which of the parts below to run")])
    if args is None:
        return 77
    # The parts, each a test of its own, so that they run side by side.
    parts = {
        "drawing": (("paint", lambda: paint_undo_redo_save(editor)),
                    ("enemy", lambda: enemy_path(editor)),
                    ("play", lambda: play(editor, args.sim, args.data, work)),
                    ("camera", lambda: camera(editor, args.sim, args.data, work))),
        "proving": (("prove", lambda: prove_small_stage(editor, args.screenshot, args.sim, args.data, work)),
                    ("prove as the desktop", lambda: prove_as_the_desktop(editor, args.data)),
                    ("cancel", lambda: cancel_proof(editor))),
        "files": (("drop", lambda: drop_broken_file(editor)),
                  ("pack over a reload", lambda: pack_over_reload(editor, work)),
                  ("corrupted copies", lambda: corrupted_copies(editor)),
                  ("round trip", lambda: round_trip(editor, work))),
        "large": (("large stages", lambda: large_stages(editor, work)),),
        "large_proof": (("prove a large stage", lambda: prove_large_stage(editor, work)),),
        "limits": (("trapped module", lambda: trapped_module(editor)),
                   ("many enemies", lambda: many_enemies(editor, work))),
    }
    if args.part not in parts:
        print(f"--part is one of {', '.join(parts)}", flush=True)
        return 2
    with webpage.Site(args.site) as site, tempfile.TemporaryDirectory() as work:
        downloads = os.path.join(work, "downloads")
        os.mkdir(downloads)
        driver = webpage.chromium(1400, 900)
        try:
            driver.execute_cdp_cmd("Page.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": downloads})
            editor = Editor(driver, site.address, downloads)
            for name, test in parts[args.part]:
                try:
                    test()
                except Exception as e:  # one part's failure does not hide the others'
                    check(False, f"{name}: {e!r}")
                print(f"{name}: done", flush=True)
            errors = webpage.console_errors(driver)
            check(not errors, f"errors on the console: {errors}")
        finally:
            driver.quit()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
