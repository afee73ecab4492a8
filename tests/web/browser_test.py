#!/usr/bin/python3
"""The browser build, played by touch in headless Chromium.

Plays the demo script's path (tools/demo.script, then a save into slot 2) with
touch events through Chromium's DevTools protocol, compares the game's dumps and
the saved slot with the native build's for the same path, reloads the page and
finds the slot again, turns the tablet, and leaves screenshots in out/web-test/.
Only Debian packages: chromium and python3-websockets.

  tests/web/browser_test.py --web build/web --top . --native build/release/zorvanta
"""
import argparse
import asyncio
import base64
import importlib.machinery
import json
import math
import os
import re
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import types
import urllib.request

import websockets

# The demo is played on a 16:9 screen at one device pixel per CSS pixel, so the
# browser's canvas has the same pixels as the native run.
WIDTH, HEIGHT = 1280, 720
# The save at the end of the path, as a child does it.
SAVE_STEPS = """
click "Hide Toggle"
wait 0.6
click "Save Button"
wait 0.3
click Slot2
frames 2
click "Save Confirm"
wait 3.5
dump saved.json
"""
# Values that follow the clock rather than the path: the browser's frames take
# real time, the native run's a fixed 1/60 s.
CLOCK_KEYS = {"frame", "time"}
# Both builds: a returning player, and the device clock started at the same moment
# (the browser's would be the real one), so a reminder falls on the same day.
GAME_OPTIONS = ["--pref", "tutorial=1", "--clock", "2026-12-25 22:30:00"]
TOLERANCE = 2e-3


class Failure(Exception):
    pass


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def words(line):
    return shlex.split(line, comments=True, posix=True)


def parse_script(text):
    commands = []
    for number, line in enumerate(text.splitlines(), 1):
        w = words(line)
        if w:
            commands.append((number, w))
    return commands


# --- DevTools protocol ----------------------------------------------------------
class Page:
    def __init__(self, socket):
        self.socket = socket
        self.next_id = 0
        self.pending = {}
        self.events = []
        self.downloads = []
        self.network = []
        self.reader = asyncio.ensure_future(self._read())

    async def _read(self):
        try:
            await self._read_all()
        except websockets.ConnectionClosed:
            pass  # the browser was closed

    async def _read_all(self):
        async for text in self.socket:
            message = json.loads(text)
            if "id" in message and message["id"] in self.pending:
                self.pending.pop(message["id"]).set_result(message)
            elif message.get("method") in ("Browser.downloadWillBegin", "Browser.downloadProgress"):
                self.downloads.append(message["params"])
            elif message.get("method", "").startswith("Network."):
                self.network.append(message)
            elif message.get("method") == "Runtime.exceptionThrown":
                self.events.append(message["params"]["exceptionDetails"].get("text", "exception"))
            elif message.get("method") == "Runtime.consoleAPICalled":
                args = message["params"]["args"]
                self.events.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))

    async def call(self, method, **params):
        self.next_id += 1
        future = asyncio.get_running_loop().create_future()
        self.pending[self.next_id] = future
        await self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        reply = await asyncio.wait_for(future, 120)
        if "error" in reply:
            raise Failure(f"{method}: {reply['error']}")
        return reply["result"]

    async def js(self, expression):
        result = await self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure(f"in the page: {expression}: {result['exceptionDetails'].get('exception', {}).get('description')}")
        return result["result"].get("value")


