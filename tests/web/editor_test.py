#!/usr/bin/python3
"""The stage editor in headless Chromium, from the site scripts/build-web wrote: stage 1 opened,
a block painted at a tile, undone, redone and saved, and the downloaded file checked; an enemy
drawn with a two-step script and its path checked on the canvas; a small stage proven within
30 s with the way drawn; shipped stage 1 proven and played as the desktop's solver does; the
round trip of all fifteen shipped stages through Save; the last edit kept over a reload; a
screenshot for the README; no errors on the console.
Exit 77 (skipped) when the site has not been built."""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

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
            raise AssertionError("the editor did not start")
        self.js("document.getElementById('zoom').value = '1';"
                "document.getElementById('zoom').dispatchEvent(new Event('change'));"
                "document.getElementById('view').scrollTo(0, 0);")

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def state(self, expression):
        return self.js(f"return window.skyframeEditor.state.{expression}")

    def tile(self, column, row):
        return self.js("const s = window.skyframeEditor.state.stage;"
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

    def loaded(self, text):
        return self.js("return JSON.stringify(window.skyframeEditor.ask('editor_loaded', arguments[0]))", text)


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
        "const e = window.skyframeEditor; return e.state.timelineText === e.stageText()"), 5),
          "the enemies' timeline was not run on the stage as edited")
    path = editor.js("return window.skyframeEditor.pathOf(0, 0, 48)")
    check(len(path) == 49 and path[0] == [264, 264] and path[24] == [312, 264] and
          path[48] == [312, 312], f"the path runs {path[:1]} {path[24:25]} {path[48:49]}")
    editor.js("window.skyframeEditor.state.camera = false; window.skyframeEditor.draw()")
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
    # For the README: the turret's balls and the platform's path at a tick of play.
    editor.js("const s = document.getElementById('tick'); s.value = 70;"
              "s.dispatchEvent(new Event('input')); window.skyframeEditor.state.enemy = 1;"
              "window.skyframeEditor.state.camera = false; window.skyframeEditor.draw();")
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


def replayed_states(sim, data, work, name, stage_text, keys):
    """The states skyframe-sim goes through replaying the keys on a data folder whose stage 1
    is the stage given."""
    folder = os.path.join(work, name)
    os.makedirs(os.path.join(folder, "stage"))
    for part in ("bmp", "sound"):
        shutil.copytree(os.path.join(data, part), os.path.join(folder, part))
    with open(os.path.join(folder, "stage", "stage01.std"), "w") as f:
        f.write(stage_text)
    script = os.path.join(work, f"{name}.keys")
    with open(script, "w") as f:
        f.write(keys)
    trace = os.path.join(work, f"{name}.jsonl")
    subprocess.run([sim, "--data", folder, "--input", script, "--trace", trace], check=True,
                   stdout=subprocess.DEVNULL)
    return [json.loads(line)["state"] for line in open(trace)]


def play(editor, sim, data, work):
    """Play shows the game's READY on the canvas for the stage as edited, Escape brings the
    editor back, and the run saved as a key script replays in skyframe-sim."""
    _, _, ready = browser_test.reference_frames(sim, data)
    editor.open("?stage=1")
    editor.driver.find_element(By.ID, "play").click()
    editor.driver.switch_to.frame(editor.driver.find_element(By.ID, "play-frame"))
    try:
        def showing_ready():
            frame = webpage.latest_frame(editor.driver) if editor.js(
                "return !!window.skyframeTest") else None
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
    with open(os.path.join(data, "stage", "stage01.std")) as f:
        states = replayed_states(sim, data, work, "run", f.read(), run)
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
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", default=os.path.join(webpage.ROOT, "build", "web", "site"))
    parser.add_argument("--screenshot", required=True, help="where the editor's screenshot goes")
    parser.add_argument("--sim", required=True, help="the skyframe-sim program")
    parser.add_argument("--data", default=os.path.join(webpage.ROOT, "data"))
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "skyframe-editor.wasm")):
        print(f"no editor in {args.site}: run scripts/build-web first", flush=True)
        return 77
    with webpage.Site(args.site) as site, tempfile.TemporaryDirectory() as work:
        downloads = os.path.join(work, "downloads")
        os.mkdir(downloads)
        driver = webpage.chromium(1400, 900)
        try:
            driver.execute_cdp_cmd("Page.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": downloads})
            editor = Editor(driver, site.address, downloads)
            for name, test in (("paint", lambda: paint_undo_redo_save(editor)),
                               ("enemy", lambda: enemy_path(editor)),
                               ("play", lambda: play(editor, args.sim, args.data, work)),
                               ("prove", lambda: prove_small_stage(editor, args.screenshot, args.sim, args.data, work)),
                               ("prove as the desktop", lambda: prove_as_the_desktop(editor, args.data)),
                               ("drop", lambda: drop_broken_file(editor)),
                               ("cancel", lambda: cancel_proof(editor)),
                               ("round trip", lambda: round_trip(editor, work))):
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
