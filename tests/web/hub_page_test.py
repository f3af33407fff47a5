#!/usr/bin/python3
"""The page's side of the hub, in headless Chromium against skyframe-hub --site on SQLite: a
stage played in the page (its test mode, stage 1's proof) is sent as the page's new best and
its time is on the Boards panel, a hostile name among it shown as text, and Race this races its
replay as the ghost; a stage proven by the editor's Prove is published, followed to its refusal
or to proven and listed among the Hub stages, and played from there (the game's reader loads
it, and its attempt asks the hub for a session); a best under a name another key holds waits
for another name; a best made while no hub answers waits in the page's storage and goes once
the hub named in the settings is up.
Exit 77 (skipped) when the site has not been built."""
import os
import re
import socket
import sys

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import webpage

sys.path.insert(0, os.path.join(webpage.ROOT, "tests", "hub"))
from hubtest import Hub, HubTest, replay  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
HUB_STAGES = os.path.join(webpage.ROOT, "tests", "hub", "stages")
# What a page waits for at most on a quiet machine (webpage.wait_for allows more): a run sent,
# a stage proven by the hub.
WAIT = 60
HOSTILE = "<b>bold</b><i>x</i>"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def js(driver, script, *args):
    return driver.execute_script(script, *args)


def answer_for(driver, stage):
    return js(driver, "return Skyframe.hub.answers.find(a => a.stage === arguments[0]) || null",
              stage)


def open_panel(driver):
    if js(driver, "return document.getElementById('hub').hidden"):
        driver.find_element(By.ID, "hub-button").click()


def board_rows(driver):
    return js(driver, "return [...document.querySelectorAll('#hub-board tr')]"
                      ".map(r => [...r.children].map(c => c.textContent))")


def played_stage_on_board(t, hub, driver, screenshot):
    run = webpage.run_test_mode(driver, hub.address, "stage01.keys", timeout=WAIT)
    t.c.check("the page plays stage 1's proof", run["state"] == "done", run["error"])
    sent = webpage.wait_for(lambda: answer_for(driver, "shipped:01"), WAIT, step=0.2)
    t.c.check("the new best is sent to the hub", sent and sent["status"] == 200, sent)
    if not sent or sent["status"] != 200:
        return
    name = js(driver, "return Skyframe.hub.name()")
    board = hub.get("/api/boards/shipped:01").json()["runs"]
    header = replay("stage01.keys")
    ticks = int(re.search(r"event-tick (\d+)", header).group(1)) - \
        int(re.search(r"play-start (\d+)", header).group(1))
    t.c.check("the hub measured the proof's ticks and keeps the run under the page's name",
              [(r["player"], r["ticks"]) for r in board] == [(name, ticks)], (board, ticks))
    # Another player whose name is markup: the panel shows it as text.
    other = hub.post("/api/runs", {"stage": "shipped:01", "keys": replay("stage01.keys"),
                                   "player": HOSTILE, "key": "7" * 32})
    t.c.check("a second player's run", other.status == 200, other)
    open_panel(driver)
    rows = webpage.wait_for(lambda: (lambda r: r if len(r) == 2 else None)(board_rows(driver)),
                            30, step=0.2)
    t.c.check("the board shows both runs, the page's first with the hub's time",
              rows and rows[0][1:3] == [name, sent["data"]["time"]] and rows[1][1] == HOSTILE,
              rows)
    t.c.check("the hostile name is no markup",
              js(driver, "return document.querySelectorAll('#hub b, #hub i').length") == 0)
    rank = driver.find_element(By.ID, "hub-rank").text
    t.c.check("the panel says the player's rank", f"#1 in {sent['data']['time']} s" in rank, rank)
    webpage.after_frames(driver)
    driver.save_screenshot(screenshot)
    # Race this: the page's run, as the hub keeps its replay, raced as the ghost on stage 1.
    replay_text = hub.get(f"/api/runs/{sent['data']['id']}/replay").body.decode()
    js(driver, "document.querySelector('#hub-board tr button').click()")
    webpage.wait_for(lambda: "race=1" in driver.current_url, 30)
    raced = js(driver, "return JSON.parse(sessionStorage.getItem(Skyframe.names.RACE_KEY))")
    t.c.check("Race this races the hub's replay of the run on its stage",
              raced and raced["keys"] == replay_text and raced["ref"] == "1", raced)
    ghost = webpage.wait_for(lambda: js(
        driver, "const g = Skyframe.test.ghostNow; return g && g.index >= 10 && g"), 60, step=0.2)
    t.c.check("and the ghost runs in play", ghost, ghost)


