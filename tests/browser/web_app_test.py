#!/usr/bin/python3
"""The web build as an app on a tablet, in headless Chromium: the start menu comes after a small
first download and is whole while the rest of the game is held back on the way (the way into the
editor waits for it, frames going on); one visit keeps an offline copy; with the server stopped
a reload starts the game, a stroke paints the head, Back saves and the paint comes back after
another reload without network; a new version served replaces the old copy whole and the saved
paint survives it. Every request stays on the page's origin and the page's policy stops nothing.
Usage: web_app_test.py WEB_BUILD_DIR DESKTOP_BUILD [SHOTS_DIR]"""
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
from web_play_test import (check, FAILURES, mean, png_pixels, point, region, wait_state,  # noqa
                           zoom_into_head)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# The menu should be playable after at most this much has come over the network.
FIRST_FRAME_BUDGET = 6 * 1024 * 1024
# Less than ctest's limit, so that a hung run still stops its server and browser and deletes its
# folders.
OWN_TIMEOUT = 360
# Files this large are linked into the test's copies of the build, not copied: nothing the test
# runs writes them (a pack's name is its digest; build-web-app replaces, never rewrites, a file).
LINK_SIZE = 256 * 1024
STREAM = "*/stream.*.pack"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    def __init__(self, folder, port):
        self.proc = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(ROOT, "scripts", "serve-web"), folder, str(port)],
            stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        if "served at" not in line:
            raise RuntimeError(f"serve-web did not start: {line}")

    def stop(self):
        self.proc.terminate()
        self.proc.wait(10)


def transfer(b, until=None):
    """Bytes over the wire (compressed, headers too) of the page's requests sent before the wall
    time `until` (all, without it), and the addresses the page asked for. A request sent before
    the first frame counts whole: the frame may have waited for it."""
    urls, sent, sizes = {}, set(), 0
    events = list(b.events)
    for method, params, at in events:
        if method == "Network.requestWillBeSent":
            urls[params["requestId"]] = params["request"]["url"]
            if until is None or params["wallTime"] < until:
                sent.add(params["requestId"])
    for method, params, at in events:
        if method == "Network.loadingFinished" and params["requestId"] in sent:
            sizes += params.get("encodedDataLength", 0)
    return sizes, urls


def copy_build(build, to):
    """The build's folder, small files copied and large ones linked."""
    for folder, dirs, names in os.walk(build):
        dirs[:] = [d for d in dirs if d != "CMakeFiles"]
        out = os.path.join(to, os.path.relpath(folder, build))
        os.makedirs(out, exist_ok=True)
        for name in names:
            path = os.path.join(folder, name)
            if name.endswith((".o", ".a")) or not os.path.isfile(path):
                continue
            if os.path.getsize(path) >= LINK_SIZE:
                os.symlink(os.path.realpath(path), os.path.join(out, name))
            else:
                shutil.copy2(path, os.path.join(out, name))


def held_stream(b):
    """The request for the stream pack, held by the protocol's Fetch domain."""
    for method, params, _ in list(b.events):
        if method == "Fetch.requestPaused":
            return params["requestId"]
    return None


def menu_while_streaming(b, out):
    """The menu whole on the start pack alone; play waits, frames going on, for the stream."""
    check(b.eval("!Module.tikoStreamArrived"), "the stream is held back")
    missing = [t for _, t, _ in b.console if "there is no resource" in t or "missing" in t]
    check(not missing, "the menu finds everything it reads in the start pack: " +
          "; ".join(missing[:5]))
    check(b.eval("!navigator.serviceWorker.controller"), "no offline copy is made before the "
          "whole game is in")
    time.sleep(4.5)  # the menu's own arrival
    b.screenshot(os.path.join(out["shots"], "menu-streaming.png"))
    deadline = time.time() + 30
    while True:
        b.tap(*point(b, "PlayButton"))
        try:
            b.wait_for("Module.tikoDump().scene === 'LoadingScene'", 6)
            break
        except TimeoutError:
            if time.time() > deadline:
                raise
    frames = b.eval("Module.tikoFrames")
    time.sleep(3)
    check(b.eval("Module.tikoDump().scene") == "LoadingScene",
          "the way into the editor waits for the stream")
    check(b.eval("Module.tikoFrames") - frames > 30,
          "frames go on while it waits (%d in 3 s)" % (b.eval("Module.tikoFrames") - frames))


