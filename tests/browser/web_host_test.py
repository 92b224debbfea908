#!/usr/bin/python3
"""The grown-ups' side of the web build in headless Chromium, with real touches: the intro movie
plays in the page's video element and the game goes on when it ends; the for-parents
tile's lock opens nothing after a wrong two-finger swipe and exactly one new tab, at the
for-parents address, after the right one (new tabs seen through the protocol's target events);
the settings tile's lock leads to the settings screen, which lists the usage events kept in the
browser's storage (still there after a reload) and deletes them; a photo from the editor is
downloaded as a PNG named as the desktop's album names it, and where the browser can share files
the next one goes to the share sheet instead. No page error, nothing the page's
policy stops. Usage: web_host_test.py WEB_BUILD_DIR [SHOTS_DIR]
With --look (after the folders), only screenshots of the tiles, the lock and the settings screen
on a phone and a tablet, for a person to look at."""
import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
from web_play_test import check, FAILURES, point, serve, wait_state, zoom_into_head  # noqa: E402

PARENTS_URL = "https://vumokesh.example/for-parents/vumo-tiko"
PHOTO_NAME = re.compile(r"^\d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d( \d+)?\.png$")
OPPOSITE = {"up": "down", "down": "up", "left": "right", "right": "left"}
STEP = {"up": (0, -1), "down": (0, 1), "left": (-1, 0), "right": (1, 0)}


# A movie made in the page before the game starts (the game ships none), put where the game's
# streaming assets are, under the names the intro scene asks for.
MOVIE_SCRIPT = r"""
(function() {
  var made = new Promise(function(done) {
    var c = document.createElement('canvas');
    c.width = 320; c.height = 240;
    var g = c.getContext('2d');
    var recorder = new MediaRecorder(c.captureStream(25), {mimeType: 'video/webm'});
    var chunks = [];
    recorder.ondataavailable = function(e) { chunks.push(e.data); };
    recorder.onstop = function() {
      new Blob(chunks).arrayBuffer().then(function(b) { done(new Uint8Array(b)); });
    };
    recorder.start();
    var t0 = performance.now();
    (function draw() {
      var t = performance.now() - t0;
      g.fillStyle = 'hsl(' + (t / 4) + ', 80%, 60%)';
      g.fillRect(0, 0, 320, 240);
      if (t < 1500) requestAnimationFrame(draw); else recorder.stop();
    })();
  });
  Object.defineProperty(window, 'Module', {configurable: true,
    get: function() { return window.tikoTestModule; },
    set: function(m) {
      window.tikoTestModule = m;
      m.preRun = [].concat(m.preRun || []);
      m.preRun.push(function() {
        addRunDependency('tiko-test-movie');
        made.then(function(bytes) {
          FS.mkdirTree('/assets/StreamingAssets');
          ['IntroMovie.mp4', 'IntroMovie_mid.mp4', 'IntroMovie_low.mp4'].forEach(function(n) {
            FS.writeFile('/assets/StreamingAssets/' + n, bytes);
          });
          removeRunDependency('tiko-test-movie');
        });
      });
    }});
})();
"""


# A share sheet as a tablet's browser has one: it takes files and keeps what it was given.
SHARE_SHEET = """
Object.defineProperty(navigator, 'canShare', {configurable: true, value: function(d) {
  return !!(d && d.files && d.files.length);
}});
Object.defineProperty(navigator, 'share', {configurable: true, value: function(d) {
  var f = d.files[0];
  return f.arrayBuffer().then(function(b) {
    window.tikoShared = {name: f.name, type: f.type, head: Array.from(new Uint8Array(b.slice(0, 8)))};
  });
}});
true"""


def host(b):
    d = b.eval("Module.tikoDump()") or {}
    return d.get("host", {})


def views(b):
    return host(b).get("desktop", {})


def wait_until(what, timeout, step=0.1):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = what()
        if value:
            return value
        time.sleep(step)
    return None


