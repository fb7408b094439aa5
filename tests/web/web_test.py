"""The game's page in a real headless Chromium, served on localhost: the
calibration message and the field as the model's pixels, arrows that move the
miner and dig, names typed with diacritics, the winners' table kept in the
page's storage across a reload, download and load of the table, a stored table
that cannot be read, storage refused or full, the bell, the end page after "n",
touch buttons on a high-DPI screen, Alt+Enter, an idle or hidden page that
draws nothing, and a console without errors.

    web_test.py SITE_DIRECTORY TOOLS_DIRECTORY
"""

import base64
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from devtools import Browser

# The states a test waits for come within seconds; the limit only ends a hung run.
PATIENCE = 90
NAMED_KEYS = {"ArrowUp": 38, "ArrowDown": 40, "ArrowLeft": 37, "ArrowRight": 39, "Escape": 27, "Enter": 13, "Tab": 9,
              "F1": 112}
# The viewports the picture must fill: width, height, device pixel ratio, touch, the least picture width in CSS px.
VIEWPORTS = [("laptop", 1366, 625, 1, False, 700), ("small window", 800, 500, 1, False, 560),
             ("phone on its side", 667, 320, 2, True, 280), ("phone upright", 390, 844, 3, True, 360)]
TABLE = "MORVIDAN.SCR"
MINER = "\x04"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json"}

    # While set, the game's code is sent only in part and the rest waits for
    # release: a slow link that the test, not a clock, lets go on.
    holding = threading.Event()
    release = threading.Event()

    def copyfile(self, source, target):
        if self.path.endswith("morvidan.wasm") and Quiet.holding.is_set():
            target.write(source.read(16384))
            target.flush()
            Quiet.release.wait(PATIENCE)
        shutil.copyfileobj(source, target)

    def log_message(self, *args):
        pass


