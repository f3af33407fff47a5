#!/usr/bin/python3
"""The site around the game in headless Chromium: after one visit the game, the editor and the
manifest's icons come with the server gone; a new build's service worker replaces the old cache
whole, once no page of the old one is open; the upload zip of scripts/package-web, unzipped
into an empty folder and served, plays to READY; a link the editor's Share makes of each
shipped stage loads in the game page exactly as the shipped file does, comes to READY with the
sound left to the player's first key, and its "Open in the editor" opens it there; a stage too
large for a link says so; a link cut short, changed or holding what the game's stage reader
refuses shows its plate; a pack opened from a zip or from .std files plays its own first stage,
and the editor's Save pack writes a zip an unzip program reads. Exit 77 (skipped) when the site
has not been built."""
import base64
import io
import os
import random
import shutil
import subprocess
import sys
import tempfile
import zipfile
import zlib

from selenium.common.exceptions import NoAlertPresentException, UnexpectedAlertPresentException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import webpage
from browser_test import READY_BOX, check, failures, reference_frames


def shows(driver, reference, where=None):
    frame = webpage.latest_frame(driver)
    if frame is None or webpage.share_alike(frame, reference) < 0.9:
        return False
    return where is None or webpage.share_alike(frame, reference, where) >= 0.9


def worker_state(driver, look_for_update=False):
    """The site's caches and whether a new worker waits, once the page's worker is active;
    first, when asked, after looking for a new worker on the server."""
    return driver.execute_async_script("""
        const [look, done] = arguments;
        navigator.serviceWorker.ready.then(async (registration) => {
            if (look) await registration.update().catch(() => {});
            done({
                caches: await caches.keys(),
                waiting: !!(registration.waiting || registration.installing),
                controlled: !!navigator.serviceWorker.controller,
            });
        }, (e) => done({error: String(e)}));""", look_for_update)


def cached_text(driver, cache, name):
    return driver.execute_async_script("""
        const [cache, name, done] = arguments;
        caches.open(cache).then((c) => c.match(name)).then((r) => r ? r.text() : null).then(done);""",
        cache, name)


def offline_and_update(driver, site_dir, title):
    with tempfile.TemporaryDirectory() as tmp:
        site_copy = os.path.join(tmp, "site")
        shutil.copytree(site_dir, site_copy)
        with webpage.Site(site_copy) as site:
            address = site.address
            port = int(address.rstrip("/").rsplit(":", 1)[1])
            driver.get(address + "index.html")
            check(webpage.wait_for(lambda: shows(driver, title), 10), "online: the title did not come")
            state = webpage.wait_for(lambda: (lambda s: s if s.get("caches") else None)(worker_state(driver)), 20)
            if not check(state and len(state["caches"]) == 1, f"no cache of the site after one visit: {state}"):
                return
            first_cache = state["caches"][0]
        # The server is gone.
        driver.get("about:blank")
        driver.get(address + "index.html")
        check(webpage.wait_for(lambda: shows(driver, title), 10), "offline: the title did not come")
        ActionChains(driver).send_keys(Keys.SPACE).perform()
        check(webpage.wait_for(lambda: driver.execute_script(
            "return Skyframe.test.latest() !== null && !!Module.calledRun"), 5), "offline: the game stopped")
        driver.get(address + "editor.html?stage=4")
        check(webpage.wait_for(lambda: driver.execute_script(
            "return document.body.dataset.ready === '1' && Skyframe.editor.state.stage.width"), 10) == 36,
            "offline: the editor did not open stage 4")
        manifest = driver.execute_async_script("""
            const done = arguments[0];
            fetch("manifest.webmanifest").then((r) => r.json()).then(async (m) => {
                const sizes = [];
                for (const icon of m.icons) {
                    const image = new Image();
                    image.src = icon.src;
                    await image.decode().catch(() => {});
                    sizes.push(`${icon.sizes}:${image.naturalWidth}x${image.naturalHeight}`);
                }
                done({display: m.display, orientation: m.orientation, start: m.start_url, sizes});
            }, (e) => done({error: String(e)}));""")
        check(manifest == {"display": "fullscreen", "orientation": "landscape", "start": "index.html",
                           "sizes": ["192x192:192x192", "512x512:512x512"]},
              f"offline: the manifest and its icons: {manifest}")
        print(f"offline: the title, the editor and the manifest's icons came with the server stopped "
              f"({first_cache})", flush=True)

        # A new build: one file changed, its worker written again.
        index = os.path.join(site_copy, "index.html")
        with open(index) as f:
            page = f.read()
        with open(index, "w") as f:
            f.write(page.replace("<title>skyframe</title>", "<title>skyframe, the next build</title>"))
        subprocess.run([sys.executable, os.path.join(webpage.ROOT, "scripts", "lib", "site.py"),
                        "service-worker", site_copy], check=True)
        with webpage.Site(site_copy, port=port):
            driver.get(address + "index.html")
            # The page open is still the old version's, whole, while the new one waits. The
            # browser looks for a new worker when a page of the site opens, but now and then not
            # at once: the test asks for the look, as the browser makes it in time.
            state = webpage.wait_for(lambda: (lambda s: s if s.get("waiting") or len(s.get("caches", [])) > 1 else None)(
                worker_state(driver, look_for_update=True)), 20)
            check(state is not None, "the new build's worker was not found")
            check("the next build" not in driver.title, "the old worker's page got a new file")
            # Once no page of the old version is open, the new one takes over with its own cache.
            def updated():
                driver.get("about:blank")
                driver.get(address + "index.html")
                s = worker_state(driver)
                return s if s.get("caches") and first_cache not in s["caches"] else None
            state = webpage.wait_for(updated, 30, step=0.2)
            if check(state and len(state["caches"]) == 1, f"the old cache was not replaced: {state}"):
                new_cache = state["caches"][0]
                check("the next build" in (cached_text(driver, new_cache, "index.html") or ""),
                      "the new cache does not hold the new index.html")
                check("the next build" in driver.title, "the page is not the new build's")
                print(f"update: {first_cache} replaced by {new_cache}", flush=True)
            check(webpage.wait_for(lambda: shows(driver, title), 10), "after the update: the title did not come")