def swipe2(b, direction, centre=None):
    """Two fingers side by side, moved together 160 CSS pixels that way (CSS y grows down)."""
    cx, cy = centre or (b.width / 2, b.height / 2)
    dx, dy = STEP[direction]
    fingers = [(cx - 40, cy), (cx + 40, cy)]
    b.touch("touchStart", fingers)
    for i in range(1, 9):
        time.sleep(0.03)
        b.touch("touchMove", [(x + dx * 20 * i, y + dy * 20 * i) for x, y in fingers])
    time.sleep(0.05)
    b.touch("touchEnd", [])


def tap_named(b, name):
    b.tap(*point(b, name))


def open_lock(b, tile):
    tap_named(b, tile)
    lock = wait_until(lambda: host(b).get("parentalLock", {}).get("direction"), 5)
    check(bool(lock), f"a tap on {tile} shows the parental lock")
    return lock


def lock_gone(b):
    return wait_until(lambda: not host(b).get("parentalLock", {}).get("visible"), 5)


class Tabs:
    """The pages the browser opens besides the game's, from the target events."""

    def __init__(self, b):
        self.b = b
        self.own = b.send("Target.getTargetInfo")["targetInfo"]["targetId"]
        b.send("Target.setDiscoverTargets", discover=True)

    def pages(self):
        urls = {}
        for method, params, _ in list(self.b.events):
            if method in ("Target.targetCreated", "Target.targetInfoChanged"):
                info = params["targetInfo"]
                if info["type"] == "page" and info["targetId"] != self.own:
                    urls[info["targetId"]] = info["url"]
        return urls


def grown_ups(b, shots, tabs):
    check(bool(wait_until(lambda: views(b).get("tiles", {}).get("parents"), 15)),
          "the for-parents and settings tiles come on the start menu")
    b.screenshot(os.path.join(shots, "tiles.png"))

    # The for-parents page: a wrong swipe opens nothing.
    direction = open_lock(b, "ParentsTile")
    b.screenshot(os.path.join(shots, "lock.png"))
    if direction:
        swipe2(b, OPPOSITE[direction])
        check(bool(lock_gone(b)), "a wrong swipe closes the lock")
        time.sleep(1.0)
        check(not tabs.pages() and not views(b).get("webView"),
              f"a {OPPOSITE[direction]} swipe when the lock asks {direction} opens no page "
              f"({tabs.pages()})")

    # The right swipe opens exactly one tab, at the for-parents address.
    direction = open_lock(b, "ParentsTile")
    if direction:
        swipe2(b, direction)
        opened = wait_until(lambda: [u for u in tabs.pages().values() if u == PARENTS_URL], 10)
        time.sleep(1.0)
        pages = tabs.pages()
        check(opened is not None and len(pages) == 1,
              f"the {direction} swipe opens one new tab at the for-parents page ({pages})")
        web = views(b).get("webView") or {}
        check(web.get("inTab") is True and web.get("url") == PARENTS_URL,
              f"the game waits behind the note of the page's tab ({web})")
        b.screenshot(os.path.join(shots, "page-in-tab.png"))
        # The tab in front hides the game's page; closing the tab shows it again, and the web
        # view is over. A browser that keeps the game's page in sight leaves the note's close
        # button to the player.
        hidden = b.eval("document.hidden")
        for target in pages:
            b.send("Target.closeTarget", targetId=target)
        if hidden:
            check(bool(wait_until(lambda: not views(b).get("webView"), 5)),
                  "back in the game's page after the tab, the game goes on")
        else:
            tap_named(b, "WebViewCloseButton")
            check(bool(wait_until(lambda: not views(b).get("webView"), 5)),
                  "the note's close button brings the game back")

    # Settings: the usage events kept in the browser's storage, listed and deleted.
    direction = open_lock(b, "SettingsTile")
    if direction:
        swipe2(b, direction)
        screen = wait_until(lambda: views(b).get("settingsScreen"), 5)
        check(bool(screen), "the right swipe opens the settings screen")
        b.screenshot(os.path.join(shots, "settings.png"))
        return screen
    return None