class Game:
    """The running page, seen through the game's own calls (app/Browser.cpp)."""

    def __init__(self, page, out):
        self.page = page
        self.out = out
        self.ratio = 1.0
        self.dumps = []
        # The same path for the native build: every touch as the game received it.
        self.trace = []
        self.last = (0, 0)
        self.down = False
        self.stepped = False

    async def status(self):
        text = await self.page.js("window.Module && Module.ccall ? Module.ccall('zorvanta_status', 'string', [], []) : ''")
        return json.loads(text) if text else None

    async def wait_started(self, timeout=120):
        start = time.monotonic()
        while time.monotonic() - start < timeout:
            s = await self.status() if await self.page.js("typeof Module !== 'undefined' && !!Module.calledRun") else None
            if s and s["running"] and s["frame"] > 5:
                return time.monotonic() - start
            await asyncio.sleep(0.1)
        raise Failure("the game did not start in the page: " + " | ".join(self.page.events[-5:]))

    async def wait_content(self, timeout=60):
        """Until the pictures behind the menu have arrived (the page fetches them after the menu's first frame)."""
        start = time.monotonic()
        while not await self.page.js("Module.zorvantaContentArrived('Build') === 1"):
            if time.monotonic() - start > timeout:
                raise Failure("the rest of the game did not arrive: " + " | ".join(self.page.events[-5:]))
            await asyncio.sleep(0.05)

    async def advance(self, n):
        await self.page.js(f"Module.ccall('zorvanta_advance', null, ['number'], [{n}])")

    async def frames(self, n=1):
        """Lets exactly n frames of 1/60 s pass (after lockstep()), else waits for n."""
        first = (await self.status())["frame"]
        if self.stepped:
            await self.advance(n)
        while (await self.status())["frame"] < first + n:
            await asyncio.sleep(0.003)

    async def seconds(self, s):
        # As the native runner counts them: frames until the game time has moved on by s.
        until = (await self.status())["time"] + s - 1e-9
        if self.stepped and s > 2 / 60:
            await self.frames(int(s * 60) - 1)
        while (await self.status())["time"] < until:
            await self.frames(1)

    async def lockstep(self, on):
        self.stepped = on
        await self.advance(0 if on else -1)

    async def locate(self, word):
        text = await self.page.js(f"Module.ccall('zorvanta_locate', 'string', ['string'], [{json.dumps(word)}])")
        if text.startswith("error"):
            raise Failure(f"{word}: {text}")
        x, y = (float(v) for v in text.split())
        return x / self.ratio, y / self.ratio

    def received(self, at):
        """Where the game sees a touch at whole CSS pixels: SDL divides by the
        canvas's CSS size into a float, the game multiplies by its pixels."""
        s = self.screen
        return tuple(f32(f32(v / css) * pixels) for v, css, pixels in
                     ((at[0], s["width"] / self.ratio, s["width"]), (at[1], s["height"] / self.ratio, s["height"])))

    async def touch(self, kind, at):
        at = (round(at[0]), round(at[1])) if kind != "touchEnd" else self.last
        self.last = at
        points = [] if kind == "touchEnd" else [{"x": at[0], "y": at[1], "id": 0, "radiusX": 4, "radiusY": 4, "force": 1}]
        await self.page.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)
        x, y = self.received(at)
        phase = {"touchStart": "down", "touchMove": "move", "touchEnd": "up"}[kind]
        # A finger that is down cannot go down again: the browser moves it.
        if phase == "down" and self.down:
            phase = "move"
        self.down = phase != "up"
        self.trace.append(f"touch {phase} 0 {x!r},{y!r}")
        await self.frames(1)

    async def tap(self, at):
        await self.touch("touchStart", at)
        await self.touch("touchEnd", at)

    async def screenshot(self, name):
        shot = await self.page.call("Page.captureScreenshot", format="png")
        with open(os.path.join(self.out, name), "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    async def dump(self, name):
        path = "/zorvanta/cache/" + name
        if not await self.page.js(f"Module.ccall('zorvanta_dump', 'number', ['string'], [{json.dumps(path)}])"):
            raise Failure(f"the dump {name} was not written")
        text = await self.page.js(f"FS.readFile({json.dumps(path)}, {{encoding: 'utf8'}})")
        with open(os.path.join(self.out, name), "w") as f:
            f.write(text)
        return json.loads(text)

    async def play(self, commands):
        """Plays a script the way the native runner does, by real touches."""
        self.screen = await self.status()
        for number, w in commands:
            verb = w[0]
            if verb in ("frames", "wait", "screenshot", "dump", "quit"):
                self.trace.append(shlex.join(w))
            try:
                if verb == "frames":
                    await self.frames(int(w[1]))
                elif verb == "wait":
                    await self.seconds(float(w[1]))
                elif verb == "click":
                    await self.tap(await self.locate("ui:" + w[1]))
                elif verb == "tap":
                    await self.tap(await self.locate(w[1]))
                elif verb == "doubletap":
                    at = await self.locate(w[1])
                    start = (await self.status())["time"]
                    await self.tap(at)
                    pause = 0.1 - ((await self.status())["time"] - start)
                    await self.seconds(pause)
                    self.trace.append(f"wait {pause!r}")
                    await self.tap(at)
                elif verb == "touch":
                    kind = {"down": "touchStart", "move": "touchMove", "stay": "touchMove", "up": "touchEnd"}[w[1]]
                    await self.touch(kind, await self.locate(w[3]))
                elif verb == "drag":
                    a, b = await self.locate(w[1]), await self.locate(w[2])
                    steps = int(w[3]) if len(w) > 3 else 10
                    await self.touch("touchStart", a)
                    for i in range(1, steps + 1):
                        t = i / steps
                        await self.touch("touchMove", (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
                    await self.touch("touchEnd", b)
                elif verb == "screenshot":
                    await self.frames(1)
                    await self.screenshot(w[1])
                elif verb == "dump":
                    self.dumps.append(await self.dump(f"{len(self.dumps) + 1}-{w[1]}"))
                elif verb == "quit":
                    break
                else:
                    raise Failure(f"the command {verb} is not known here")
            except Failure as e:
                raise Failure(f"script line {number}: {e}") from None


# --- Comparing with the native build ------------------------------------------------
def differences(a, b, path="", found=None):
    found = [] if found is None else found
    if len(found) > 20:
        return found
    if isinstance(a, dict) and isinstance(b, dict):
        for k in sorted(set(a) | set(b)):
            if k in CLOCK_KEYS:
                continue
            if k not in a or k not in b:
                found.append(f"{path}/{k}: only in {'native' if k in a else 'browser'}")
            else:
                differences(a[k], b[k], f"{path}/{k}", found)
    elif isinstance(a, list) and isinstance(b, list):
        if len(a) != len(b):
            found.append(f"{path}: {len(a)} entries natively, {len(b)} in the browser")
        for i, (x, y) in enumerate(zip(a, b)):
            name = x.get("path", i) if isinstance(x, dict) else i
            differences(x, y, f"{path}[{name}]", found)
    elif isinstance(a, (int, float)) and isinstance(b, (int, float)) and not isinstance(a, bool):
        if not math.isclose(a, b, rel_tol=TOLERANCE, abs_tol=TOLERANCE):
            found.append(f"{path}: {a} natively, {b} in the browser")
    elif a != b:
        found.append(f"{path}: {a!r} natively, {b!r} in the browser")
    return found


def comparable(dump):
    """The parts of a dump that the path decides (the log and sounds keep their order, not their times)."""
    keep = dict(dump)
    # The browser has no ads service: its loads fail with a log line the desktop stand-in never writes.
    # The browser's SDL reports the page hidden and shown again as it makes the window.
    keep["log"] = [line["text"] for line in dump.get("log", []) if "no ads service" not in line["text"]
                   and not (line.get("frame", 0) <= 1 and line["text"].startswith("The window is"))]
    keep["audio"] = [a["clip"] for a in dump.get("audio", [])]
    keep["services"] = [(s["kind"], s["details"]) for s in dump.get("services", []) if s["kind"] != "ads"]
    return keep


def run_native(native, script_text, work):
    os.makedirs(work, exist_ok=True)
    # Each dump gets its own file, numbered as in the browser.
    names = []
    lines = []
    for line in script_text.splitlines():
        w = words(line)
        if w and w[0] == "dump":
            names.append(f"{len(names) + 1}-{w[1]}")
            line = f"dump {names[-1]}"
        lines.append(line)
    with open(os.path.join(work, "path.script"), "w") as f:
        f.write("\n".join(lines) + "\n")
    subprocess.run([native, "--headless", "--script", "path.script", "--screen", f"{WIDTH}x{HEIGHT}", "--dpi", "160",
                    *GAME_OPTIONS, "--data-dir", "data", "--config-dir", "config", "--cache-dir", "cache"],
                   cwd=work, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=600)
    dumps = []
    for name in names:
        with open(os.path.join(work, name)) as f:
            dumps.append(json.load(f))
    return dumps


# --- The session ------------------------------------------------------------------------
def serve(folder, top):
    """The build as scripts/web-host sends it: compressed, typed, with cache headers."""
    loader = importlib.machinery.SourceFileLoader("web_host", os.path.join(top, "scripts", "web-host"))
    host = types.ModuleType(loader.name)
    loader.exec_module(host)
    return host.start(folder)


def start_chromium(profile):
    chromium = shutil.which("chromium") or "/usr/bin/chromium"
    process = subprocess.Popen(
        [chromium, "--headless=new", "--no-sandbox", "--remote-debugging-port=0", f"--user-data-dir={profile}",
         "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run", "--mute-audio",
         f"--window-size={WIDTH},{HEIGHT}", "about:blank"],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        line = process.stderr.readline()
        m = re.search(r"DevTools listening on ws://127.0.0.1:(\d+)/", line)
        if m:
            threading.Thread(target=lambda: process.stderr.read(), daemon=True).start()
            return process, int(m.group(1))
    process.kill()
    raise Failure("Chromium did not start")


async def open_page(port):
    targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
    target = next(t for t in targets if t["type"] == "page")
    socket = await websockets.connect(target["webSocketDebuggerUrl"], max_size=64 * 1024 * 1024)
    page = Page(socket)
    for domain in ("Page", "Runtime"):
        await page.call(f"{domain}.enable")
    return page


async def set_screen(page, width, height, ratio):
    await page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                    mobile=True, screenOrientation={"type": "landscapePrimary" if width >= height else "portraitPrimary",
                                                    "angle": 90 if width >= height else 0})
    await page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


def check(condition, what, failures):
    print(("ok    " if condition else "FAIL  ") + what)
    if not condition:
        failures.append(what)


def page_setup(more=""):
    """What runs in the page before its own script: the game's options for the test."""
    # A finished first play, as scripts/play's demo, on the same calendar as the native run.
    # No full screen: entering it resizes the page, which the native run cannot follow
    # (the layouts' case asks for it).
    return (f"window.zorvantaExtraArguments = {json.dumps(GAME_OPTIONS)};"
            "Element.prototype.requestFullscreen = undefined;" + more)


async def session(args, server, failures):
    out = args.out
    with open(os.path.join(args.top, "tools", "demo.script")) as f:
        script_text = f.read() + SAVE_STEPS

    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    profile = tempfile.mkdtemp(prefix="zorvanta-chromium-")
    chromium, port = start_chromium(profile)
    page = game = None
    try:
        page = await open_page(port)
        await set_screen(page, WIDTH, HEIGHT, 1)
        await page.call("Page.addScriptToEvaluateOnNewDocument", source=page_setup())
        loading_seen = []
        await page.call("Page.navigate", url=url)
        for _ in range(200):
            shown = await page.js("(() => { const l = document.getElementById('loading');"
                                  " return l ? [getComputedStyle(l).display, l.getAttribute('aria-valuenow')] : null })()")
            if shown:
                loading_seen.append(shown)
                if shown[0] != "none" and shown[1] not in (None, "0"):
                    break
            await asyncio.sleep(0.02)
        game = Game(page, out)
        startup = await game.wait_started()
        print(f"info  the page started the game in {startup:.1f} s")
        check(any(s[0] != "none" for s in loading_seen), "the loading picture shows while the package downloads", failures)
        check(await page.js("getComputedStyle(document.getElementById('loading')).display") == "none"
              or await page.js("document.getElementById('loading').classList.contains('done')"),
              "the loading picture is gone once the game runs", failures)
        s = await game.status()
        check((s["width"], s["height"]) == (WIDTH, HEIGHT), f"the canvas fills the page ({s['width']}x{s['height']})", failures)
        check(await page.js("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'") != "running",
              "no sound before the first touch", failures)

        # The same frames as the native run: no scene change may wait for a download.
        await game.wait_content()
        await game.lockstep(True)
        await game.play(parse_script(script_text))
        await game.lockstep(False)
        check(await page.js("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'") == "running",
              "sound runs after the first touch", failures)
        check(await page.js("window.scrollX === 0 && window.scrollY === 0 && (visualViewport ? visualViewport.scale === 1 : true)"),
              "the touches neither scrolled nor zoomed the page", failures)

        if args.native:
            native_dumps = run_native(args.native, "\n".join(game.trace), os.path.join(out, "native"))
            for i, (native, browser) in enumerate(zip(native_dumps, game.dumps), 1):
                diff = differences(comparable(native), comparable(browser))
                check(not diff, f"dump {i} is the native build's for the same path", failures)
                for d in diff[:12]:
                    print("      " + d)
            slot_native = open(os.path.join(out, "native", "data", "Slot2.json"), "rb").read()
            slot_browser = (await page.js("Array.from(FS.readFile('/zorvanta/data/Slot2.json'))")) or []
            with open(os.path.join(out, "Slot2.json"), "wb") as f:
                f.write(bytes(slot_browser))
            check(bytes(slot_browser) == slot_native,
                  f"the saved slot is byte for byte the native build's ({len(slot_native)} bytes)", failures)

        # Frame rate and heap while the built house stands.
        s0, t0 = await game.status(), time.monotonic()
        await asyncio.sleep(3)
        s1, t1 = await game.status(), time.monotonic()
        fps_16x9 = (s1["frame"] - s0["frame"]) / (t1 - t0)
        # The wasm memory never shrinks: its size is the session's high-water mark.
        memory = [s1["heapSize"]]
        print(f"info  {fps_16x9:.1f} frames/s at {WIDTH}x{HEIGHT}; heap {s1['heapSize'] / 2**20:.0f} MB"
              f" ({s1['heapUsed'] / 2**20:.0f} MB allocated between frames)")

        # Reload: the slot and the preferences come back from the browser's storage.
        await page.call("Page.reload", ignoreCache=True)
        await asyncio.sleep(0.5)
        await game.wait_started()
        check(await page.js("FS.analyzePath('/zorvanta/data/Slot2.json').exists"), "after a reload the slot is still there", failures)
        check(await page.js("FS.analyzePath('/zorvanta/config/prefs.json').exists"), "after a reload the preferences are still there", failures)
        await game.play(parse_script('frames 20\nclick "Play Button"\nwait 1.5\nclick "Save Button"\nwait 0.5\n'
                                     'screenshot 7-reloaded-slots.png\ndump reloaded.json\n'))
        objects = game.dumps[-1]["objects"]
        # A slot that holds a building shows its house (a photo or an icon); an empty one shows neither.
        shown = {}
        for o in objects:
            m = re.search(r"/Slots/(Slot\d)/(Photo|Icon)$", o["path"])
            if m:
                shown[m.group(1)] = shown.get(m.group(1), False) or o["activeInHierarchy"]
        check(shown.get("Slot2") is True and shown.get("Slot1") is False,
              "the game finds the saved slot after the reload", failures)
        await game.play(parse_script('click "Save Panel/Card/Close Button"\nwait 0.3\n'))

        # A tablet at its own density, turned from landscape to portrait.
        await set_screen(page, 1024, 768, 2)
        await game.frames(10)
        s = await game.status()
        check((s["width"], s["height"], round(s["dpi"])) == (2048, 1536, 320),
              f"a tablet's canvas has its device pixels and density ({s['width']}x{s['height']}, {s['dpi']} dpi)", failures)
        await game.screenshot("8-tablet.png")
        t0, f0 = time.monotonic(), s["frame"]
        await asyncio.sleep(3)
        s = await game.status()
        fps_tablet = (s["frame"] - f0) / (time.monotonic() - t0)
        print(f"info  {fps_tablet:.1f} frames/s at 2048x1536")
        await set_screen(page, 768, 1024, 2)
        await game.frames(10)
        s = await game.status()
        check((s["width"], s["height"]) == (1536, 2048), f"turning the tablet turns the canvas ({s['width']}x{s['height']})", failures)
        await game.screenshot("9-tablet-portrait.png")
        # Sharing the photo: this browser has no share sheet for files, so it is downloaded.
        await page.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=out, eventsEnabled=True)
        await set_screen(page, 1024, 768, 2)
        game.ratio = 2
        await page.call("Page.reload", ignoreCache=True)
        await asyncio.sleep(0.5)
        await game.wait_started()
        await game.wait_content()
        await game.lockstep(True)
        await game.play(parse_script('frames 10\nclick "Houses Button"\nwait 3\nclick Slot2\nwait 7\n'
                                     'screenshot 10-viewing.png\nclick "Share Button"\nwait 0.5\n'
                                     # a grown-ups' step: the gate's question first
                                     'click "Parental Gate/Card/Answers/Answer 0"\nframes 2\n'
                                     'click "Parental Gate/Card/Answers/Answer 0"\nframes 2\n'
                                     'click "Parental Gate/Card/Answers/Answer 0"\nwait 0.3\n'
                                     'click "Parental Gate/Card/Success Panel/Continue Button"\nwait 2\n'))
        await game.lockstep(False)
        for _ in range(100):
            if any(d.get("state") == "completed" for d in page.downloads):
                break
            await asyncio.sleep(0.1)
        names = [d["suggestedFilename"] for d in page.downloads if "suggestedFilename" in d]
        photo = os.path.join(out, names[0]) if names else ""
        with open(photo, "rb") if photo and os.path.exists(photo) else open(os.devnull, "rb") as f:
            head = f.read(8)
        check(head == b"\x89PNG\r\n\x1a\n", f"sharing the photo downloads it where there is no share sheet ({names})", failures)
        s = await game.status()
        memory.append(s["heapSize"])
        check(max(memory) <= 256 * 2**20, f"the heap stays within 256 MB ({max(memory) / 2**20:.0f} MB at most)", failures)
        errors = [e for e in page.events if "rror" in e]
        check(not errors, "no errors in the page's console", failures)
        for e in errors[:5]:
            print("      " + e)
        with open(os.path.join(out, "figures.json"), "w") as f:
            json.dump({"fps_1280x720": fps_16x9, "fps_2048x1536": fps_tablet, "heap": max(memory),
                       "startup_seconds": startup}, f, indent=1)
    except Failure:
        if game:
            await game.screenshot("failure.png")
            await game.dump("failure.json")
        raise
    finally:
        with open(os.path.join(out, "console.txt"), "w") as f:
            f.write("\n".join(page.events if page else []) + "\n")
        chromium.terminate()
        chromium.wait(10)
        shutil.rmtree(profile, ignore_errors=True)


# --- The game as an app on a parent's tablet ------------------------------------------
TABLET = (1024, 768, 2)
# A building with one part, left standing until the build screen has kept it as the draft.
BUILD_STEPS = ('click "Play Button"\nwait 1.5\nclick "Build Toggle"\nwait 1.2\nclick "Grid/Bungalow Base"\n'
               'wait 0.5\nclick "Build Toggle"\nwait 3\n')


# A save as a child makes it, into the given slot.
def save_steps(slot):
    return f'click "Save Button"\nwait 0.4\nclick {slot}\nframes 2\nclick "Save Confirm"\nwait 3.5\n'


class Visit:
    """A fresh browser (its own profile: no storage, no service worker) with the page's
    setup in place, closed with everything it started."""

    def __init__(self, args, server, screen=TABLET, setup=None, name="visit"):
        self.args, self.server, self.screen, self.setup, self.name = args, server, screen, setup, name
        self.origin = f"http://127.0.0.1:{server.server_address[1]}"
        self.url = self.origin + "/index.html"

    async def __aenter__(self):
        self.profile = tempfile.mkdtemp(prefix="zorvanta-chromium-")
        self.chromium, port = start_chromium(self.profile)
        try:
            self.page = await open_page(port)
            await set_screen(self.page, *self.screen)
            await self.page.call("Page.addScriptToEvaluateOnNewDocument",
                                 source=self.setup if self.setup is not None else page_setup())
            self.game = Game(self.page, self.args.out)
            self.game.ratio = self.screen[2]
        except BaseException:
            self.close()
            raise
        return self

    async def open(self):
        await self.page.call("Page.navigate", url=self.url)
        await asyncio.sleep(0.3)
        await self.game.wait_started()

    async def dump(self, name):
        return await self.game.dump(f"{self.name}-{name}")

    async def screenshot(self, name):
        await self.game.screenshot(f"{self.name}-{name}")

    def close(self):
        with open(os.path.join(self.args.out, f"{self.name}-console.txt"), "w") as f:
            f.write("\n".join(self.page.events if hasattr(self, "page") else []) + "\n")
        self.chromium.terminate()
        try:
            self.chromium.wait(10)
        except subprocess.TimeoutExpired:
            self.chromium.kill()
        shutil.rmtree(self.profile, ignore_errors=True)

    async def __aexit__(self, kind, error, trace):
        if kind is Failure and hasattr(self, "game"):
            try:
                await self.screenshot("failure.png")
            except Exception:
                pass
        self.close()


async def until(page, expression, what, timeout=60):
    start = time.monotonic()
    while not await page.js(expression):
        if time.monotonic() - start > timeout:
            raise Failure(f"{what} did not happen in {timeout} s: " + " | ".join(page.events[-5:]))
        await asyncio.sleep(0.05)


def missing_content(events):
    """Log lines of pictures or sounds the game asked for and did not find."""
    return [e for e in events if re.search(r"There is no (sound|picture|sprite|template)|cannot be read|not found", e)]


async def installable_offline(args, server, failures):
    async with Visit(args, server, name="app") as v:
        await v.page.call("Network.enable")
        await v.open()
        await v.game.wait_content()
        # The service worker comes once everything is there, and fills its cache.
        await until(v.page, "navigator.serviceWorker.ready.then(r => !!r.active && r.active.state === 'activated')",
                    "the service worker's start")
        errors = (await v.page.call("Page.getInstallabilityErrors"))["installabilityErrors"]
        check(not errors, f"Chromium reports no installability errors {[e['errorId'] for e in errors]}", failures)
        manifest = await v.page.js("fetch('manifest.webmanifest').then(r => r.json())")
        check((manifest["display"], manifest["start_url"], manifest["scope"], manifest["orientation"]) ==
              ("fullscreen", "./", "./", "any") and {"192x192", "512x512"} <= {i["sizes"] for i in manifest["icons"]},
              "the manifest opens full screen in any orientation from the page's own folder, with installers' icons",
              failures)
        failed = [m["params"]["response"]["url"] for m in v.page.network if m["method"] == "Network.responseReceived"
                  and m["params"]["response"]["status"] >= 400]
        check(not failed, f"every file the page asks for is there (favicon, touch icon) {failed}", failures)
        # Offline from here on: the second start comes from the service worker's cache.
        await v.page.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                          uploadThroughput=-1)
        await v.page.call("Page.reload", ignoreCache=False)
        await asyncio.sleep(0.3)
        await v.game.wait_started()
        await v.game.frames(20)
        await v.screenshot("offline-menu.png")
        check((await v.dump("offline.json"))["scene"] == "MainMenu", "offline after one visit, the game reaches its menu",
              failures)
        await v.game.wait_content(timeout=20)
        check(not missing_content(v.page.events), "offline, the game finds every picture and sound", failures)


async def slow_first_visit(args, server, failures):
    """The first visit at 10 Mbit/s with a 60 ms round trip, as a tablet on a slow line."""
    async with Visit(args, server, name="slow") as v:
        await v.page.call("Network.enable")
        await v.page.call("Network.emulateNetworkConditions", offline=False, latency=60,
                          downloadThroughput=10e6 / 8, uploadThroughput=5e6 / 8)
        start = time.monotonic()
        await v.page.call("Page.navigate", url=v.url)
        while True:
            s = await v.game.status() if await v.page.js("!!(window.Module && Module.calledRun)") else None
            if s and s["frame"] >= 1:
                break
            if time.monotonic() - start > 60:
                raise Failure("no menu frame in a minute on the slow line")
            await asyncio.sleep(0.02)
        first_frame = time.monotonic() - start
        before = {m["params"]["requestId"] for m in v.page.network if m["method"] == "Network.loadingFinished"}
        await v.screenshot("menu.png")
        # Straight to the build screen: it waits for the rest, its bar following the download.
        await v.game.play(parse_script('click "Play Button"\nwait 0.5\nscreenshot slow-waiting.png\n'))
        await until(v.page, "Module.zorvantaContentArrived('Build') === 1", "the rest of the game's arrival", 60)
        await until(v.page, "navigator.serviceWorker.ready.then(r => !!r.active)", "the service worker's start")
        await asyncio.sleep(2)
        await v.game.frames(10)
        built = await v.dump("build.json")
        await v.screenshot("build.png")
        names, sizes, encodings = {}, {}, {}
        for m in v.page.network:
            p = m["params"]
            if m["method"] == "Network.requestWillBeSent":
                names[p["requestId"]] = p["request"]["url"].rsplit("/", 1)[-1] or "./"
            elif m["method"] == "Network.responseReceived":
                encodings[p["requestId"]] = {k.lower(): v for k, v in p["response"]["headers"].items()}.get(
                    "content-encoding", "")
            elif m["method"] == "Network.loadingFinished":
                sizes[p["requestId"]] = p["encodedDataLength"]
        first = sum(n for r, n in sizes.items() if r in before)
        whole = sum(sizes.values())
        print("info  downloads on the slow line (bytes on the wire, encoding, before the first menu frame):")
        for r, n in sorted(sizes.items(), key=lambda item: (item[0] not in before, -item[1])):
            print(f"info    {names.get(r, r)[:40]:40} {n:>9} {encodings.get(r, '') or '-':6} "
                  f"{'before' if r in before else 'after'}")
        print(f"info  first menu frame after {first_frame:.1f} s, {first / 1e6:.2f} MB before it, "
              f"{whole / 1e6:.2f} MB in all")
        check(first_frame <= 4.0, f"the first menu frame comes within 4 s at 10 Mbit/s, 60 ms ({first_frame:.1f} s)",
              failures)
        check(first <= 4e6, f"at most 4 MB come before the first menu frame ({first / 1e6:.2f} MB)", failures)
        check(whole <= 10e6, f"the whole game is at most 10 MB on the wire ({whole / 1e6:.2f} MB)", failures)
        check(all(encodings.get(r) in ("br", "gzip") for r, name in names.items()
                  if r in sizes and re.search(r"\.(js|wasm|pack|html)$|/$", name + "/" if name == "./" else name)),
              "the page, the program and the packs come compressed", failures)
        check(built["scene"] == "Build", "the build screen opens once its pictures are in", failures)
        check(not missing_content(v.page.events), "no picture or sound is missing while the rest arrives", failures)


# How each storage trouble is made, and how it goes away again.
STORAGE_TROUBLE = [
    # name, page setup, quota (bytes) or None, card at the start, card after the first save
    ("missing", "Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});", None,
     "visit", None),
    ("blocked", "window.zorvantaOpen = IDBFactory.prototype.open; IDBFactory.prototype.open = function () {"
                " throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };",
     None, "visit", "unsaved"),
    ("full", "", 1, None, "unsaved"),
]
# The browser is asked to keep the houses at the first save: count the asks.
COUNT_KEEP_ASKS = ("window.zorvantaKeepAsks = 0; if (navigator.storage && navigator.storage.persist) {"
                   " const ask = navigator.storage.persist.bind(navigator.storage);"
                   " navigator.storage.persist = () => { window.zorvantaKeepAsks++; return ask(); }; }")
STORED_KEYS = """new Promise(done => {
  try {
    const open = window.zorvantaOpen || IDBFactory.prototype.open;
    const request = open.call(indexedDB, '/zorvanta/data');
    request.onsuccess = () => {
      try {
        const keys = request.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => { done(keys.result.map(String)); request.result.close(); };
        keys.onerror = () => done([]);
      } catch (e) { done([]); }
    };
    request.onerror = () => done([]);
  } catch (e) { done([]); }
})"""


async def storage_cases(args, server, failures):
    for name, trouble, quota, start_card, save_card in STORAGE_TROUBLE:
        async with Visit(args, server, setup=page_setup(COUNT_KEEP_ASKS + trouble), name="storage-" + name) as v:
            if quota is not None:
                await v.page.call("Storage.overrideQuotaForOrigin", origin=v.origin, quotaSize=quota)
            await v.open()
            await v.game.wait_content()
            await v.game.frames(5)
            card = lambda: v.page.js("document.getElementById('shade').hidden ? null : document.getElementById('shade').dataset.kind")
            await v.screenshot("start.png")
            check(await card() == start_card, f"{name} storage: the card at the start is {start_card}", failures)
            await v.page.js("document.getElementById('card-ok').click()")
            await v.game.play(parse_script(BUILD_STEPS))
            await until(v.page, "!zorvantaStorage.syncing", "the copy to the store")
            # (Where the store refuses it, the draft already brought the card: the house is not kept.)
            draft_card = await card()
            await v.page.js("document.getElementById('card-ok').click()")
            await v.game.play(parse_script(save_steps("Slot2")))
            await until(v.page, "!zorvantaStorage.syncing", "the copy to the store")
            await v.game.frames(5)
            await v.screenshot("saved.png")
            check(draft_card == save_card and await card() == save_card,
                  f"{name} storage: the kept draft and then a save show the card {save_card}", failures)
            if name != "missing":
                check(await v.page.js("window.zorvantaKeepAsks") >= 1,
                      f"{name} storage: the first save asks the browser to keep the houses", failures)
            # The trouble goes away; the next save must get through.
            if name == "blocked":
                await v.page.js("IDBFactory.prototype.open = window.zorvantaOpen; true")
            if quota is not None:
                await v.page.call("Storage.overrideQuotaForOrigin", origin=v.origin)
            await v.page.js("document.getElementById('card-ok').click()")
            await v.game.play(parse_script(save_steps("Slot3")))
            await until(v.page, "!zorvantaStorage.syncing", "the copy to the store")
            await v.game.frames(5)
            await v.screenshot("saved-again.png")
            kept = await v.page.js(STORED_KEYS) if name != "missing" else []
            in_memory = await v.page.js("['Slot2', 'Slot3'].every(s => FS.analyzePath('/zorvanta/data/' + s + '.json').exists)")
            if name == "missing":
                check(in_memory and await card() is None,
                      "missing storage: both houses are kept for the visit, with no card in the way", failures)
            else:
                shown = await card()
                check(shown is None and {"/zorvanta/data/Slot2.json", "/zorvanta/data/Slot3.json"} <= set(kept),
                      f"{name} storage: once it comes back, the next save stores both houses "
                      f"(card {shown}, stored {sorted(k.rsplit('/', 1)[-1] for k in kept)})", failures)


async def leaving_mid_build(args, server, failures):
    async with Visit(args, server, name="leaving") as v:
        await v.open()
        await v.game.wait_content()
        await v.game.play(parse_script('click "Play Button"\nwait 1.5\nclick "Build Toggle"\nwait 1.2\n'
                                       'click "Grid/Bungalow Base"\nwait 0.3\n'))
        await v.screenshot("before.png")
        # Leaving the page (its pagehide) without Back, before the build screen kept the
        # house by itself (once it has stood still for a moment): the house must come back.
        await v.page.call("Page.reload", ignoreCache=False)
        await asyncio.sleep(0.3)
        await v.game.wait_started()
        await v.game.wait_content()
        await v.game.play(parse_script('frames 5\nclick "Play Button"\nwait 2\n'))
        await v.screenshot("after.png")
        back = await v.dump("after.json")
        check(any(o["path"] == "Building/Bungalow Base" for o in back["objects"]),
              "a reload after leaving mid-build brings the house back", failures)


def layout_problems(dump, root, away=""):
    """Controls a finger uses under `root` that overlap another or leave the screen (the
    dump's screen rectangles; the rules of the native screen-fit scenario)."""
    by_path = {o["path"]: o for o in dump["objects"]}
    width, height = dump["screen"]["width"], dump["screen"]["height"]
    def box(o):
        r = o["ui"]["screenRect"]
        return r["x"], r["y"], r["width"], r["height"]
    def above(path):
        parts = path.split("/")
        return [by_path.get("/".join(parts[:i])) for i in range(1, len(parts))]
    def faded(path):
        return any(o and "ui" in o and "blocksInput" in o["ui"] and (o["ui"]["blocksInput"] is False or
                   o["ui"]["alpha"] < 0.05) for o in above(path) + [by_path[path]])
    def scrolled_out(path, b):
        for o in above(path):
            if o and "Mask" in o["components"]:
                w = box(o)
                if b[0] < w[0] - 1 or b[1] < w[1] - 1 or b[0] + b[2] > w[0] + w[2] + 1 or b[1] + b[3] > w[1] + w[3] + 1:
                    return True
        return False
    targets = []
    for o in dump["objects"]:
        path = o["path"]
        if (not path.startswith(root) or o["activeInHierarchy"] is not True or "ui" not in o or
                not any(c in ("Button", "Toggle", "Slider") for c in o["components"]) or
                o["ui"].get("interactable", True) is not True or faded(path) or (away and away in path)):
            continue
        b = box(o)
        if not scrolled_out(path, b):
            targets.append((path, b))
    problems = [f"{p} leaves the screen" for p, b in targets
                if b[0] < -0.5 or b[1] < -0.5 or b[0] + b[2] > width + 0.5 or b[1] + b[3] > height + 0.5]
    # One canvas draws in hierarchy order: the last element under a control's middle is on top.
    catchers = [(o["path"], box(o)) for o in dump["objects"] if o["activeInHierarchy"] is True and "ui" in o
                and o["ui"].get("raycastTarget") is True and not faded(o["path"])]
    for p, b in targets:
        x, y = b[0] + b[2] / 2, b[1] + b[3] / 2
        top = next((q for q, c in reversed(catchers) if c[0] <= x <= c[0] + c[2] and c[1] <= y <= c[1] + c[3]), p)
        if top != p and not top.startswith(p + "/"):
            problems.append(f"{p} is covered by {top}")
    for i, (pa, a) in enumerate(targets):
        for pb, b in targets[i + 1:]:
            if pb.startswith(pa + "/") or pa.startswith(pb + "/"):
                continue
            if a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]:
                problems.append(f"{pa} overlaps {pb}")
    return problems