def serve(site):
    handler = functools.partial(Quiet, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Page:
    def __init__(self, browser, url):
        self.browser = browser
        self.url = url
        self.errors = []
        browser.listeners.append(self._listen)
        for domain in ("Runtime", "Page", "Log", "DOM"):
            browser.call(domain + ".enable")
        browser.call("Performance.enable", timeDomain="timeTicks")

    def _listen(self, method, params):
        if method == "Runtime.consoleAPICalled" and params["type"] in ("error", "assert"):
            self.errors.append(" ".join(str(arg.get("value", arg.get("description"))) for arg in params["args"]))
        elif method == "Runtime.exceptionThrown":
            self.errors.append(str(params["exceptionDetails"].get("exception", {}).get("description")))
        elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
            self.errors.append(params["entry"]["text"])

    def open(self):
        # Marks the document so that nothing of it is mistaken for the new one.
        self.js("window.leaving = true")
        self.browser.call("Page.navigate", url=self.url)
        self.until("new document", lambda: self.js("window.leaving === undefined"))

    def js(self, expression):
        return self.browser.evaluate(expression)

    def until(self, what, condition, patience=PATIENCE):
        end = time.monotonic() + patience
        while time.monotonic() < end:
            value = condition()
            if value:
                return value
            time.sleep(0.1)
        raise Failure(f"no {what} within {patience} s; the page shows {self.rows()}")

    def rows(self):
        return self.js("typeof Module === 'object' && Module.page && Module.page.model && Module.page.model.rows") or []

    def row(self, number):
        rows = self.rows()
        return rows[number - 1] if len(rows) >= number else ""

    def shows(self, text):
        return any(text in row for row in self.rows())

    def money(self):
        row = self.row(1)
        check(row.startswith("ZLATO:"), f"no status line: {row!r}")
        return int(row.split("$")[1].split()[0])

    def stored(self):
        text = self.js("(() => { const b = Module.page.storedTable(); return b && btoa(String.fromCharCode(...b)); })()")
        return base64.b64decode(text) if text else None

    def message(self):
        return self.js("document.getElementById('message').textContent")

    def notice(self):
        return self.js("document.getElementById('notice').textContent")

    def area_width_matches(self):
        """The picture last drawn fills the canvas as it is now (a frame came after the canvas changed)."""
        return self.js("""(() => { const c = document.getElementById('screen'), a = Module.page.area;
                                   return a !== null && a.x * 2 + a.width <= c.width + 1 && a.y * 2 + a.height <= c.height + 1
                                          && (a.x * 2 + a.width >= c.width - 1 || a.y * 2 + a.height >= c.height - 1); })()""")

    def help_shown(self):
        return self.js("!document.getElementById('help').hidden && document.getElementById('help').offsetHeight > 0")

    def focused(self):
        return self.js("document.activeElement && (document.activeElement.id || document.activeElement.tagName)")

    def close_help(self):
        if self.help_shown():
            self.press("Escape")
            self.until("help closed", lambda: not self.help_shown())

    def press(self, key):
        if key in NAMED_KEYS:
            common = {"key": key, "code": key, "windowsVirtualKeyCode": NAMED_KEYS[key]}
            text = {"text": "\r"} if key == "Enter" else {}
        elif key == "?":
            common = {"key": key, "code": "Slash", "windowsVirtualKeyCode": 191, "modifiers": 8}
            text = {"text": key}
        elif key.isascii():
            common = {"key": key, "code": "Key" + key.upper(), "windowsVirtualKeyCode": ord(key.upper())}
            text = {"text": key}
        else:
            common = {"key": key}
            text = {"text": key}
        self.browser.call("Input.dispatchKeyEvent", type="keyDown", **common, **text)
        self.browser.call("Input.dispatchKeyEvent", type="keyUp", **common)

    def centre(self, selector):
        box = self.js(f"(() => {{ const e = document.querySelector({selector!r}); e.scrollIntoView({{ block: 'nearest' }});"
                      " const r = e.getBoundingClientRect();"
                      " return [r.x + r.width / 2, r.y + r.height / 2, r.width]; })()")
        check(box[2] > 0, f"{selector} is not shown")
        return box[0], box[1]

    def click(self, selector):
        x, y = self.centre(selector)
        for kind in ("mousePressed", "mouseReleased"):
            self.browser.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def tap(self, selector):
        x, y = self.centre(selector)
        self.browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def load_table(self, path):
        self.js("document.getElementById('message').textContent = ''")
        document = self.browser.call("DOM.getDocument")
        node = self.browser.call("DOM.querySelector", nodeId=document["root"]["nodeId"], selector="#table")
        self.browser.call("DOM.setFileInputFiles", files=[path], nodeId=node["nodeId"])

    def metrics(self):
        return {m["name"]: m["value"] for m in self.browser.call("Performance.getMetrics")["metrics"]}

    def watch_idle(self, seconds):
        """A measurement window: the frames drawn in it, and the share of it the main thread was busy (%)."""
        frames = self.js("Module.page.frames")
        before = self.metrics()
        time.sleep(seconds)
        after = self.metrics()
        busy = 100 * (after["TaskDuration"] - before["TaskDuration"]) / (after["Timestamp"] - before["Timestamp"])
        return self.js("Module.page.frames") - frames, busy

    # The canvas as shown and the model's own pixels: each model pixel read at
    # the centre of the canvas pixels it covers; canvas pixels lit outside the picture.
    def pictures(self):
        found = self.js("""(() => {
          const page = Module.page, canvas = document.getElementById('screen');
          const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
          const width = page.picture.width, height = page.picture.height, area = page.area;
          const own = page.picture.getContext('2d').getImageData(0, 0, width, height).data;
          const sampled = new Uint8Array(width * height * 3), model = new Uint8Array(width * height * 3);
          for (let y = 0; y < height; ++y) {
            const outY = area.y + Math.floor((y + 0.5) * area.height / height);
            for (let x = 0; x < width; ++x) {
              const outX = area.x + Math.floor((x + 0.5) * area.width / width);
              const from = (outY * canvas.width + outX) * 4, to = (y * width + x) * 3;
              for (let c = 0; c < 3; ++c) {
                sampled[to + c] = shown[from + c];
                model[to + c] = own[(y * width + x) * 4 + c];
              }
            }
          }
          let lit = 0;
          for (let y = 0; y < canvas.height; ++y) {
            for (let x = 0; x < canvas.width; ++x) {
              const inside = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
              const k = (y * canvas.width + x) * 4;
              if (!inside && (shown[k] | shown[k + 1] | shown[k + 2])) ++lit;
            }
          }
          const text = (bytes) => {
            let s = '';
            for (let k = 0; k < bytes.length; k += 0x8000) s += String.fromCharCode(...bytes.subarray(k, k + 0x8000));
            return btoa(s);
          };
          return {width, height, area, canvas: [canvas.width, canvas.height], lit,
                  shown: text(sampled), model: text(model)};
        })()""")
        found["shown"] = base64.b64decode(found["shown"])
        found["model"] = base64.b64decode(found["model"])
        return found


def differing_cells(width, expected, actual):
    """The (row, column) of every 8x8 cell whose pixels differ."""
    cells = []
    for row in range(25):
        for column in range(width // 8):
            for y in range(row * 8, row * 8 + 8):
                start = (y * width + column * 8) * 3
                if expected[start:start + 24] != actual[start:start + 24]:
                    cells.append((row + 1, column + 1))
                    break
    return cells


def expect_model_shown(page, name, expected=None):
    """The canvas shows the model's pixels cell by cell, 4:3, letterboxed in black: at a whole multiple that fills
    most of the canvas, or else as large as the canvas takes it."""
    found = page.pictures()
    width, area = found["width"], found["area"]
    canvas_width, canvas_height = found["canvas"]
    check(abs(area["width"] * 3 - area["height"] * 4) <= 4, f"{name}: the picture {area} is not 4:3")
    largest = min(canvas_width, canvas_height * 4 // 3)
    scale = min(canvas_width // 320, canvas_height // 240)
    whole = area["width"] == 320 * scale and area["height"] == 240 * scale
    check(whole and 320 * scale * 8 >= largest * 7 or area["width"] in (largest, canvas_width)
          and (area["width"] == canvas_width or area["height"] == canvas_height),
          f"{name}: the picture {area} is neither a whole multiple filling most of {found['canvas']} nor the largest")
    if expected is not None:
        cells = differing_cells(width, expected, found["model"])
        check(not cells, f"{name}: the page's model differs from the game's in cells {cells[:10]}")
    cells = differing_cells(width, found["model"], found["shown"])
    check(not cells, f"{name}: the canvas differs from the model in {len(cells)} cells, e.g. {cells[:10]}")
    check(found["lit"] == 0, f"{name}: {found['lit']} canvas pixels lit outside the picture")
    print(f"ok: {name}: canvas {found['canvas'][0]}x{found['canvas'][1]} shows the model's {width}x200 pixels "
          f"in {area['width']}x{area['height']} at ({area['x']}, {area['y']}), cell by cell")
    return found


def miner_place(page):
    """The row and column of the miner's glyph on the surface."""
    for number in (2, 3):
        row = page.row(number)
        if MINER in row:
            return number, row.index(MINER) + 1
    raise Failure(f"no miner on the surface: {page.rows()[:3]}")


def plain_earth(found, row, column):
    width = found["width"]
    for y in range((row - 1) * 8, row * 8):
        start = (y * width + (column - 1) * 8) * 3
        if found["model"][start:start + 24] != b"\xff" * 24:
            return False
    return True


def wait_calibration(page):
    page.until("calibration message", lambda: "CEKEJ - INICIALIZACE" in page.row(12))


def wait_field(page):
    # The bank with the miner, the status lines, and the wait message gone: the first key wait.
    def fresh():
        rows = page.rows()
        return (len(rows) == 25 and rows[0].startswith("ZLATO:") and rows[1][19:28] == "BANKA:[\x04]"
                and rows[2][4:18] == " " * 14)
    page.until("fresh field", fresh)


def score_file(tools, directory, entries):
    os.makedirs(directory, exist_ok=True)
    arguments = [str(part) for entry in entries for part in entry]
    subprocess.run([os.path.join(tools, "score_file"), directory, *arguments], check=True)
    with open(os.path.join(directory, TABLE), "rb") as file:
        return file.read()


def load_and_escape(page, tools, directory, entries, tail=b""):
    """Loads a table written by the game's own code, with the tail after it: the
    page stores the table alone byte for byte and the game starts again; Esc at
    its first turn ends that game."""
    table = score_file(tools, directory, entries)
    with open(os.path.join(directory, TABLE), "ab") as file:
        file.write(tail)
    page.load_table(os.path.join(directory, TABLE))
    page.until("loaded message", lambda: page.message().startswith("Table loaded"))
    check(page.stored() == table, f"the table from {directory} is not stored byte for byte")
    wait_calibration(page)
    wait_field(page)
    page.press("Escape")


def check_help(page):
    """The help shows at the first visit, names the keys and the texts; Esc leaves it, one click or a key opens it."""
    page.until("the help at the first visit", page.help_shown)
    text = page.js("document.getElementById('help').innerText")
    for needed in ("arrows", "Esc", "Enter", "CEKEJ - INICIALIZACE", "six seconds", "MORVIDAN.SCR"):
        check(needed in text, f"the help does not say {needed!r}")
    landslide = page.js("""[...document.querySelectorAll('#help tr')].map((row) => row.innerText)
                           .find((row) => row.includes('SESUV'))""")
    check(landslide and "landslide" in landslide, f"the help's row of SESUV: {landslide!r}")
    check(page.js("document.querySelector('#help td[lang=cs]') !== null"), "the help's Czech texts are not marked Czech")
    page.press("Escape")
    page.until("help closed by Esc", lambda: not page.help_shown())
    check(page.focused() == "screen", f"after the help the focus is on {page.focused()}, not the game")
    rows = page.rows()
    for opening in ("click", "?", "F1"):
        if opening == "click":
            page.click("#help-button")
        else:
            page.press(opening)
        page.until(f"help opened by {opening}", page.help_shown)
        page.press("Escape")
        page.until(f"help closed after {opening}", lambda: not page.help_shown())
    check(page.rows() == rows, "keys for the help reached the game")
    check(page.focused() == "screen", f"after the help the focus is on {page.focused()}, not the game")
    print(f"ok: the help at the first visit names the keys, {landslide.strip()!r}; Esc leaves it; "
          "a click, ? and F1 open it")


def check_page_itself(page):
    """What a browser and a screen reader see of the page besides the game."""
    title = page.js("document.title")
    check(len(title) > len("Morvidan") and title.startswith("Morvidan"), f"the title {title!r}")
    check(page.js("document.querySelector('noscript') !== null"), "no <noscript>")
    viewport = page.js("document.querySelector('meta[name=viewport]').content")
    check("user-scalable=no" not in viewport and "maximum-scale" not in viewport, f"pinch zoom barred: {viewport!r}")
    check(page.js("document.documentElement.lang") == "en", "the page's language is not English")
    icon = page.js("""fetch(document.querySelector('link[rel=icon]').href).then(async (reply) =>
                        [reply.status, reply.headers.get('Content-Type'), (await reply.arrayBuffer()).byteLength])""")
    check(icon[0] == 200 and icon[1] == "image/png" and icon[2] > 0, f"the favicon: {icon}")
    manifest = page.js("fetch(document.querySelector('link[rel=manifest]').href).then((reply) => reply.json())")
    sizes = [entry["sizes"] for entry in manifest["icons"]]
    check(manifest["name"].startswith("Morvidan") and manifest["display"] == "standalone" and "256x256" in sizes,
          f"the manifest: {manifest}")
    for entry in manifest["icons"]:
        drawn = page.js(f"""new Promise((done) => {{ const image = new Image();
                              image.onload = () => done(image.naturalWidth + 'x' + image.naturalHeight);
                              image.onerror = () => done(null); image.src = {entry['src']!r}; }})""")
        check(drawn == entry["sizes"], f"the manifest's icon {entry['src']} shows as {drawn}, not {entry['sizes']}")
    nameless, canvas = nameless_controls(page)
    check(not nameless, f"controls without a name: {nameless}")
    check(canvas is not None and canvas.startswith("morvidan"), f"the canvas's accessible name: {canvas!r}")
    print(f"ok: title {title!r}, <noscript>, pinch zoom allowed, lang en (the help's Czech texts cs), favicon {icon[2]} bytes, "
          f"manifest with icons {sizes}; every control named, the canvas named ({canvas!r})")


CONTROLS = {"button", "checkbox", "textbox", "combobox", "link", "slider", "spinbutton", "radio", "menuitem"}


def nameless_controls(page):
    """The controls of the accessibility tree without a name, and the canvas's name."""
    nodes = page.browser.call("Accessibility.getFullAXTree")["nodes"]
    nameless, canvas = [], None
    for node in nodes:
        if node.get("ignored"):
            continue
        role = node.get("role", {}).get("value")
        name = node.get("name", {}).get("value", "")
        if role in CONTROLS and not name.strip():
            nameless.append(role)
        if role in ("img", "image") and "morvidan" in name:
            canvas = name
    return nameless, canvas


def check_viewports(page, shots):
    """The picture as large as each screen allows, the controls beside it on a phone on its side and below it
    upright, touch buttons a finger's size; a screenshot of each."""
    browser = page.browser
    for name, width, height, ratio, touch, least in VIEWPORTS:
        browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                     mobile=touch, screenWidth=width, screenHeight=height)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5 if touch else 1)
        page.open()
        wait_field(page)
        # A visit after the storage was cleared is a first one again.
        page.close_help()
        found = expect_model_shown(page, f"field at {width}x{height} x{ratio}")
        shown = found["area"]["width"] / page.js("devicePixelRatio")
        check(shown >= least, f"{name}: the picture is {shown:.0f} CSS px wide, less than {least}")
        boxes = page.js("""(() => { const box = (e) => { const r = e.getBoundingClientRect();
                              return [r.left, r.top, r.right, r.bottom]; };
                            return { canvas: box(document.getElementById('screen')),
                                     controls: box(document.getElementById('controls')),
                                     buttons: [...document.querySelectorAll('#touch button')].map(box) }; })()""")
        if touch:
            beside = width > height
            if beside:
                check(boxes["controls"][0] >= boxes["canvas"][2] - 1, f"{name}: the controls are not beside: {boxes}")
            else:
                check(boxes["controls"][1] >= boxes["canvas"][3] - 1, f"{name}: the controls are not below: {boxes}")
            small = [b for b in boxes["buttons"] if b[2] - b[0] < 44 or b[3] - b[1] < 44]
            check(not small, f"{name}: touch buttons under 44x44 CSS px: {small}")
            outside = [b for b in boxes["buttons"] if b[2] > width + 0.5 or b[3] > height + 0.5]
            check(not outside, f"{name}: touch buttons off the screen: {outside}")
        if shots:
            picture = page.browser.call("Page.captureScreenshot", format="png")["data"]
            with open(os.path.join(shots, f"web-{width}x{height}.png"), "wb") as file:
                file.write(base64.b64decode(picture))
        print(f"ok: {name} {width}x{height} x{ratio}: the picture {shown:.0f} CSS px wide (at least {least})"
              + (", the controls " + ("beside it" if width > height else "below it") if touch else ""))
    browser.call("Emulation.setTouchEmulationEnabled", enabled=False)
    # Without a reload: resizes, with and without a change of the device pixel ratio, each fit again.
    # (A change of the ratio alone, emulated, reaches the page by no event at all in headless Chromium.)
    for width, height, ratio in ((1024, 800, 1), (1200, 700, 1)):
        browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                     mobile=False)
        page.until(f"the canvas fitted to {width}x{height} x{ratio}", lambda: page.js(
            "document.getElementById('screen').width") == round(page.js("document.getElementById('screen').clientWidth")
                                                                * ratio) and page.area_width_matches())
        expect_model_shown(page, f"field after a change to {width}x{height} x{ratio} without a reload")
    browser.call("Emulation.setDeviceMetricsOverride", width=1024, height=800, deviceScaleFactor=1, mobile=False)


def check_offline(page):
    """The service worker controls the page after a reload, and with the network gone the page loads and plays."""
    browser = page.browser
    page.until("service worker ready", lambda: page.js(
        "navigator.serviceWorker.ready.then((registration) => registration.active !== null)"))
    page.open()
    page.until("page controlled by the service worker", lambda: page.js("navigator.serviceWorker.controller !== null"))
    cached = page.js("caches.keys()")
    # Chromium's own verdict on installing the page as an app (the manifest is fetched after the load).
    page.until("an installable page", lambda: page.browser.call("Page.getInstallabilityErrors")["installabilityErrors"]
               == [])
    browser.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1, uploadThroughput=-1)
    try:
        page.open()
        wait_calibration(page)
        wait_field(page)
        page.press("ArrowRight")
        page.until("miner out of the bank offline", lambda: page.row(2)[19:28] != "BANKA:[\x04]")
        # The replay's program, never loaded by this page yet, comes from the cache.
        verdict = page.js('Module.page.verify("morvidan-recording 1 test\\nkey x up\\n")')
        check(verdict["status"] == 2 and "line 2" in verdict["text"], f"a verify offline: {verdict}")
    finally:
        browser.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                     uploadThroughput=-1)
    print(f"ok: installable, the service worker controls the page (cache {cached}); offline it loads, calibrates "
          "and plays, and loads the replay's program for a verify")