def open_head(b):
    b.wait_for("(Module.tikoDump().scene || '') === 'MenuScene'", 30)
    time.sleep(4.5)  # the menu's own arrival
    # The button answers once the menu has settled, which a loaded machine may delay.
    deadline = time.time() + 30
    while True:
        try:
            b.tap(*point(b, "PlayButton"))
            b.wait_for("Module.tikoDump().scene === 'EditCharacter_Velin'", 6)
            break
        except (RuntimeError, TimeoutError):
            if time.time() > deadline:
                raise
            time.sleep(0.5)
    if not zoom_into_head(b):
        return False
    time.sleep(1.5)
    return True


def version(b):
    return b.eval("Module.tikoAppVersion ? Module.tikoAppVersion() : null")


def cached_versions(b):
    return b.eval("caches.keys()")


def expected_version(folder):
    return open(os.path.join(folder, "sw.js")).readline().split("'")[1]


def run(build, desktop, shots, work, out):
    v1 = os.path.join(work, "v1")
    v2 = os.path.join(work, "v2")
    copy_build(build, v1)
    copy_build(build, v2)
    # The next version: the same game with a changed page.
    subprocess.run([os.path.join(ROOT, "scripts", "build-web-app"), desktop, v2,
                    "the next version"], check=True, stdout=subprocess.DEVNULL)
    first, second = expected_version(v1), expected_version(v2)
    check(first != second, f"the changed page makes a new version ({first}, {second})")
    port = free_port()
    origin = f"http://127.0.0.1:{port}"
    server = Server(v1, port)
    b = Browser(540, 960)
    try:
        b.send("Network.enable")
        # The stream is held on its way, to see the menu without it.
        b.send("Fetch.enable", patterns=[{"urlPattern": STREAM, "requestStage": "Request"}])
        asked = time.time()
        b.navigate(origin + "/index.html")
        b.wait_for("Module.tikoFirstFrame", 30)
        first_frame_at = b.eval("(performance.timeOrigin + Module.tikoFirstFrame) / 1000")
        b.wait_for("(Module.tikoDump().scene || '') === 'MenuScene'", 30)
        out["menu_seconds"] = time.time() - asked
        out["first_frame_seconds"] = b.eval("Module.tikoFirstFrame") / 1000
        time.sleep(1)  # the protocol's last events of those requests
        out["first_frame_bytes"], _ = transfer(b, until=first_frame_at)
        check(out["first_frame_bytes"] <= FIRST_FRAME_BUDGET,
              f"the menu's first frame came after {out['first_frame_bytes'] / 1e6:.2f} MB "
              f"(at most {FIRST_FRAME_BUDGET / 1e6:.2f} MB)")
        held, deadline = None, time.time() + 20
        while not held and time.time() < deadline:
            held = held_stream(b)
            time.sleep(0.1)
        stream_sent = [p["wallTime"] for m, p, _ in list(b.events)
                       if m == "Network.requestWillBeSent" and "/stream." in p["request"]["url"]]
        check(bool(held) and stream_sent and min(stream_sent) >= first_frame_at,
              "the stream is asked for after the first frame")
        menu_while_streaming(b, out)
        b.send("Fetch.continueRequest", requestId=held)
        b.send("Fetch.disable")
        check(bool(b.wait_for("Module.tikoDump().scene === 'EditCharacter_Velin'", 60)),
              "once the stream is in, the editor opens")
        # The offline copy is complete once the worker that holds it controls the page.
        b.wait_for("navigator.serviceWorker.controller !== null", 60)
        check(b.wait_for(f"Module.tikoAppVersion().then(v => v === '{first}')", 60),
              "the first visit keeps an offline copy")
        check(cached_versions(b) == [f"tiko-{first}"], f"one copy is kept: {cached_versions(b)}")
        out["total_bytes"], _ = transfer(b)
        check(b.eval("!!document.querySelector('link[rel=manifest]')"), "the page names its manifest")
        manifest = b.eval("fetch('manifest.webmanifest').then(r => r.json())")
        check(manifest.get("display") == "fullscreen" and manifest.get("orientation") == "portrait"
              and {"192x192", "512x512"} <= {i["sizes"] for i in manifest.get("icons", [])},
              "the manifest asks for full screen, portrait, and has the launcher's icon sizes")
        for icon in manifest.get("icons", []):
            size = b.eval(f"new Promise(r => {{ const i = new Image(); i.onload = () => "
                          f"r(i.naturalWidth + 'x' + i.naturalHeight); i.onerror = () => r(null);"
                          f" i.src = '{icon['src']}'; }})")
            check(size == icon["sizes"], f"{icon['src']} is {size}, as named")

        comfort = b.eval("""(() => {
            const c = Module.canvas, s = getComputedStyle(c);
            const menu = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
            c.dispatchEvent(menu);
            const pinch = new TouchEvent('touchmove', {bubbles: true, cancelable: true,
                touches: [new Touch({identifier: 1, target: c}), new Touch({identifier: 2, target: c})]});
            c.dispatchEvent(pinch);
            return {touch: s.touchAction, select: s.userSelect, menu: menu.defaultPrevented,
                    pinch: pinch.defaultPrevented, overscroll: getComputedStyle(document.body).overscrollBehaviorY,
                    ratio: c.width / (c.clientWidth * Math.max(1, devicePixelRatio))};
        })()""")
        check(comfort["touch"] == "none" and comfort["select"] == "none" and comfort["menu"]
              and comfort["pinch"] and comfort["overscroll"] == "none",
              f"the browser's gestures are kept off the canvas: {comfort}")
        check(comfort["ratio"] >= 0.5 - 0.01, f"the canvas keeps at least half the device's ratio: "
              f"{comfort['ratio']:.2f}")

        # No network from here on.
        server.stop()
        b.reload()
        b.wait_for("Module.tikoFirstFrame", 30)
        check(open_head(b), "without network the game starts and the head opens")
        top = point(b, {"object": "HeadCollider", "offset": [0, 120]})
        bottom = point(b, {"object": "HeadCollider", "offset": [0, -120]})
        mid = ((top[0] + bottom[0]) / 2, (top[1] + bottom[1]) / 2)
        was = mean(region(png_pixels(b.screenshot())[2], *mid, 6))
        for attempt in range(2):
            b.stroke([(top[0], top[1] + (bottom[1] - top[1]) * i / 12) for i in range(13)], 0.8)
            # A loaded machine draws a few frames a second: the paint shows when it shows.
            deadline = time.time() + 8
            while True:
                time.sleep(0.8)
                painted = mean(region(png_pixels(b.screenshot(
                    os.path.join(shots, "offline-painted.png")))[2], *mid, 6))
                if sum(abs(a - c) for a, c in zip(was, painted)) > 60 or time.time() > deadline:
                    break
            if sum(abs(a - c) for a, c in zip(was, painted)) > 60:
                break
            # Seen only with both cores busy, at a few frames a second; a child strokes again.
            print(f"note the first stroke left no paint (the page measured "
                  f"{b.eval('Module.tikoMeasuredFps || 0'):.0f} frames a second); once more")
        check(sum(abs(a - c) for a, c in zip(was, painted)) > 60,
              f"offline, the stroke paints the head ({was} -> {painted})")
        b.eval("history.back()")
        check(wait_state(b, "gameState", "EditCharacter", 6), "Back zooms out")
        check(bool(b.wait_for("Module.tikoSettled()", 20)), "the save reaches IndexedDB")
        b.reload()
        b.wait_for("Module.tikoFirstFrame", 30)
        check(open_head(b), "after an offline reload the head opens again")
        back = mean(region(png_pixels(b.screenshot())[2], *mid, 6))
        check(sum(abs(a - c) for a, c in zip(back, painted)) < 30,
              f"offline, the paint came back ({painted} then {back})")

        # The next version on the same address.
        server = Server(v2, port)
        b.console.append(("log", "tiko: (test) the next version is served", time.time()))
        # The first start fetches it while the old copy plays; the next start is the new one.
        b.reload()
        try:
            b.wait_for("Promise.all([Module.tikoAppVersion(), navigator.serviceWorker"
                       ".getRegistration()]).then(([v, r]) => v === '%s' || !!r.waiting)" % second,
                       120)
        except TimeoutError:
            print("the offline copy says:", [t for _, t, _ in b.console if "tiko:" in t])
            raise
        b.console.append(("log", "tiko: (test) reload", time.time()))
        b.reload()
        check(bool(b.wait_for(f"Module.tikoFirstFrame && Module.tikoAppVersion()"
                              f".then(v => v === '{second}')", 120)),
              "the start after it has been fetched is the next version")
        check(cached_versions(b) == [f"tiko-{second}"],
              f"the old copy is gone whole: {cached_versions(b)}")
        check(b.eval("document.documentElement.innerHTML.includes('the next version')"),
              "the page itself is the next version's")
        check(open_head(b), "the next version opens the head")
        survived = mean(region(png_pixels(b.screenshot(os.path.join(shots, "next-version.png")))[2],
                               *mid, 6))
        check(sum(abs(a - c) for a, c in zip(survived, painted)) < 30,
              f"the saved paint survives the new version ({painted} then {survived})")

        time.sleep(3)
        out["editor_render_scale"] = b.eval("Module.tikoRenderScale")
        out["editor_fps_measured"] = b.eval("Module.tikoMeasuredFps || 0")
        _, urls = transfer(b)
        away = sorted({u for u in urls.values()
                       if not u.startswith(origin + "/") and not u.startswith(("data:", "blob:"))})
        check(not away, "no request leaves the page's origin: " + ", ".join(away[:5]))
        problems = list(b.errors)
        problems += [t for kind, t, _ in b.console if kind == "error" or "abort" in t.lower()]
        # The stopped server's refusals are the point of the offline part.
        problems = [p for p in problems if "ERR_CONNECTION_REFUSED" not in p]
        check(not problems, "no page error, abort or policy stop: " + "; ".join(problems[:5]))
    finally:
        if FAILURES:
            t0 = b.console[0][2] if b.console else 0
            for _, text, at in b.console:
                if text.startswith("tiko:"):
                    print(f"  {at - t0:7.2f} s {text}")
            print("the page's own account:", b.errors, b.eval(
                "navigator.serviceWorker.getRegistration().then(r => JSON.stringify({"
                "controller: navigator.serviceWorker.controller && "
                "navigator.serviceWorker.controller.state, waiting: !!(r && r.waiting), "
                "navigation: performance.getEntriesByType('navigation')[0], "
                "started: performance.timeOrigin, now: Date.now()}))"))
        b.close()
        server.stop()


def stop_on_signal(number, _frame):
    raise TimeoutError(f"stopped by signal {number}")


def main():
    build, desktop = sys.argv[1], sys.argv[2]
    if not os.path.exists(os.path.join(build, "sw.js")):
        print(f"there is no web build in {build}: `make web` makes it")
        return 77
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    out = {}
    # Whatever stops the run, the folders go with it (the browser's profile goes in Browser).
    signal.signal(signal.SIGTERM, stop_on_signal)
    signal.signal(signal.SIGALRM, stop_on_signal)
    signal.alarm(OWN_TIMEOUT)
    work = tempfile.mkdtemp(prefix="tiko-web-app-")
    try:
        if not shots:
            shots = os.path.join(work, "shots")
        os.makedirs(shots, exist_ok=True)
        out["shots"] = shots
        run(build, desktop, shots, work, out)
    finally:
        signal.alarm(0)
        shutil.rmtree(work, ignore_errors=True)
    out.pop("shots")
    for k, v in out.items():
        print(f"figure {k}: {v:.2f}" if isinstance(v, float) else f"figure {k}: {v}")
    print(f"screenshots in {shots}")
    print(json.dumps({"failures": FAILURES}))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