# Screens a parent's device may show in CSS pixels: a phone whose browser bars take
# part of its height, and a tablet held upright.
LAYOUT_SCREENS = [("phone-bars", 915, 360, 2.625), ("upright-tablet", 768, 1024, 2)]
LAYOUT_STEPS = [("menu", "frames 10", "Interface/", ""),
                ("closed", 'click "Play Button"\nwait 2', "Interface/Main UI", "/Panel Dock/"),
                ("panel", 'click "Build Toggle"\nwait 0.8', "Interface/Main UI", ""),
                ("save", 'click "Build Toggle"\nwait 0.8\nclick "Save Button"\nwait 0.5', "Interface/Save Panel", "")]


async def layouts(args, server, failures):
    for name, width, height, ratio in LAYOUT_SCREENS:
        # Full screen is allowed here: the first touch asks for it.
        async with Visit(args, server, screen=(width, height, ratio), name=name,
                         setup=f"window.zorvantaExtraArguments = {json.dumps(GAME_OPTIONS)};") as v:
            await v.open()
            await v.game.wait_content()
            fills = await v.page.js("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                                    " return [r.left, r.top, r.width, r.height, innerWidth, innerHeight]; })()")
            check(fills[:2] == [0, 0] and fills[2:4] == fills[4:], f"{name}: the canvas fills the visible page {fills}",
                  failures)
            for state, steps, root, away in LAYOUT_STEPS:
                await v.game.play(parse_script(steps))
                await v.game.frames(2)
                await v.screenshot(f"{state}.png")
                problems = layout_problems(await v.dump(f"{state}.json"), root, away)
                check(not problems, f"{name} {width}x{height}, {state}: no overlaps, nothing off the edge", failures)
                for p in problems[:6]:
                    print("      " + p)
            asked = await v.page.js("!!document.fullscreenElement || !document.fullscreenEnabled")
            check(asked, f"{name}: the first touch asks for the full screen", failures)


