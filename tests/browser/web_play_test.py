#!/usr/bin/python3
"""Plays the web build in headless Chromium with real touch events, as a child on a tablet:
the start menu comes within 5 s, play, tap the head, a vertical stroke paints it, a stamp is
pressed on and an eye placed, Back saves, the page is reloaded and the same character comes
back. No page error or abort may appear. Usage: web_play_test.py WEB_BUILD_DIR [SHOTS_DIR]"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FAILURES = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        FAILURES.append(what)
    return ok


def serve(folder):
    proc = subprocess.Popen(["/usr/bin/python3", os.path.join(ROOT, "scripts", "serve-web"),
                             folder, "0"], stdout=subprocess.PIPE, text=True)
    line = proc.stdout.readline()
    url = line.split("served at ")[1].split()[0]
    return proc, url


def png_pixels(data):
    """(width, height, rows of RGB tuples) of a PNG screenshot, with zlib only."""
    import struct
    import zlib
    pos, chunks = 8, []
    width = height = 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}[colour]
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + n
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        f, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


# Everything the page's sound output plays is also fed to an analyser, whose loudest sample the
# test reads: sound that was decoded and mixed, not just loaded.
HEAR_JS = """
(() => {
  const connect = AudioNode.prototype.connect;
  window.tikoHeard = {peak: 0};
  AudioNode.prototype.connect = function(target, ...rest) {
    const made = connect.call(this, target, ...rest);
    if (target instanceof AudioDestinationNode) {
      const ctx = this.context;
      if (!ctx.tikoEar) {
        ctx.tikoEar = ctx.createAnalyser();
        ctx.tikoEar.fftSize = 2048;
        const hush = ctx.createGain();
        hush.gain.value = 0;
        connect.call(ctx.tikoEar, hush);
        connect.call(hush, target);
        const buffer = new Float32Array(2048);
        setInterval(() => {
          ctx.tikoEar.getFloatTimeDomainData(buffer);
          for (const v of buffer) tikoHeard.peak = Math.max(tikoHeard.peak, Math.abs(v));
        }, 20);
      }
      connect.call(this, ctx.tikoEar);
    }
    return made;
  };
})();
"""


def sounds(b):
    """The game's background sound loading: loading, loaded, decoded (by the browser), failed."""
    return b.eval("(() => { const p = Module._tiko_web_audio_clips();"
                  " const t = Module.UTF8ToString(p); Module._free(p); return JSON.parse(t); })()")


def point(b, p):
    r = b.eval(f"Module.tikoPoint({__import__('json').dumps(p)})")
    if not r or "error" in r:
        raise RuntimeError(f"no point for {p}: {r}")
    return r["x"], r["y"]


def dump(b):
    return b.eval("Module.tikoDump()")


def editor(b):
    d = dump(b)
    return d.get("editor", {}) if d else {}