def published(t, driver, path, wanted):
    """Opens the stage file in the editor, proves it there and publishes it; the last status
    Publish showed, once the hub has proven or refused it."""
    js(driver, "document.getElementById('file-input').hidden = false")
    driver.find_element(By.ID, "file-input").send_keys(path)
    name = os.path.basename(path)
    webpage.wait_for(lambda: js(driver, "return Skyframe.editor.state.name") == name, 10)
    driver.find_element(By.ID, "prove").click()
    proof = webpage.wait_for(lambda: (lambda s: s if s.startswith(("Cleared", "No proof")) else None)(
        driver.find_element(By.ID, "proof-status").text), 60, step=0.2)
    t.c.check(f"the editor proves {name}", proof and proof.startswith("Cleared"), proof)
    publish = driver.find_element(By.ID, "publish")
    webpage.wait_for(lambda: publish.is_enabled(), 10)
    publish.click()
    status = driver.find_element(By.ID, "publish-status")
    seen = []

    def settled():
        text = status.text
        if not seen or seen[-1] != text:
            seen.append(text)
        return any(word in text for word in ("is proven", "refused", "did not"))

    webpage.wait_for(settled, WAIT, step=0.05)
    print(f"publish {name}: {seen}", flush=True)
    t.c.check(f"Publish follows {name} on the hub to {wanted}",
              wanted in seen[-1] and all(s.startswith("Sending") or "on the hub: " in s
                                         for s in seen[:-1]), seen)
    return seen[-1]


def publish_and_play(t, hub, driver):
    driver.get(hub.address + "editor.html")
    webpage.wait_for(lambda: js(driver, "return document.body.dataset.ready === '1'"), 30)
    t.c.check("Publish is there where a hub answers",
              webpage.wait_for(lambda: driver.find_element(By.ID, "publish").is_displayed(), 10))
    js(driver, "document.getElementById('file-input').hidden = false")
    driver.find_element(By.ID, "file-input").send_keys(os.path.join(HERE, "editor_small.std"))
    webpage.wait_for(lambda: js(driver, "return Skyframe.editor.state.name") == "editor_small.std",
                     10)
    driver.find_element(By.ID, "publish").click()
    status = driver.find_element(By.ID, "publish-status").text
    t.c.check("Publish asks for the editor's own Prove first", status.startswith("Prove"), status)
    # The editor's solver clears this one, but its human-paced player misses the hub's bar.
    last = published(t, driver, os.path.join(HERE, "editor_small.std"), "refused")
    t.c.check("a refusal says the solver's reason", "misses the bar" in last, last)
    published(t, driver, os.path.join(HUB_STAGES, "quick_goal.std"), "is proven")

    driver.get(hub.address + "index.html")
    open_panel(driver)
    find = ("return [...document.querySelectorAll('#hub-stages li')].find(li => "
            "li.querySelector('.name') && li.querySelector('.name').textContent === 'quick_goal')")
    listed = webpage.wait_for(lambda: js(driver, find + " ? true : false"), 30, step=0.2)
    t.c.check("the proven stage is listed among the hub stages, the refused one not",
              listed and not js(driver, find.replace("quick_goal", "editor_small") + " ? 1 : 0"))
    if not listed:
        return
    stage_id = hub.get("/api/stages?sort=new").json()["stages"][0]["id"]
    gold = hub.get(f"/api/stages/{stage_id}").json()["medals"]["gold"]
    facts = js(driver, find + ".querySelector('.facts').textContent")
    t.c.check("the list shows the stage's gold time as the hub worked it out",
              f"gold {gold / 20:.2f} s" in facts, (facts, gold))
    js(driver, find.replace("return ", "") + ".querySelector('button').click()")
    webpage.wait_for(lambda: "pack" in driver.current_url and
                     js(driver, "return Module.calledRun === true"), 60, step=0.2)
    # The title's Space, then the stage's intro: the game's own reader has it.
    loaded = webpage.wait_for(lambda: ActionChains(driver).send_keys(Keys.SPACE).perform() or
                              js(driver, "return Module.loadedStage || null"), 60, step=0.5)
    t.c.check("the hub stage plays in the page, as the game read it",
              loaded and (loaded["width"], loaded["height"]) == (14, 10), loaded)
    t.c.check("the tab plays that hub stage", js(
        driver, "return JSON.parse(sessionStorage.getItem(Skyframe.names.HUB_STAGE_KEY)).id") ==
        stage_id)
    # Its attempt asked for a session. (Whether the run is then kept as a best depends on
    # the browser's ticks coming evenly, which a loaded machine does not promise: the best's
    # way to the hub is the test mode's above.)
    sessions = webpage.wait_for(lambda: t.db.query(
        f"SELECT count(*) FROM sessions WHERE stage = '{stage_id}'")[0][0] != "0", 30, step=0.2)
    t.c.check("the attempt at the hub stage asked the hub for a session", sessions)


