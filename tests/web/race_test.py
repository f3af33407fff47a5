#!/usr/bin/python3
"""The ghost in the game page, in headless Chromium (the site scripts/build-web wrote), against
skyframe-sim: in the test mode the ghost is drawn on every tick where the simulator's
--ghost-trace has it, its frames with the ghost and the keys shown are the simulator's own, and
the live run is the one without a ghost but for the ghost's and the marks' pixels; there is no
ghost without a best. In play, the records panel's "Race this" plays the stage in practice with
that best as the ghost, where R takes the attempt back to its first tick of play and G and I are
kept for the next visit, and "Race the solver" races the proof, for that page alone; a link with
a ghost and the editor's Race the proof race theirs on their stage, and a link's stage shares
its best in a link. Exit 77 (skipped) when the site has not been built."""
import base64
import json
import os
import subprocess
import sys
import tempfile
import zlib

import numpy as np
from selenium.webdriver.common.by import By

import webpage
from browser_test import check, failures

FRAME_EVERY = 500  # of the simulator's frames; the page keeps every 50th
GHOST_RGB = (140, 255, 255)  # the ghost's colour, as the palette comes nearest to it
TILE = 48  # the ghost's box
# The corner where the keys' marks are drawn, with room to spare.
MARKS = (slice(0, 40), slice(0, 60))


def sim_run(sim, data, script, *options, records=None):
    """skyframe-sim's ghost trace of a run: the ghost's places, [tick, x, y, at goal], on the
    ticks it is drawn."""
    with tempfile.TemporaryDirectory() as out:
        trace = os.path.join(out, "ghost.jsonl")
        command = [sim, "--data", data, "--input", script, "--ghost-trace", trace, *options]
        if records:
            command += ["--records", records]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        places = []
        for line in open(trace, encoding="utf-8"):
            at = json.loads(line)
            if "screen_x" in at:
                places.append([at["tick"], at["screen_x"], at["screen_y"], at["at_goal"]])
        return places


def sim_frames(sim, data, script, *options):
    """skyframe-sim's frames of a run with the options, {tick: Frame}, every FRAME_EVERY ticks."""
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([sim, "--data", data, "--input", script, "--frames", out, "--frames-every",
                        str(FRAME_EVERY), *options], check=True, stdout=subprocess.DEVNULL)
        return {int(name[len("frame-"):-len(".png")]): webpage.read_png(os.path.join(out, name))
                for name in sorted(os.listdir(out))}


def ghostly(frame):
    """The pixels of the frame in the ghost's colour: the palette's nearest to GHOST_RGB."""
    distance = ((frame.palette.astype(np.int32) - np.array(GHOST_RGB)) ** 2).sum(axis=1)
    return np.all(frame.rgb() == frame.palette[int(np.argmin(distance))], axis=2)


def ghost_in_test_mode(driver, address, sim, data):
    """The test mode's run of the whole game with each ghost mode, against the simulator's."""
    script = os.path.join(data, "replays", "full-game.keys")
    plain = sim_frames(sim, data, script)
    for mode, drawn in (("solver", True), ("best", False)):
        expected = sim_run(sim, data, script, "--ghost", mode)
        check(bool(expected) == drawn, f"{mode}: the simulator drew the ghost on "
              f"{len(expected)} ticks")
        # The tab's session storage keeps a test run's records: none of an earlier run's bests.
        driver.get(address + "index.html")
        driver.execute_script("sessionStorage.clear()")
        run = webpage.run_test_mode(driver, address, f"full-game.keys&ghost={mode}&keys=on", 240)
        if not check(run["state"] == "done", f"{mode}: the page's run failed: {run['error']}"):
            continue
        places = driver.execute_script("return Skyframe.test.ghostTicks || []")
        check(places == expected, f"{mode}: the page drew the ghost on {len(places)} ticks "
              f"({places[:2]}...), the simulator on {len(expected)} ({expected[:2]}...)")
        raced = sim_frames(sim, data, script, "--ghost", mode, "--show-keys")
        shown = 0
        for index, (tick, _) in enumerate(run["frames"]):
            if tick not in raced:
                continue
            frame = webpage.page_frame(driver, index)
            differing = webpage.differing_pixels(frame, raced[tick])
            check(differing == 0, f"{mode}: tick {tick}: {differing} pixels differ from the "
                  "simulator's frame with the same ghost and keys")
            # The live run is the run without a ghost: only the ghost and the marks differ.
            other = np.any(frame.rgb() != plain[tick].rgb(), axis=2)
            other[MARKS] = False
            check(not np.any(other & ~ghostly(frame)), f"{mode}: tick {tick}: the live run's picture "
                  "differs from the one without a ghost")
            shown += int(np.any(other))
        check((shown > 0) == drawn, f"{mode}: the ghost showed on {shown} compared frames")
        print(f"{mode}: {run['ticks']} ticks, the ghost on {len(places)} of them", flush=True)


