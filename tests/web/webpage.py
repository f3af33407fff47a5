"""What the browser test and the web benchmark share: the site served by scripts/serve-web on a
free port, headless Chromium driven through chromedriver, the page's frames, and the
simulator's frames read from its PNG files."""
import argparse
import base64
import os
import shutil
import struct
import subprocess
import tempfile
import time
import zlib

import numpy as np
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WIDTH, HEIGHT = 640, 480


class Frame:
    """A picture as palette indices (HEIGHT x WIDTH) and its palette (256 x 3)."""

    def __init__(self, indices, palette):
        self.indices = indices
        self.palette = palette

    def rgb(self):
        return self.palette[self.indices]


def differing_pixels(a, b):
    """Pixels whose colours differ."""
    return int(np.count_nonzero(np.any(a.rgb() != b.rgb(), axis=2)))


def share_alike(frame, reference, where=None):
    """The share of pixels (of those in the mask `where`) that show the reference's colour."""
    same = np.all(frame.rgb() == reference.rgb(), axis=2)
    if where is not None:
        same = same[where]
    return float(np.count_nonzero(same)) / max(1, same.size)


def _unfilter(raw, width, height):
    """The rows of 8-bit pixels of a PNG's inflated image data."""
    rows = np.zeros((height, width), dtype=np.uint8)
    prior = np.zeros(width, dtype=np.int32)
    stride = width + 1
    for y in range(height):
        kind = raw[y * stride]
        line = np.frombuffer(raw, dtype=np.uint8, count=width, offset=y * stride + 1).astype(np.int32)
        if kind == 0:
            row = line
        elif kind == 2:
            row = (line + prior) & 255
        else:
            row = np.zeros(width, dtype=np.int32)
            for x in range(width):
                a = row[x - 1] if x else 0
                b = prior[x]
                c = prior[x - 1] if x else 0
                if kind == 1:
                    pred = a
                elif kind == 3:
                    pred = (a + b) // 2
                else:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                row[x] = (line[x] + pred) & 255
        rows[y] = row
        prior = row
    return rows


def read_png(path):
    """An 8-bit palette PNG (what skyframe-sim writes) as a Frame."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    at, idat, palette, size = 8, [], None, None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 3, 0):
                raise ValueError(f"{path}: not an 8-bit palette PNG without interlace")
            size = (width, height)
        elif kind == b"PLTE":
            palette = np.zeros((256, 3), dtype=np.uint8)
            entries = np.frombuffer(body, dtype=np.uint8).reshape(-1, 3)
            palette[:len(entries)] = entries
        elif kind == b"IDAT":
            idat.append(body)
        at += 12 + length
    if size is None or palette is None:
        raise ValueError(f"{path}: no header or no palette")
    return Frame(_unfilter(zlib.decompress(b"".join(idat)), *size), palette)


def decode_frame(text):
    """A frame as the page hands it over: base64 of the indices, then the palette."""
    data = base64.b64decode(text)
    indices = np.frombuffer(data, dtype=np.uint8, count=WIDTH * HEIGHT).reshape(HEIGHT, WIDTH)
    palette = np.frombuffer(data, dtype=np.uint8, offset=WIDTH * HEIGHT).reshape(256, 3)
    return Frame(indices, palette)


def sim_frames(sim, data, script, every, ticks=None):
    """skyframe-sim's frames of a run, {tick: Frame}, for every `every`th tick."""
    with tempfile.TemporaryDirectory() as out:
        command = [sim, "--data", data, "--frames", out, "--frames-every", str(every)]
        if script:
            command += ["--input", script]
        if ticks is not None:
            command += ["--ticks", str(ticks)]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        frames = {}
        for name in sorted(os.listdir(out)):
            frames[int(name[len("frame-"):-len(".png")])] = read_png(os.path.join(out, name))
        return frames