def two_copies(driver, site_dir, title):
    """Two copies of the site in two folders of one host: each keeps its own cache, and the
    first still plays offline once the second has been visited."""
    with tempfile.TemporaryDirectory() as tmp:
        for name in ("one", "two"):
            shutil.copytree(site_dir, os.path.join(tmp, name))
        with open(os.path.join(tmp, "index.html"), "w") as f:
            f.write("<!doctype html><title>two copies</title>\n")
        with webpage.Site(tmp) as site:
            address = site.address
            for count, name in ((1, "one"), (2, "two")):
                driver.get(f"{address}{name}/index.html")
                state = webpage.wait_for(lambda: (lambda s: s if len(s.get("caches", [])) >= count and
                                                  not s.get("waiting") else None)(worker_state(driver)), 20)
            check(state and len(state["caches"]) == 2, f"two copies of the site keep the caches {state}")
        driver.get("about:blank")
        driver.get(f"{address}one/index.html")
        check(webpage.wait_for(lambda: shows(driver, title), 10),
              "offline: the first copy did not play once the second was visited")
    print(f"two copies: {state and state['caches']}", flush=True)


def upload_zip(driver, references):
    title, _, ready = references
    with tempfile.TemporaryDirectory() as tmp:
        # A relative --out is from the current folder, not from the source tree.
        archive = os.path.join(tmp, "upload.zip")
        subprocess.run([os.path.join(webpage.ROOT, "scripts", "package-web"), "--no-build", "--out", "upload.zip"],
                       check=True, stdout=subprocess.DEVNULL, cwd=tmp)
        check(not os.path.exists(os.path.join(webpage.ROOT, "upload.zip")), "a relative --out landed in the source tree")
        names = zipfile.ZipFile(archive).namelist()
        size = os.path.getsize(archive)
        check("index.html" in names and len(names) < 1000 and size <= 1500 * 1000,
              f"the zip: {len(names)} files, {size} bytes, index.html at its root: {'index.html' in names}")
        check(all(not n.startswith("/") and ".." not in n.split("/") for n in names), "a path leaves the zip")
        empty = os.path.join(tmp, "empty")
        os.mkdir(empty)
        zipfile.ZipFile(archive).extractall(empty)
        with webpage.Site(empty) as site:
            driver.get(site.address + "index.html")
            check(webpage.wait_for(lambda: shows(driver, title), 10), "zip: the title did not come")
            ActionChains(driver).send_keys(Keys.SPACE).perform()
            check(webpage.wait_for(lambda: shows(driver, ready, READY_BOX), 15, step=0.02),
                  "zip: READY did not come")
            check(not webpage.console_errors(driver), f"zip: errors on the console: {webpage.console_errors(driver)}")
        print(f"zip: {len(names)} files, {size} bytes, played to READY from an empty folder", flush=True)