def click_in_panel(driver, text):
    """Clicks the records panel's button of that text once there is one (the panel is drawn
    again whenever the records change); false when none came."""
    return webpage.wait_for(lambda: driver.execute_script(
        "const b = [...document.querySelectorAll('#records button')].find("
        "b => b.textContent === arguments[0]); if (b) b.click(); return !!b", text), 10)


def wait_for_ghost(driver, what, at_least=10):
    """Skyframe.test.ghostNow and the latest frame, read together, once the ghost has raced
    `at_least` ticks of play."""
    seen = webpage.wait_for(lambda: driver.execute_script(
        "const g = Skyframe.test.ghostNow;"
        "return g && g.index >= arguments[0] && [g, Skyframe.test.latest()]", at_least), 30)
    if not check(seen, f"{what}: no ghost was drawn in play"):
        return None, None
    return seen[0], webpage.decode_frame(seen[1])


def check_place(what, ghost, frame, expected):
    """The ghost where the simulator has it on the same tick of play, and drawn there."""
    if ghost is None:
        return
    index = ghost["index"]
    want = expected[min(index, len(expected) - 1)][1:3] if expected else None
    check([ghost["x"], ghost["y"]] == want, f"{what}: tick {index} of play: the ghost at "
          f"{ghost['x']},{ghost['y']}, the simulator's at {want}")
    box = ghostly(frame)[max(0, ghost["y"]):ghost["y"] + TILE, max(0, ghost["x"]):ghost["x"] + TILE]
    check(np.count_nonzero(box) > 100,
          f"{what}: the ghost's colour is not in its box at {ghost['x']},{ghost['y']}")
    print(f"{what}: the ghost at {ghost['x']},{ghost['y']} on tick {index} of play", flush=True)


def idle_places(sim, data, folder, *options, records=None):
    """The ghost's places while the player waits on stage 1 (a practice start, no key after)."""
    idle = os.path.join(folder, "idle.keys")
    with open(idle, "w", encoding="utf-8") as f:
        f.write("3 S\n2000 -\n")
    return sim_run(sim, data, idle, "--start-stage", "1", *options, records=records)


def race_this(driver, address, sim, data, folder):
    """A best kept by a test run, put among a player's records: Race this, then R, G and I."""
    proof = os.path.join(data, "replays", "stage01.keys")
    driver.get(address + "index.html")
    driver.execute_script("sessionStorage.clear()")
    run = webpage.run_test_mode(driver, address, "stage01.keys", 240, frames=False)
    check(run["state"] == "done", f"race this: the best's run failed: {run['error']}")
    driver.execute_script("""
        localStorage.clear();
        for (const key of Object.keys(sessionStorage))
          if (key.startsWith('skyframe.')) localStorage.setItem(key, sessionStorage.getItem(key));""")
    records = os.path.join(folder, "records")
    subprocess.run([sim, "--data", data, "--start-stage", "1", "--until", "stage_clear", "--input",
                    proof, "--records", records], check=True, stdout=subprocess.DEVNULL)
    expected = idle_places(sim, data, folder, "--ghost", "best", records=records)
    driver.get(address + "index.html")
    buttons = webpage.wait_for(lambda: driver.find_elements(
        By.XPATH, "//aside[@id='records']//button[text()='Race this']"), 10)
    if not check(buttons and len(buttons) == 1, f"race this: the panel offers {buttons}"):
        return
    # The solver is raced on each stage reached: practice plays no other.
    reached = driver.execute_script(
        "return [...document.querySelectorAll('#records .table > div')].filter("
        "r => /^stage \\d+  (?!not reached)/.test(r.textContent)).length")
    solver = driver.find_elements(By.XPATH, "//aside[@id='records']//button[text()='Race the solver']")
    check(len(solver) == reached >= 1, f"race this: {len(solver)} stages offer Race the solver, "
          f"{reached} were reached")
    click_in_panel(driver, "Race this")
    webpage.wait_for(lambda: "race=1" in driver.current_url, 10)
    ghost, frame = wait_for_ghost(driver, "race this", 30)
    check_place("race this", ghost, frame, expected)
    if ghost is None:
        return
    body = driver.find_element(By.TAG_NAME, "body")
    body.send_keys("r")
    again = webpage.wait_for(lambda: driver.execute_script(
        "const g = Skyframe.test.ghostNow; return g && g.index < arguments[0] && g", ghost["index"]),
        10)
    check(again, f"race this: R left the ghost at tick {ghost['index']} of play and on")
    body.send_keys("i")
    body.send_keys("g")
    def kept():
        return driver.execute_script(
            "return [localStorage.getItem(Skyframe.names.GHOST_KEY),"
            " localStorage.getItem(Skyframe.names.SHOW_KEYS_KEY), document.getElementById('ghost').value]")
    kept = webpage.wait_for(lambda: kept() == ["off", "on", "off"] and kept(), 5) or kept()
    check(kept == ["off", "on", "off"], f"race this: G and I kept {kept}")

    # Race the solver: the proof's ghost on this page alone; the player's choice stays off.
    driver.get(address + "index.html")
    click_in_panel(driver, "Race the solver")
    webpage.wait_for(lambda: "race=1" in driver.current_url, 10)
    ghost, frame = wait_for_ghost(driver, "race the solver", 30)
    check_place("race the solver", ghost, frame,
                idle_places(sim, data, folder, "--ghost", "solver"))
    kept = driver.execute_script("return [localStorage.getItem(Skyframe.names.GHOST_KEY),"
                                 " document.getElementById('ghost').value]")
    check(kept == ["off", "solver"], f"race the solver: the ghost's choice is {kept}")