STORED_FILES = """new Promise(function(done) {
    var open = indexedDB.open('/documents');
    open.onerror = function() { done(null); };
    open.onsuccess = function() {
        var keys = open.result.transaction(['FILE_DATA'], 'readonly')
                       .objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = function() { done(keys.result); open.result.close(); };
        keys.onerror = function() { done(null); };
    };
})"""


def stored(b):
    """The files of the documents folder in the browser's storage."""
    return b.eval(STORED_FILES) or []


def analytics(b, shots, screen):
    # Two starts' worth: the first page's events came back from the browser's storage.
    starts = screen.get("analyticsEvents", 0)
    tap_named(b, "AnalyticsShowButton")
    shown = wait_until(lambda: (views(b).get("settingsScreen") or {}).get("analyticsShown"), 5)
    check(bool(shown), "Show lists the usage events")
    time.sleep(0.3)
    b.screenshot(os.path.join(shots, "usage-events.png"))
    tap_named(b, "AnalyticsCloseButton")
    wait_until(lambda: not (views(b).get("settingsScreen") or {}).get("analyticsShown"), 5)
    tap_named(b, "AnalyticsDeleteButton")
    time.sleep(0.4)
    b.screenshot(os.path.join(shots, "delete-usage-events.png"))
    check("/documents/analytics.jsonl" in stored(b), "the usage events are in the browser's storage")
    tap_named(b, "AnalyticsDeleteYes")
    check(bool(wait_until(
        lambda: (views(b).get("settingsScreen") or {}).get("analyticsEvents") == 0, 5)),
        f"Delete, then yes, deletes the {starts} usage events")
    check(bool(wait_until(lambda: "/documents/analytics.jsonl" not in stored(b), 5)),
          "and takes them out of the browser's storage")
    tap_named(b, "SettingsCloseButton")
    wait_until(lambda: not views(b).get("settingsScreen"), 5)
    return starts


def photo(b, downloads):
    b.tap(*point(b, "PlayButton"))
    check(bool(b.wait_for("Module.tikoDump().scene === 'EditCharacter_Velin'", 30)),
          "play opens the editor")
    # The corner buttons come once the character has been looked at closely: a tap on the
    # head (answered once the box has brought it), and the browser's back.
    check(zoom_into_head(b), "a tap on the head zooms in on it")
    time.sleep(2.0)  # the zoom's own transition takes no keys
    b.eval("history.back()")
    check(wait_state(b, "gameState", "EditCharacter", 6), "Back zooms out")
    names = []
    deadline = time.time() + 20
    while time.time() < deadline and not names:
        time.sleep(1.0)
        try:
            b.tap(*point(b, "Button_Photo"))
        except RuntimeError:
            continue
        names = wait_until(lambda: [f for f in os.listdir(downloads)
                                    if not f.endswith(".crdownload")], 6) or []
    check(len(names) == 1 and PHOTO_NAME.match(names[0] if names else ""),
          f"the photo is downloaded under its album name ({names})")
    if names:
        data = open(os.path.join(downloads, names[0]), "rb").read()
        check(data[:8] == b"\x89PNG\r\n\x1a\n" and len(data) > 10000,
              f"the download is a PNG picture ({len(data)} bytes)")

    # Where the browser can share files (a tablet's), the photo goes to the share sheet instead.
    b.eval(SHARE_SHEET)
    tap_named(b, "Button_PhotoDone")
    shared = None
    deadline = time.time() + 20
    while time.time() < deadline and not shared:
        time.sleep(1.0)
        try:
            b.tap(*point(b, "Button_Photo"))
        except RuntimeError:
            continue
        shared = wait_until(lambda: b.eval("window.tikoShared"), 6)
    check(bool(shared) and bool(PHOTO_NAME.match(shared.get("name", ""))) and
          shared.get("head") == list(b"\x89PNG\r\n\x1a\n") and shared.get("type") == "image/png",
          f"the next photo goes to the share sheet as a PNG under its album name ({shared})")
    time.sleep(0.5)
    check(len([f for f in os.listdir(downloads) if not f.endswith(".crdownload")]) == 1,
          "and is not downloaded as well")
    check(bool(wait_until(lambda: any("handed the photo to the share sheet" in t
                                      for _, t, _ in b.console), 5)),
          "the camera roll hears it was kept")