def loaded_stage(driver, link):
    driver.get("about:blank")
    driver.get(link)
    return webpage.wait_for(lambda: driver.execute_script("return Module.loadedStage || null"), 10)


def plate_text(driver):
    return driver.execute_script(
        "const p = document.getElementById('message'); return !p.hidden && p.innerText")


def shared_links(driver, address, data, ready):
    for stage in range(1, 16):
        driver.get(f"{address}editor.html?stage={stage}")
        webpage.wait_for(lambda: driver.execute_script("return document.body.dataset.ready"), 10)
        driver.find_element("id", "share").click()
        link = webpage.wait_for(lambda: driver.execute_script("return Skyframe.editor.state.shareLink"), 5)
        if not check(link and link.startswith(address + "index.html#stage="), f"stage {stage}: Share gave {link}"):
            continue
        with open(os.path.join(data, "stage", f"stage{stage:02d}.std")) as f:
            shipped = loaded_stage(driver, f"{address}index.html#stage={webpage.code_of(f.read())}")
        shared = loaded_stage(driver, link)
        check(shared is not None and shared == shipped,
              f"stage {stage}: the link's stage loads otherwise than the shipped file")
        if stage == 1:
            check(webpage.wait_for(lambda: shows(driver, ready, READY_BOX), 15, step=0.02),
                  "the link's stage did not come to READY")
            # The page left the title by itself: the sound starts with the player's first key.
            check(not driver.execute_script("return !!Module.skyframeAudio"),
                  "the sound started without a key of the player's")
            ActionChains(driver).send_keys(Keys.ARROW_UP).perform()
            check(webpage.wait_for(lambda: driver.execute_script("return !!Module.skyframeAudio"), 5),
                  "the player's first key did not start the sound")
            driver.find_element("id", "open-in-editor").click()
            check(webpage.wait_for(lambda: driver.execute_script(
                "return document.body.dataset.ready === '1' && Skyframe.editor.stageText()"), 10) ==
                driver.execute_script("return Skyframe.editor.stageText()") and
                driver.execute_script("return Skyframe.editor.state.stage.width") == 14,
                "Open in the editor did not open the link's stage")
    print("links: all fifteen shipped stages load from the editor's links as from their files", flush=True)
    # A link pasted into the address bar of a page open on the plain game changes only the
    # fragment: the page plays the link's stage.
    with open(os.path.join(data, "stage", "stage02.std")) as f:
        code = webpage.code_of(f.read())
    expected = loaded_stage(driver, f"{address}index.html#stage={code}")
    driver.get("about:blank")
    driver.get(address + "index.html")
    webpage.wait_for(lambda: driver.execute_script("return Skyframe.test.latest() !== null"), 10)
    driver.execute_script("location.hash = arguments[0]", "stage=" + code)
    # Read while the page loads again: the new page's Module may not be there yet.
    pasted = webpage.wait_for(lambda: driver.execute_script(
        "return window.Module && Module.loadedStage || null"), 10)
    check(pasted is not None and pasted == expected, "a link pasted into an open page did not play its stage")
    too_large_for_a_link(driver, address)

    good = webpage.code_of(open(os.path.join(data, "stage", "stage05.std")).read())
    damaged = {
        "cut short": good[:len(good) // 2],
        "one character changed": good[:40] + ("A" if good[40] != "A" else "B") + good[41:],
        "not base64url": good[:20] + "%%" + good[20:],
        "empty": "",
        "refused by the game's reader": webpage.code_of("stat 60,1001,1000\ncsdt\n"),
        # Inflated with a cap: 5 MB of spaces (a few kilobytes of link) stop at the 4 MB of a stage.
        "larger than a stage": webpage.code_of(" " * (5 << 20)),
    }
    for what, code in damaged.items():
        driver.get("about:blank")
        driver.get(f"{address}index.html#stage={code}")
        text = webpage.wait_for(lambda: plate_text(driver), 10)
        check(text and "The stage in this link could not be read." in text, f"a link {what}: the plate said {text!r}")
        if what == "larger than a stage":
            check(text and "larger than the 4194304 bytes (4 MB) a stage may be" in text,
                  f"a link {what}: the plate said {text!r}")
        check(not driver.execute_script("return !!document.getElementById('open-in-editor')"),
              f"a link {what}: Open in the editor is offered for a stage that could not be read")
    # OK on the plate: the game's own title.
    driver.find_element("css selector", "#message button").click()
    check(webpage.wait_for(lambda: driver.execute_script("return Skyframe.test.latest() !== null"), 10),
          "after a damaged link's plate the game did not start")
    print(f"links: {', '.join(damaged)}: each shows its plate", flush=True)


def too_large_for_a_link(driver, address):
    """A stage of 200 x 200 tiles of no pattern makes a link over the limit: Share says so and
    offers the file."""
    rng = random.Random(28)
    rows = [",".join("1" if x in (0, 199) or y in (0, 199) else str(rng.randrange(3)) for x in range(200)) + ","
            for y in range(200)]
    rows[1] = "1,3,4," + rows[1][6:]
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "large.std")
        with open(path, "w") as f:
            f.write("stat 300,200,200\ncsdt\n" + "\n".join(rows) + "\nenec 0,\nexit\n")
        driver.get(address + "editor.html")
        webpage.wait_for(lambda: driver.execute_script("return document.body.dataset.ready"), 10)
        driver.find_element("id", "file-input").send_keys(path)
        webpage.wait_for(lambda: driver.execute_script("return Skyframe.editor.state.stage.width === 200"), 10)
        driver.find_element("id", "share").click()
        text = webpage.wait_for(lambda: driver.find_element("id", "share-text").text, 5)
        check(text and "more than the 8,000 a link may hold" in text and
              driver.find_element("id", "share-file").is_displayed() and
              not driver.find_element("id", "share-link").is_displayed(),
              f"a stage too large for a link: Share said {text!r}")
    print(f"links: a stage too large for a link: {text}", flush=True)