async def hidden_tab(args, server, failures):
    async with Visit(args, server, name="hidden") as v:
        await v.open()
        await v.game.wait_content()
        await v.game.play(parse_script('click "Play Button"\nwait 1\n'))
        await until(v.page, "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running'",
                    "the sound's start")
        # Another tab in front hides this one.
        other = (await v.page.call("Target.createTarget", url="about:blank", background=False))["targetId"]
        await v.page.call("Target.activateTarget", targetId=other)
        await until(v.page, "document.visibilityState === 'hidden'", "the page's hiding", 10)
        await asyncio.sleep(0.3)
        f0 = (await v.game.status())["frame"]
        await asyncio.sleep(1.5)
        f1 = (await v.game.status())["frame"]
        sound = await v.page.js("Module.SDL2.audioContext.state")
        check(f1 == f0, f"a hidden tab draws no frames ({f1 - f0} in 1.5 s)", failures)
        check(sound != "running", f"a hidden tab plays no sound (its sound is {sound})", failures)
        targets = (await v.page.call("Target.getTargets"))["targetInfos"]
        mine = next(t["targetId"] for t in targets if t["type"] == "page" and t["targetId"] != other)
        await v.page.call("Target.closeTarget", targetId=other)
        await v.page.call("Target.activateTarget", targetId=mine)
        await until(v.page, "document.visibilityState === 'visible'", "the page's showing", 10)
        f2 = (await v.game.status())["frame"]
        await asyncio.sleep(1)
        f3 = (await v.game.status())["frame"]
        check(f3 > f2 + 10, f"shown again, the game goes on ({f3 - f2} frames in 1 s)", failures)
        check(await v.page.js("Module.SDL2.audioContext.state") == "running", "shown again, the sound goes on",
              failures)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--web", required=True, help="the browser build (build/web)")
    p.add_argument("--top", required=True, help="the source tree")
    p.add_argument("--native", help="the native zorvanta program to compare with")
    p.add_argument("--out", help="where screenshots and dumps go (default out/web-test)")
    p.add_argument("--only", help="numbers of the cases to run, comma-separated (default: all)")
    args = p.parse_args()
    args.out = os.path.abspath(args.out or os.path.join(args.top, "out", "web-test"))
    if args.native:
        args.native = os.path.abspath(args.native)
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    failures = []
    server = serve(args.web, args.top)
    cases = [("the demo path", session), ("an app a parent installs", installable_offline),
             ("a first visit on a slow line", slow_first_visit), ("storage a parent can trust", storage_cases),
             ("leaving mid-build", leaving_mid_build), ("phone and upright layouts", layouts),
             ("a hidden tab", hidden_tab)]
    only = set(args.only.split(",")) if args.only else None
    for number, (name, case) in enumerate(cases, 1):
        if only and str(number) not in only:
            continue
        print(f"== {name}")
        try:
            asyncio.run(case(args, server, failures))
        except Failure as e:
            failures.append(str(e))
            print("FAIL  " + str(e))
    server.shutdown()
    print(f"browser test: {'passed' if not failures else 'FAILED'}; screenshots in {args.out}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