def check_new_build(page, site):
    """A new build's worker takes over: its files are the ones served, and the old build's cache is gone."""
    old = page.js("caches.keys()")
    worker = os.path.join(site, "service-worker.js")
    with open(worker, encoding="utf-8") as file:
        files = json.loads(re.search(r"const files = (\[.*\]);", file.read()).group(1))
    with open(os.path.join(site, "page.css"), "a", encoding="utf-8") as file:
        file.write("#bar { --build: 2; }\n")
    sources = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "web")
    subprocess.run([sys.executable, os.path.join(sources, "site.py"), "worker", os.path.join(sources, "service-worker.js"),
                    worker, site, *files[1:]], check=True)
    page.open()
    page.until("the new build's cache alone", lambda: len(page.js("caches.keys()")) == 1
               and page.js("caches.keys()") != old)
    page.open()
    built = page.js("getComputedStyle(document.getElementById('bar')).getPropertyValue('--build').trim()")
    check(built == "2", f"the page still has the old build's page.css ({built!r})")
    print(f"ok: a new build's worker replaced the cache {old} by {page.js('caches.keys()')} and serves its files")


def check_loading(page, site):
    """On a slow link a loading line with its progress until the game starts; a file that does not arrive, and the
    page opened from a file: a plain message, never a black page."""
    browser = page.browser
    browser.call("Network.enable")
    browser.call("Network.setBypassServiceWorker", bypass=True)
    browser.call("Network.setCacheDisabled", cacheDisabled=True)
    Quiet.release.clear()
    Quiet.holding.set()
    try:
        page.open()
        page.until("loading progress", lambda: page.js(
            "!document.getElementById('loading').hidden && document.getElementById('progress').value > 0"
            " && document.getElementById('progress').value < 1"))
    finally:
        Quiet.holding.clear()
        Quiet.release.set()
    shown = page.js("document.getElementById('loading').textContent")
    wait_calibration(page)
    check(page.js("document.getElementById('loading').hidden"), "the loading line stays after the game started")
    browser.call("Network.setBlockedURLs", urls=["*morvidan.wasm"])
    try:
        page.open()
        page.until("the message of a failed load", lambda: "could not be loaded" in page.js(
            "document.getElementById('loading').hidden ? '' : document.getElementById('loading').textContent"))
    finally:
        browser.call("Network.setBlockedURLs", urls=[])
        browser.call("Network.setBypassServiceWorker", bypass=False)
        browser.call("Network.setCacheDisabled", cacheDisabled=False)
    failed = page.js("document.getElementById('loading').textContent")
    home = page.url
    page.url = "file://" + os.path.join(site, "index.html")
    try:
        page.open()
        page.until("the message of a page opened as a file", lambda: "./play --web" in page.js(
            "document.getElementById('loading') && !document.getElementById('loading').hidden"
            " && document.getElementById('loading').textContent || ''"))
    finally:
        page.url = home
    print(f"ok: on a slow link the page says {shown!r} until the game starts; a failed load says {failed!r}; "
          "a page opened as a file says how to serve it")