def wait_state(b, key, value, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if editor(b).get(key) == value:
            return True
        time.sleep(0.1)
    return False


def zoom_into_head(b, seconds=40):
    """Taps the head until the editor zooms in on it: it answers once the box has brought the
    character. Whether it did."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        time.sleep(1.0)
        try:
            b.tap(*point(b, "HeadCollider"))
        except RuntimeError:
            continue
        if wait_state(b, "gameState", "ZoomedInHead", 2.5):
            return True
    return False


def region(rows, cx, cy, half):
    return [rows[y][x] for y in range(int(cy - half), int(cy + half))
            for x in range(int(cx - half), int(cx + half))]


def mean(pixels):
    n = len(pixels)
    return tuple(sum(p[i] for p in pixels) / n for i in range(3))


def play(build, shots, out):
    server, url = serve(build)
    b = Browser(540, 960)
    try:
        b.send("Page.addScriptToEvaluateOnNewDocument", source=HEAR_JS)
        b.navigate(url + "index.html")
        b.wait_for("Module.tikoFirstFrame && performance.now()", 30)
        first_frame = b.eval("Module.tikoFirstFrame") / 1000.0
        check(first_frame <= 5.0, f"the start menu's first frame came after {first_frame:.2f} s")
        b.wait_for("(Module.tikoDump().scene || '') === 'MenuScene'", 20)
        time.sleep(4.5)  # the menu's own arrival
        b.screenshot(os.path.join(shots, "menu.png"))
        menu_sounds = sounds(b)
        check(menu_sounds["decoded"] >= 1 and menu_sounds["failed"] == 0,
              f"the browser decodes the menu's sounds ({menu_sounds})")
        heard = b.eval("tikoHeard.peak")
        check(heard > 0.02, f"the menu's music is heard (loudest sample {heard:.3f})")
        out["menu_peak"] = heard
        # One of the editor's sounds is not there yet when the editor opens, as when it is still
        # streaming in: it waits without an error and is decoded once it arrives.
        late = "/assets/Resources/Sounds/StampTake"
        check(bool(b.wait_for("Module.tikoStreamArrived", 60)), "the streamed assets arrive")
        # The page has the Ogg copy or the WAV, whichever the build packed.
        move = ("['.ogg', '.wav'].forEach(e => { const p = '%s' + e; "
                "if (FS.analyzePath(%s).exists) FS.rename(%s); }); true")
        b.eval(move % (late, "p", "p, p + '.later'"))
        frames0, t0 = b.eval("Module.tikoFrames"), time.time()
        time.sleep(3)
        out["menu_fps"] = (b.eval("Module.tikoFrames") - frames0) / (time.time() - t0)

        b.tap(*point(b, "PlayButton"))
        check(bool(b.wait_for("Module.tikoDump().scene === 'EditCharacter_Velin'", 30)),
              "play opens the editor")
        # The box brings the character; the head answers once it has arrived.
        zoomed = zoom_into_head(b)
        check(zoomed, "a tap on the head zooms in on it")
        time.sleep(1.5)
        b.screenshot(os.path.join(shots, "editor.png"))
        editor_sounds = sounds(b)
        check(editor_sounds["decoded"] > menu_sounds["decoded"] and editor_sounds["failed"] == 0
              and editor_sounds["loading"] == 1,
              f"the editor's sounds are decoded too, all but the one not there ({editor_sounds})")
        b.eval(move % (late, "p + '.later'", "p + '.later', p"))
        try:
            b.wait_for("(() => { const p = Module._tiko_web_audio_clips(); const t = "
                       "Module.UTF8ToString(p); Module._free(p); return JSON.parse(t).loading "
                       "=== 0; })()", 5)
        except TimeoutError:
            pass
        arrived = sounds(b)
        check(arrived["loading"] == 0 and arrived["decoded"] == editor_sounds["decoded"] + 1
              and arrived["failed"] == 0, f"the late sound is decoded once it arrives ({arrived})")
        out["sounds_decoded"] = arrived["decoded"]
        frames0, t0 = b.eval("Module.tikoFrames"), time.time()
        time.sleep(3)
        out["editor_fps"] = (b.eval("Module.tikoFrames") - frames0) / (time.time() - t0)

        # A vertical stroke down the middle of the head.
        top = point(b, {"object": "HeadCollider", "offset": [0, 120]})
        bottom = point(b, {"object": "HeadCollider", "offset": [0, -120]})
        before = png_pixels(b.screenshot())[2]
        steps = 12
        b.stroke([(top[0], top[1] + (bottom[1] - top[1]) * i / steps) for i in range(steps + 1)],
                 0.8)
        time.sleep(0.8)
        painted_png = b.screenshot(os.path.join(shots, "painted.png"))
        after = png_pixels(painted_png)[2]
        mid = ((top[0] + bottom[0]) / 2, (top[1] + bottom[1]) / 2)
        was, now = mean(region(before, *mid, 6)), mean(region(after, *mid, 6))
        changed = sum(abs(a - c) for a, c in zip(was, now))
        check(changed > 60, f"the stroke paints the head ({was} -> {now})")
        crown = point(b, {"object": "HeadCollider", "offset": [0, 200]})
        check(sum(abs(a - c) for a, c in zip(mean(region(before, *crown, 4)),
                                             mean(region(after, *crown, 4)))) < 20,
              "the crown of the head, above the stroke's band, keeps its colour")
        out["paint_colour"] = now

        # A stamp from the tray, pressed onto the head.
        b.tap(*point(b, "Button_Stamps"))
        check(wait_state(b, "menuState", "Stamps", 5), "the stamp menu opens")
        time.sleep(1.0)
        # The colour wheel opens over the tray's first buttons.
        sx, sy = point(b, "StampButton_4")
        tx, ty = point(b, {"object": "HeadCollider", "offset": [-60, 60]})
        stamp_at = (tx, ty)
        plain = mean(region(png_pixels(b.screenshot())[2], tx, ty, 5))
        # Straight up out of the tray first (a sideways drag scrolls it), then onto the head;
        # the stamp hangs 120 pixels above the finger.
        path = [(sx, sy - 10 * i) for i in range(5)]
        path += [(sx + (tx - sx) * i / 10, sy - 40 + (ty + 120 - sy + 40) * i / 10)
                 for i in range(1, 11)]
        b.stroke(path, 0.8)
        time.sleep(1.0)
        # An eye from the face-part tray.
        b.tap(*point(b, "Button_Faceparts"))
        check(wait_state(b, "menuState", "Faceparts", 5), "the face-part menu opens")
        time.sleep(1.0)
        eye = None
        for name in ["Eye_1", "Eye_2", "Eye_3", "Eye_4", "Eye_5", "Eye_6"]:
            try:
                ex, ey = point(b, name)
            except RuntimeError:
                continue
            if 20 < ex < 520:
                eye = (name, ex, ey)
                break
        check(eye is not None, "an eye is in the tray")
        if eye:
            tx, ty = point(b, {"object": "HeadCollider", "offset": [50, 40]})
            path = [(eye[1], eye[2] - 10 * i) for i in range(5)]
            path += [(eye[1] + (tx - eye[1]) * i / 10, eye[2] - 40 + (ty + 80 - eye[2] + 40) * i / 10)
                     for i in range(1, 11)]
            b.stroke(path, 0.8)
            time.sleep(1.0)
        stamped = mean(region(png_pixels(b.screenshot())[2], *stamp_at, 5))
        check(sum(abs(a - c) for a, c in zip(plain, stamped)) > 60,
              f"the stamp is pressed onto the head ({plain} -> {stamped})")
        placed = dump(b).get("faceParts")
        b.screenshot(os.path.join(shots, "decorated.png"))
        out["dump_before"] = dump(b)

        # The longest frame while nothing is saved, then while Back saves the head (the
        # browser's own back button zooms out, which saves).
        b.eval("Module.tikoLongestFrame = 0")
        time.sleep(2)
        out["longest_idle_frame_ms"] = b.eval("Module.tikoLongestFrame")
        b.eval("Module.tikoLongestFrame = 0")
        b.eval("Module._tiko_web_longest_save_slice_ms()")
        b.eval("history.back()")
        ok = wait_state(b, "gameState", "EditCharacter", 6)
        if not ok:
            print("debug", editor(b), b.eval("location.href"), b.errors, [c[1] for c in b.console[-8:]])
        check(ok, "Back zooms out")
        check(bool(b.wait_for("Module.tikoSettled()", 20)), "the save reaches IndexedDB")
        out["longest_saving_frame_ms"] = b.eval("Module.tikoLongestFrame")
        out["longest_save_slice_ms"] = b.eval("Module._tiko_web_longest_save_slice_ms()")
        threaded = b.eval("typeof SharedArrayBuffer !== 'undefined' && "
                          "HEAPU8.buffer instanceof SharedArrayBuffer")
        if not threaded:
            check(out["longest_save_slice_ms"] < 30,
                  f"no frame spends 30 ms on the save ({out['longest_save_slice_ms']:.1f} ms)")
        out["memory_mb"] = b.eval("HEAPU8.length") / 1048576.0
        saved = dump(b)

        b.reload()
        b.wait_for("Module.tikoFirstFrame", 30)
        b.wait_for("(Module.tikoDump().scene || '') === 'MenuScene'", 20)
        time.sleep(4.5)
        b.tap(*point(b, "PlayButton"))
        b.wait_for("Module.tikoDump().scene === 'EditCharacter_Velin'", 30)
        zoomed = zoom_into_head(b)
        check(zoomed, "after the reload the head zooms in again")
        time.sleep(1.5)
        again = png_pixels(b.screenshot(os.path.join(shots, "reloaded.png")))[2]
        back = mean(region(again, *mid, 6))
        check(sum(abs(a - c) for a, c in zip(back, now)) < 30,
              f"the paint came back ({now} then {back})")
        stamp_back = mean(region(again, *stamp_at, 5))
        check(sum(abs(a - c) for a, c in zip(stamp_back, stamped)) < 30,
              f"the stamp came back ({stamped} then {stamp_back})")
        reloaded = dump(b)
        for key in ["num_faceparts", "facepart0_name"]:
            check(saved.get("store", {}).get(key) ==
                  reloaded.get("store", {}).get(key),
                  f"the saved entry {key} came back")
        out["dump_after"] = reloaded
        out["placed"] = placed
        check(len(reloaded.get("faceParts") or []) == len(placed or []) > 0,
              f"the placed face parts came back ({placed} then {reloaded.get('faceParts')})")
        # A lost WebGL context (a tablet reclaiming its GPU) comes back as the page reloaded,
        # with the saved character.
        b.eval("window.tikoLoss = Module.canvas.getContext('webgl2')"
               ".getExtension('WEBGL_lose_context'); tikoLoss.loseContext(); true")
        time.sleep(0.5)
        b.eval("tikoLoss.restoreContext(); true")
        check(bool(b.wait_for("Module.tikoFirstFrame && (Module.tikoDump().scene || '') === "
                              "'MenuScene'", 30)),
              "after a lost and restored context the game starts again")
        problems = list(b.errors)
        problems += [t for kind, t, _ in b.console if kind == "error" or "abort" in t.lower()]
        check(not problems, "no page error or abort: " + "; ".join(problems[:5]))
    finally:
        b.close()
        server.terminate()


def main():
    build = sys.argv[1]
    if not os.path.exists(os.path.join(build, "tiko.wasm")):
        print(f"there is no web build in {build}: `make web` makes it")
        return 77
    shots = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="tiko-web-shots-")
    os.makedirs(shots, exist_ok=True)
    out = {}
    play(build, shots, out)
    for k in ["menu_fps", "editor_fps", "memory_mb", "sounds_decoded", "menu_peak", "longest_idle_frame_ms",
              "longest_saving_frame_ms", "longest_save_slice_ms"]:
        if k in out:
            print(f"figure {k}: {out[k]:.1f}")
    print(f"screenshots in {shots}")
    passed = 0 if FAILURES else 1
    print(f"{passed} passed, {1 - passed} failed")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