def raced_elsewhere(driver, address, sim, data, folder):
    """Stage 1's proof raced as the ghost where the page plays a stage it was handed: a link with
    the proof as its ghost, and the editor's Play of the stage with its proof (Race the proof)."""
    stage = open(os.path.join(data, "stage", "stage01.std"), encoding="utf-8").read()
    keys = open(os.path.join(data, "replays", "stage01.keys"), encoding="utf-8").read()
    link = f"index.html#stage={webpage.code_of(stage)}&ghost={webpage.code_of(keys)}"
    check(len(address + link) < 8000, f"link: {len(address + link)} characters")
    expected = idle_places(sim, data, folder, "--ghost", "solver")
    editor = """
        localStorage.setItem(Skyframe.names.EDITOR_STAGE_KEY,
                             JSON.stringify({name: 'stage01.std', text: arguments[0], shipped: 1}));
        return Skyframe.ghost.raceAddress('editor', arguments[1])"""
    for what, address_of in (("link", lambda: address + link),
                             ("editor", lambda: driver.execute_script(editor, stage, keys))):
        driver.get(address + "index.html")
        driver.execute_script("localStorage.clear(); sessionStorage.clear()")
        driver.get(address_of())
        ghost, frame = wait_for_ghost(driver, what)
        check_place(what, ghost, frame, expected)
        check(not webpage.console_errors(driver), f"{what}: errors on the console: "
              f"{webpage.console_errors(driver)}")
    shared_ghost(driver, address, link.split("&")[0], keys)


def shared_ghost(driver, address, link, keys):
    """A best on a link's stage: its panel's Share with this ghost makes a link that carries it,
    and Race this races it on the link's stage."""
    driver.get(address + "index.html")
    driver.execute_script("localStorage.clear(); sessionStorage.clear()")
    driver.get(address + link)
    hash = webpage.wait_for(lambda: driver.execute_script("return Skyframe.records.hash"), 10)
    driver.execute_script(
        "localStorage.setItem(Skyframe.names.RECORDS_KEY, `[stages ${arguments[0]}]\\nstage01 = 133 "
        "2027-01-05 0\\n`);"
        "localStorage.setItem(Skyframe.names.REPLAY_KEY_PREFIX + arguments[0] + '.stage01', arguments[1])",
        hash, keys)
    driver.refresh()
    if not check(click_in_panel(driver, "Share with this ghost"),
                 "shared ghost: the link's stage offers no Share with this ghost"):
        return
    made = webpage.wait_for(lambda: driver.execute_script("return Skyframe.page.shareLink"), 10)
    ghost_code = made and made.partition("&ghost=")[2]
    check(ghost_code and made.startswith(address + link + "&ghost=") and
          zlib.decompress(base64.urlsafe_b64decode(ghost_code + "=" * (-len(ghost_code) % 4)))
          .decode() == keys, f"shared ghost: the link made is {made}")
    click_in_panel(driver, "Race this")
    webpage.wait_for(lambda: "race=link" in driver.current_url, 10)
    ghost, _ = wait_for_ghost(driver, "shared ghost")
    check(ghost is not None and driver.execute_script("return Skyframe.ghost.given") == keys,
          "shared ghost: Race this on the link's stage raced another run")
    print(f"shared ghost: a link of {len(made or '')} characters", flush=True)


def main():
    args = webpage.test_arguments(__doc__, "skyframe.wasm")
    if args is None:
        return 77
    with webpage.Site(args.site) as site, tempfile.TemporaryDirectory() as folder:
        driver = webpage.chromium()
        try:
            ghost_in_test_mode(driver, site.address, args.sim, args.data)
            race_this(driver, site.address, args.sim, args.data, folder)
            raced_elsewhere(driver, site.address, args.sim, args.data, folder)
        finally:
            driver.quit()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