def chosen_pack(driver, address, paths):
    """The pack the game page makes of the files chosen with "Your stages…" ([{name, text}]),
    or the reason its alert gives for refusing them."""
    driver.get("about:blank")
    driver.get(address + "index.html")
    driver.execute_script("sessionStorage.clear(); document.getElementById('pack-input').hidden = false")
    driver.find_element("id", "pack-input").send_keys("\n".join(paths))

    def answered():
        try:
            alert = driver.switch_to.alert
            text = alert.text
            alert.accept()
            return text
        except NoAlertPresentException:
            pass
        try:
            return "pack" in (driver.current_url or "") and driver.execute_script(
                "return JSON.parse(sessionStorage.getItem('skyframe-pack'))")
        except UnexpectedAlertPresentException as e:
            # It came just now: the error tells its text, and it is closed unless the driver did.
            try:
                driver.switch_to.alert.accept()
            except NoAlertPresentException:
                pass
            return e.alert_text
    return webpage.wait_for(answered, 10)


def stage_pack(driver, address, data, title):
    """A zip of two stages, stage 3 and stage 1 shipped as the pack's 1 and 2."""
    with tempfile.TemporaryDirectory() as tmp:
        archive = os.path.join(tmp, "mine.zip")
        texts = [open(os.path.join(data, "stage", f"stage{n:02d}.std")).read() for n in (3, 1)]
        with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
            for i, text in enumerate(texts):
                z.writestr(f"mine/stage{i + 1:02d}.std", text)
        expected = loaded_stage(driver, f"{address}index.html#stage={webpage.code_of(texts[0])}")
        driver.get("about:blank")
        driver.get(address + "index.html")
        driver.execute_script("document.getElementById('pack-input').hidden = false")
        driver.find_element("id", "pack-input").send_keys(archive)
        check(webpage.wait_for(lambda: "pack" in (driver.current_url or "") and shows(driver, title), 10),
              "the pack's game did not come to its title")
        ActionChains(driver).send_keys(Keys.SPACE).perform()
        loaded = webpage.wait_for(lambda: driver.execute_script("return Module.loadedStage || null"), 10)
        check(loaded is not None and loaded == expected, "the pack's first stage is not its stage01.std: "
              f"{loaded and {k: loaded[k] for k in ('limit', 'width', 'height')}}")

        # Several .std files of other names: numbered in the order of their names.
        for name, text in (("b-last.std", texts[1]), ("a-first.std", texts[0])):
            with open(os.path.join(tmp, name), "w") as f:
                f.write(text)
        driver.get(address + "index.html")
        driver.execute_script("document.getElementById('pack-input').hidden = false")
        driver.find_element("id", "pack-input").send_keys(
            "\n".join(os.path.join(tmp, n) for n in ("b-last.std", "a-first.std")))
        check(webpage.wait_for(lambda: "pack" in (driver.current_url or "") and shows(driver, title), 10),
              "the pack of .std files did not come to its title")
        ActionChains(driver).send_keys(Keys.SPACE).perform()
        loaded = webpage.wait_for(lambda: driver.execute_script("return Module.loadedStage || null"), 10)
        check(loaded is not None and loaded == expected, "a pack of .std files: a-first.std is not its first stage")

        # How files make a pack: the stage names they play as, or what the page says of them.
        bomb = os.path.join(tmp, "bomb.zip")
        with zipfile.ZipFile(bomb, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("stage01.std", " " * (5 << 20))
        for name, text in (("stage01.std", texts[0]), ("stage03.std", texts[1]), ("bonus.std", texts[1]),
                           ("huge.std", texts[0] + " " * (4 << 20))):
            with open(os.path.join(tmp, name), "w") as f:
                f.write(text)
        for files, wanted in (
                (["stage01.std", "bonus.std"], [texts[0], texts[1]]),
                (["stage01.std", "stage03.std"], "stage02.std is missing"),
                (["bomb.zip"], "stage01.std: larger than the 4194304 bytes (4 MB) a stage may be"),
                (["huge.std"], "huge.std: larger than the 4194304 bytes (4 MB) a stage may be")):
            said = chosen_pack(driver, address, [os.path.join(tmp, f) for f in files])
            if isinstance(wanted, list):
                check(said == [{"name": f"stage{i + 1:02d}.std", "text": s} for i, s in enumerate(wanted)],
                      f"the pack of {files} plays {said and [s['name'] for s in said]} otherwise")
            else:
                check(isinstance(said, str) and wanted in said, f"the pack of {files}: the page said {said!r}")
        driver.get(address + "editor.html")
        webpage.wait_for(lambda: driver.execute_script("return document.body.dataset.ready"), 10)
        driver.find_element("id", "file-input").send_keys(bomb)
        problem = webpage.wait_for(lambda: driver.execute_script(
            "const r = Skyframe.editor.state.read; return r && r.problems.length && r.problems[0].what"), 10)
        check(problem and "larger than the 4194304 bytes" in problem, f"the editor's Open of the zip bomb: {problem!r}")

        # The editor saves what it has open as such a pack: the same zip, read back.
        driver.get(address + "editor.html")
        webpage.wait_for(lambda: driver.execute_script("return document.body.dataset.ready"), 10)
        driver.find_element("id", "file-input").send_keys(archive)
        webpage.wait_for(lambda: driver.execute_script(
            "return !document.getElementById('pack-choice').hidden"), 5)
        # The zip Save pack writes, as an unzip program reads it (checksums too).
        saved = base64.b64decode(driver.execute_async_script("""
            const done = arguments[0];
            const reader = new FileReader();
            reader.onload = () => done(reader.result.split(",")[1]);
            reader.readAsDataURL(Skyframe.pack.writeZip(Skyframe.editor.packStages()));"""))
        with zipfile.ZipFile(io.BytesIO(saved)) as z:
            check(z.testzip() is None, "the editor's pack zip fails its checksums")
            names = z.namelist()
            stages = [z.read(n).decode() for n in names]
        check(names == ["stage01.std", "stage02.std"], f"the editor's pack holds {names}")
        check(len(stages) == 2 and stages[0].startswith("stat 100,14,28") and stages[1] == texts[1],
              f"the editor's pack: {[s[:16] for s in stages]}")
    print("pack: a zip of two stages plays its own first stage; the editor saves its pack", flush=True)


def main():
    args = webpage.test_arguments(__doc__, "sw.js",
                                  extra=[("--part", "which of the parts below to run")])
    if args is None:
        return 77
    references = reference_frames(args.sim, args.data)

    def files(driver):
        upload_zip(driver, references)
        with webpage.Site(args.site) as site:
            shared_links(driver, site.address, args.data, references[2])
            stage_pack(driver, site.address, args.data, references[0])
    # The parts, each a test of its own, so that they run side by side.
    parts = {"offline": lambda driver: offline_and_update(driver, args.site, references[0]),
             "copies": lambda driver: two_copies(driver, args.site, references[0]),
             "files": files}
    if args.part not in parts:
        print(f"--part is one of {', '.join(parts)}", flush=True)
        return 2
    driver = webpage.chromium()
    try:
        parts[args.part](driver)
    finally:
        driver.quit()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