def main(test=None):
    """Runs the test (this file's own run by default) on a page of the site
    served on localhost, in a Chromium of its own; a failure ends the script
    with status 1."""
    try:
        run_in_chromium(test or run)
    except Failure as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)


def run_in_chromium(test):
    site, tools = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="morvidan-web-")
    # A copy, which a test may change as a new build would.
    shutil.copytree(site, os.path.join(work, "site"))
    server = serve(os.path.join(work, "site"))
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    check(chromium, "no chromium on PATH")
    with open(os.path.join(work, "chromium.log"), "w") as log:
        browser = Browser(chromium, os.path.join(work, "profile"), log)
    try:
        test(Page(browser, url), tools, work)
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


def run(page, tools, work):
    site = os.path.join(work, "site")
    # Where the screenshots at the viewports go, when wanted.
    shots = os.environ.get("MORVIDAN_WEB_SHOTS")
    browser = page.browser
    browser.call("Emulation.setDeviceMetricsOverride", width=1024, height=800, deviceScaleFactor=1, mobile=False)

    # The calibration message, as the game shows it on the headless platform.
    model_file = os.path.join(work, "calibration.rgb")
    subprocess.run([os.path.join(tools, "model_picture"), model_file], check=True)
    with open(model_file, "rb") as file:
        header = file.readline().split()
        expected = file.read()
    check(header == [b"640", b"200"], f"model picture of {header}")
    # The page's longest task: how long the browser was kept from the page at a time.
    browser.call("Page.addScriptToEvaluateOnNewDocument", source="""
        window.longestTask = 0;
        new PerformanceObserver((list) => {
          for (const task of list.getEntries()) longestTask = Math.max(longestTask, task.duration);
        }).observe({ entryTypes: ['longtask'] });""")
    page.open()
    wait_calibration(page)
    calibrated = time.monotonic()
    expect_model_shown(page, "calibration message", expected)
    print(f"measured: opening the page to the calibration screen: {page.js('Module.page.firstFrameAt'):.0f} ms")

    wait_field(page)
    longest = page.js("longestTask")
    print(f"measured: calibration screen to the field: {time.monotonic() - calibrated:.1f} s; the page's longest "
          + (f"task: {longest:.0f} ms" if longest else "task: none over 50 ms (the browser reports only longer ones)"))
    field = expect_model_shown(page, "fresh field")

    # Waiting for a key: nothing drawn, the main thread idle.
    drawn, busy = page.watch_idle(10)
    print(f"measured: waiting 10 s for a key: main thread busy {busy:.3f}% of the time, {drawn} frames drawn")
    check(drawn == 0, f"{drawn} frames drawn while nothing changed")
    check(busy < 5, f"the main thread was busy {busy:.2f}% of the time waiting for a key")

    # The bell is silent until the page has had a gesture.
    check(page.js("navigator.userActivation.hasBeenActive === false && (Module.page.beep(), Module.page.tones === 0)"),
          "the bell sounded before any gesture")
    print("ok: the bell is silent before any gesture")
    check_help(page)
    check_page_itself(page)

    # Arrows: out of the bank, along the surface into the cage, down the shaft to
    # a row where plain earth lies left of it, and two cells dug at 5 each.
    dig_row = next((row for row in range(5, 23) if plain_earth(field, row, 33) and plain_earth(field, row, 32)), None)
    check(dig_row is not None, "no row with plain earth beside the shaft")
    page.press("ArrowRight")
    page.until("miner out of the bank", lambda: page.row(2)[19:28] != "BANKA:[\x04]")
    for key in ["ArrowRight"] * 7 + ["ArrowDown"] * (dig_row - 3):
        page.press(key)
    check(page.money() == 500, f"money {page.money()} before digging")
    page.press("ArrowLeft")
    page.until("money 495 after one cell", lambda: page.money() == 495)
    page.press("ArrowLeft")
    page.until("money 490 after two cells", lambda: page.money() == 490)
    print(f"ok: arrows moved the miner and dug two cells on row {dig_row}: money 500, 495, 490")

    # A table the game can beat, loaded into the page: the game starts again with it.
    load_and_escape(page, tools, os.path.join(work, "beatable"),
                    [(400, "AAA"), (300, "BBB"), (200, "CCC"), (100, "DDD"), (50, "EEE")])
    page.until("name entry", lambda: page.shows("Gratuluji"))
    # Letters with diacritics type their base letter; a character the screen
    # cannot show is refused with the bell; nine letters fill the name, the tenth
    # is refused with the bell.
    page.press("Ž")
    page.press("€")
    page.until("the bell's tone at €", lambda: page.js("Module.page.tones") == 1)
    for key in "ofieVéraX":
        page.press(key)
    page.until("the bell's tone at the tenth letter", lambda: page.js("Module.page.tones") == 2)
    page.press("Enter")
    page.until("winners' table with the name", lambda: page.shows("TABULKA VITEZU") and page.shows("ZOFIEVERA")
               and page.shows("Dalsi hra"))
    written = page.stored()
    check(written is not None and b'"ZOFIEVERA","' in written, f"the stored table lacks the name: {written!r}")
    print("ok: Esc, a name and Enter: the winners' table shows ZOFIEVERA and the page stored it; the bell refused "
          "€ and a tenth letter")

    # Download: the stored table byte for byte.
    downloads = os.path.join(work, "downloads")
    os.makedirs(downloads)
    browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    # Tab from the game's screen to the button, with a focus ring; a key on a button does not reach the game,
    # Enter presses the button.
    page.js("document.getElementById('screen').focus()")
    for _ in range(12):
        if page.focused() == "download":
            break
        page.press("Tab")
    check(page.focused() == "download", f"Tab did not reach the download button, but {page.focused()}")
    ring = page.js("getComputedStyle(document.activeElement).outlineStyle")
    check(ring != "none", "no focus ring on the download button")
    page.press("n")
    page.press("Enter")
    target = os.path.join(downloads, TABLE)
    page.until("downloaded table", lambda: os.path.exists(target) and not any(
        name.endswith(".crdownload") for name in os.listdir(downloads)))
    with open(target, "rb") as file:
        downloaded = file.read()
    check(downloaded == written, "the downloaded table differs from the one the game wrote")
    check(page.shows("Dalsi hra") and page.js("document.getElementById('ended').hidden"),
          "the n pressed on the download button reached the game")
    print(f"ok: Tab to the download button (focus ring {ring}) and Enter downloaded {TABLE}: {len(downloaded)} bytes, "
          "the game's own; the n pressed on the button did not reach the game")
    page.js("document.getElementById('screen').focus()")

    # After a reload the stored table still holds the name, and the game reads it.
    page.open()
    wait_calibration(page)
    check(page.stored() == written, "the reload changed the stored table")
    wait_field(page)
    page.press("Escape")
    page.until("winners' table after the reload", lambda: page.shows("ZOFIEVERA") and page.shows("Gratuluji"))

    # The name entry's invitation blinks; behind another tab the page draws nothing until it is shown again.
    frames = page.js("Module.page.frames")
    page.until("blinking", lambda: page.js("Module.page.frames") >= frames + 2)
    other = browser.call("Target.createTarget", url="about:blank")["targetId"]
    browser.call("Target.activateTarget", targetId=other)
    page.until("hidden page", lambda: page.js("document.visibilityState") == "hidden")
    frames = page.js("Module.page.frames")
    drawn, busy = page.watch_idle(3)
    print(f"measured: hidden for 3 s during the blink: {drawn} frames drawn, main thread busy {busy:.3f}%")
    check(drawn == 0, f"a hidden page drew {drawn} frames")
    browser.call("Target.closeTarget", targetId=other)
    browser.call("Target.activateTarget", targetId=browser.target)
    page.until("blinking again once shown", lambda: page.js("document.visibilityState") == "visible"
               and page.js("Module.page.frames") > frames)
    page.press("Enter")
    page.until("play-again prompt", lambda: page.shows("Dalsi hra"))
    print("ok: after a reload the game's table holds ZOFIEVERA")

    # "n" ends the program: the end page, whose button starts it again.
    page.press("n")
    page.until("end page", lambda: page.js("!document.getElementById('ended').hidden && "
                                           "document.getElementById('ended').textContent.includes('The game has ended')"))
    page.click("#again")
    wait_calibration(page)
    print("ok: n ends the game on a page that says so; Start again runs the calibration again")

    # A damaged table is refused and the stored one stays.
    stored = page.stored()
    damaged = stored.replace(b'"ZOFIEVERA"', b'"ZOFIEVERX"')
    check(damaged != stored, "nothing to damage")
    with open(os.path.join(work, "damaged.scr"), "wb") as file:
        file.write(damaged)
    page.load_table(os.path.join(work, "damaged.scr"))
    page.until("refusal", lambda: page.message().startswith("Refused"))
    refusal = page.message()
    check(page.stored() == stored, "the refused table changed the stored one")
    page.until("the status message cleared", lambda: page.message() == "")
    print(f"ok: a damaged table is refused ({refusal!r}, a message that clears); the stored one stays")

    # A valid table from elsewhere is shown by the game.
    # A valid table from elsewhere at the start of a large file: the table alone is stored, the game shows it.
    load_and_escape(page, tools, os.path.join(work, "carried"),
                    [(90000, "ALPHA"), (80000, "BRAVO"), (70000, "CHARLIE"), (60000, "DELTA"), (50000, "ECHO")],
                    tail=b"x" * (1 << 20))
    page.until("the carried table shown", lambda: all(page.shows(name) for name in
                                                       ("ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO")))
    print("ok: a table at the start of a 1 MiB file is stored alone and shows in the game's winners' table")

    # A stored table that cannot be read is kept under its .damaged key, the player told once.
    page.js("localStorage.setItem('morvidan/MORVIDAN.SCR', 'not the page\\'s encoding')")
    page.open()
    wait_field(page)
    kept = page.js("localStorage.getItem('morvidan/MORVIDAN.SCR.damaged')")
    check(kept == "not the page's encoding", f"the damaged copy holds {kept!r}")
    check("MORVIDAN.SCR.damaged" in page.notice(), f"the player is not told of the damaged table: {page.notice()!r}")
    check(b'"VOREN","' in page.stored(), "no new table stored after the damaged one")
    page.open()
    wait_field(page)
    check(page.notice() == "", f"the damaged table is told again: {page.notice()!r}")
    print(f"ok: a stored table that cannot be read is kept as MORVIDAN.SCR.damaged: {kept!r}; told once")

    # A touch screen at twice the pixels: the picture stays whole and crisp, the buttons move the miner.
    browser.call("Emulation.setDeviceMetricsOverride", width=700, height=900, deviceScaleFactor=2, mobile=False)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    page.open()
    wait_field(page)
    expect_model_shown(page, "field on a touch screen at device pixel ratio 2")
    page.tap("#touch button[data-key='ArrowDown']")
    page.until("miner moved by the touch button", lambda: page.row(2)[19:28] != "BANKA:[\x04]")
    print("ok: the touch button moved the miner out of the bank")

    # An arrow held down repeats as a held key does, and stops when let go.
    start = miner_place(page)
    x, y = page.centre("#touch button[data-key='ArrowRight']")
    browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    page.until("three steps from one touch", lambda: miner_place(page)[1] >= start[1] + 3)
    browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    queued = page.js("Module.page.keysQueued")
    time.sleep(1)
    check(page.js("Module.page.keysQueued") == queued, "the arrow repeats after it was let go")
    print(f"ok: a held arrow button walked the miner from column {start[1]} to {miner_place(page)[1]}, "
          "and stopped when let go")

    # Alt+Enter puts the page in full screen and takes it out again; it is no key of the game.
    rows = page.rows()
    for expected in (True, False):
        page.browser.call("Input.dispatchKeyEvent", type="keyDown", key="Enter", code="Enter",
                          windowsVirtualKeyCode=13, modifiers=1)
        page.browser.call("Input.dispatchKeyEvent", type="keyUp", key="Enter", code="Enter",
                          windowsVirtualKeyCode=13, modifiers=1)
        page.until(f"full screen {expected}", lambda: page.js("document.fullscreenElement !== null") == expected)
    check(page.rows() == rows, "Alt+Enter reached the game")
    print("ok: Alt+Enter toggles full screen")

    # Storage the browser refuses, or full: the game plays with a table in
    # memory and the page says once that winners will not be kept.
    browser.call("Emulation.setTouchEmulationEnabled", enabled=False)
    for kind, script, said in [
            ("full", "localStorage.clear(); Storage.prototype.setItem = () => { throw new DOMException('full', "
                     "'QuotaExceededError'); };", "storage for this page is full"),
            ("refused", "Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('denied', "
                        "'SecurityError'); } });", "does not let the page store")]:
        injected = browser.call("Page.addScriptToEvaluateOnNewDocument", source=script)
        page.open()
        wait_field(page)
        # Where nothing can be stored, every visit is the first: the help shows.
        page.close_help()
        page.until(f"the note on {kind} storage", lambda: said in page.notice())
        check(page.notice().count("winners will not be kept") == 1, f"{kind} storage: {page.notice()!r}")
        page.press("Escape")
        page.until(f"the table and the prompt with {kind} storage",
                   lambda: page.shows("TABULKA VITEZU") and page.shows("VOREN") and page.shows("Dalsi hra"))
        check(b'"VOREN","' in page.stored(), f"{kind} storage: no table in the page's memory")
        browser.call("Page.removeScriptToEvaluateOnNewDocument", identifier=injected["identifier"])
        print(f"ok: {kind} storage: the game plays, Esc shows the table and the prompt; the page says {page.notice()!r}")

    check_viewports(page, shots)
    check_offline(page)
    check_new_build(page, site)
    check(not page.errors, f"errors in the page's console: {page.errors}")
    print("ok: no error in the page's console")
    # Last, as they fill the console with the errors they cause.
    check_loading(page, site)


if __name__ == "__main__":
    main()
    print("PASS")