def name_taken_then_changed(t, hub, driver):
    """A best under a name another key holds waits for another name, then goes under it."""
    js(driver, "sessionStorage.clear(); localStorage.setItem(Skyframe.names.SETTINGS_KEY, "
               "JSON.stringify({name: arguments[0]}))", HOSTILE)
    run = webpage.run_test_mode(driver, hub.address, "stage01.keys", timeout=WAIT)
    t.c.check("the page plays stage 1's proof under a taken name", run["state"] == "done",
              run["error"])
    status = lambda: js(driver, "return document.getElementById('hub-status').textContent")
    waiting = webpage.wait_for(lambda: "wait for another name" in status(), 60, step=0.2)
    t.c.check("the run waits for another name", waiting and "is taken" in status() and
              js(driver, "return Skyframe.hub.queued().length") == 1, status())
    open_panel(driver)
    driver.find_element(By.XPATH, "//aside[@id='hub']//button[text()='Name…']").click()
    prompt = driver.switch_to.alert
    prompt.send_keys("second name")
    prompt.accept()
    names = webpage.wait_for(lambda: (lambda n: n if "second name" in n else None)(
        [r["player"] for r in hub.get("/api/boards/shipped:01").json()["runs"]]), 30, step=0.2)
    t.c.check("under the new name it goes to the board", names, names)


def offline_then_sent(t, hub, driver, scratch):
    port = free_port()
    # The address names a hub that is not up yet; the settings keep it.
    named = f"http://127.0.0.1:{port}"
    driver.get(f"{hub.address}index.html?hub={named}")
    kept = js(driver, "return JSON.parse(localStorage.getItem(Skyframe.names.SETTINGS_KEY)).hub")
    t.c.check("index.html?hub=URL keeps the hub in the settings", kept == named, kept)
    # The test mode's records and key are the tab's: stage 1's proof is a new best again.
    js(driver, "sessionStorage.clear()")
    run = webpage.run_test_mode(driver, hub.address, "stage01.keys", timeout=WAIT)
    t.c.check("the page plays stage 1's proof again", run["state"] == "done", run["error"])
    waiting = webpage.wait_for(lambda: "wait for the hub" in js(
        driver, "return document.getElementById('hub-status').textContent"), 60, step=0.2)
    queue = js(driver, "return Skyframe.hub.queued().map(r => r.stage)")
    t.c.check("with no hub answering, the best waits in the page's storage",
              waiting and queue == ["shipped:01"], queue)
    later = Hub(t.args.hub, scratch, f"sqlite:{scratch.path('later.db')}", "--workers", "1",
                "--allow-origin", hub.address.rstrip("/"))
    later.command[later.command.index("--listen") + 1] = f"127.0.0.1:{port}"
    t.hubs.append(later)
    later.start()
    arrived = webpage.wait_for(
        lambda: later.get("/api/boards/shipped:01").json()["runs"], WAIT, step=0.5)
    t.c.check("once the hub is up, the waiting run goes to it",
              arrived and arrived[0]["player"] == js(driver, "return Skyframe.hub.name()"),
              arrived)
    t.c.check("and leaves the queue", webpage.wait_for(
        lambda: js(driver, "return Skyframe.hub.queued().length") == 0, 30, step=0.2))


def main():
    args = webpage.test_arguments(__doc__, "skyframe.wasm", extra=[
        ("--hub", "the skyframe-hub program"),
        ("--screenshot", "where the screenshot of the boards goes")])
    if args is None:
        return 77
    args.db = "sqlite"
    with HubTest(args) as t:
        t.database()
        hub = t.hub("--workers", "2", "--site", args.site)
        hub.address = f"http://127.0.0.1:{hub.port}/"
        driver = webpage.chromium(width=1000, height=720)
        try:
            played_stage_on_board(t, hub, driver, args.screenshot)
            publish_and_play(t, hub, driver)
            name_taken_then_changed(t, hub, driver)
            offline_then_sent(t, hub, driver, t.scratch)
        finally:
            driver.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