class Site:
    """scripts/serve-web on a free port of 127.0.0.1 (or the port given: the same origin
    again), for as long as the with block lasts."""

    def __init__(self, site, port=0):
        self.site = site
        self.port = port

    def __enter__(self):
        self.server = subprocess.Popen(
            [os.path.join(ROOT, "scripts", "serve-web"), "--port", str(self.port), "--quiet",
             "--site", self.site],
            stdout=subprocess.PIPE, text=True)
        self.address = self.server.stdout.readline().strip()
        if not self.address.startswith("http://127.0.0.1:"):
            self.server.kill()
            raise RuntimeError("serve-web did not start")
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait()


def chromium(width=800, height=640, arguments=()):
    """Headless Chromium; without its sandbox only when running as root, where it has none;
    with Chromium's further command-line arguments given."""
    options = webdriver.ChromeOptions()
    for argument in arguments:
        options.add_argument(argument)
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    options.add_argument("--headless=new")
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_argument("--disable-dev-shm-usage")
    options.add_argument(f"--window-size={width},{height}")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    return webdriver.Chrome(service=service, options=options)



def test_arguments(description, needs, what="site", extra=()):
    """A page test's command line: --site (the built site), --sim (the skyframe-sim program),
    --data and each (name, help) of extra, required. None, after saying so, when the site lacks
    the file `needs` (scripts/build-web was not run): the test is then skipped."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--site", default=os.path.join(ROOT, "build", "web", "site"))
    parser.add_argument("--sim", required=True, help="the skyframe-sim program")
    parser.add_argument("--data", default=os.path.join(ROOT, "data"))
    for name, text in extra:
        parser.add_argument(name, required=True, help=text)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, needs)):
        print(f"no {what} in {args.site}: run scripts/build-web first", flush=True)
        return None
    return args

# A wait ends as soon as its condition holds; its bound only ends a test that has already
# failed, so it is this many times what a quiet machine needs: a machine loaded many times over
# (CI's are) is not taken for a fault.
LOADED_MACHINE_FACTOR = 6


def wait_for(condition, timeout, step=0.05):
    """condition()'s first true value within timeout seconds (times LOADED_MACHINE_FACTOR), else
    None."""
    end = time.monotonic() + timeout * LOADED_MACHINE_FACTOR
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            return None
        time.sleep(step)


def after_frames(driver, count=2):
    """Returns once the page has run `count` more animation frames: what an event asked of the
    game's frame loop (the plate of a pause) has been drawn by then."""
    driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        let left = arguments[0];
        const step = () => (--left > 0 ? requestAnimationFrame(step) : done());
        requestAnimationFrame(step);""", count)


def run_test_mode(driver, address, script, timeout, frames=True):
    """Plays a replay in the page's test mode, on the clock the page starts a script at (the
    simulator's); the page's record of the run when it is done. Without frames the page keeps
    none, for timing."""
    driver.get(f"{address}index.html?script={script}{'' if frames else '&frames=0'}")
    state = wait_for(lambda: driver.execute_script(
        "return Skyframe.test.state !== 'running' && Skyframe.test.state"), timeout, step=0.2)
    if not state:
        raise AssertionError(f"{script}: the page's run did not end within {timeout} s")
    return driver.execute_script(
        "const t = Skyframe.test; return {state: t.state, error: t.error, ticks: t.ticks, "
        "frames: t.frames.map(f => [f.tick, f.canvasDiffering]), tickTimes: t.tickTimes}")


def code_of(text):
    """A stage link's code made here, from the file's own bytes, with zlib."""
    return base64.urlsafe_b64encode(zlib.compress(text.encode(), 9)).decode().rstrip("=")


def page_frame(driver, index):
    return decode_frame(driver.execute_script("return Skyframe.test.frame(arguments[0])", index))


def latest_frame(driver):
    text = driver.execute_script("return Skyframe.test.latest()")
    return decode_frame(text) if text else None


def console_errors(driver):
    return [e for e in driver.get_log("browser") if e.get("level") == "SEVERE"]