def run(build, shots):
    server, url = serve(build)
    b = Browser(540, 960)
    downloads = tempfile.mkdtemp(prefix="tiko-downloads-")
    try:
        b.send("Page.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        tabs = Tabs(b)
        movie = b.send("Page.addScriptToEvaluateOnNewDocument", source=MOVIE_SCRIPT)
        b.navigate(url + "index.html")
        playing = b.wait_for("(function(v) { return v && v.currentTime > 0.1 && !v.paused; })"
                             "(document.querySelector('video'))", 30)
        check(bool(playing) and (views(b).get("movie") or {}).get("inPage") is True,
              "the intro movie plays in the page's video element")
        b.screenshot(os.path.join(shots, "intro-movie.png"))
        b.send("Page.removeScriptToEvaluateOnNewDocument", identifier=movie["identifier"])
        b.wait_for("(Module.tikoDump().scene || '') === 'MenuScene'", 20)
        check(bool(wait_until(lambda: not b.eval("!!document.querySelector('video')")
                              and not views(b).get("movie"), 10)),
              "when it ends the video element goes and the start menu plays")
        # Back for a second start: the first one's usage events are in the browser's storage.
        b.wait_for("Module.tikoSettled()", 20)
        time.sleep(1.0)
        b.reload()
        b.wait_for("Module.tikoFirstFrame", 30)
        b.wait_for("(Module.tikoDump().scene || '') === 'MenuScene'", 20)
        screen = grown_ups(b, shots, tabs)
        if screen:
            starts = analytics(b, shots, screen)
            # App Started and the two locks' taps and impressions, and the first start's too.
            check(starts >= 6, f"the first start's usage events came back ({starts} kept)")
        photo(b, downloads)
        problems = list(b.errors)
        problems += [t for kind, t, _ in b.console if kind == "error" or "abort" in t.lower()]
        check(not problems, "no page error, abort or stopped request: " + "; ".join(problems[:5]))
    finally:
        b.close()
        server.terminate()
        shutil.rmtree(downloads, ignore_errors=True)


def look(build, shots):
    """The tiles, the lock and the settings screen on a phone and a tablet."""
    server, url = serve(build)
    try:
        for name, (w, h, ratio) in {"phone": (412, 915, 2.625), "tablet": (768, 1024, 2)}.items():
            b = Browser(w, h)
            try:
                b.send("Emulation.setDeviceMetricsOverride", width=w, height=h,
                       deviceScaleFactor=ratio, mobile=True)
                b.navigate(url + "index.html")
                b.wait_for("(Module.tikoDump().scene || '') === 'MenuScene'", 40)
                wait_until(lambda: views(b).get("tiles", {}).get("parents"), 20)
                time.sleep(1)
                b.screenshot(os.path.join(shots, f"{name}-tiles.png"))
                direction = open_lock(b, "SettingsTile")
                time.sleep(0.5)
                b.screenshot(os.path.join(shots, f"{name}-lock.png"))
                swipe2(b, direction)
                wait_until(lambda: views(b).get("settingsScreen"), 5)
                time.sleep(0.5)
                b.screenshot(os.path.join(shots, f"{name}-settings.png"))
            finally:
                b.close()
    finally:
        server.terminate()


def main():
    args = [a for a in sys.argv[1:] if a != "--look"]
    build = args[0]
    if not os.path.exists(os.path.join(build, "tiko.wasm")):
        print(f"there is no web build in {build}: `make web` makes it")
        return 77
    shots = args[1] if len(args) > 1 else tempfile.mkdtemp(prefix="tiko-web-host-shots-")
    os.makedirs(shots, exist_ok=True)
    if "--look" in sys.argv:
        look(build, shots)
        print(f"screenshots in {shots}")
        return 0
    started = time.time()
    run(build, shots)
    print(f"figure seconds: {time.time() - started:.1f}")
    print(f"screenshots in {shots}")
    passed = 0 if FAILURES else 1
    print(f"{passed} passed, {1 - passed} failed")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
