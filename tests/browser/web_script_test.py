#!/usr/bin/python3
"""Runs one of the game's own JSON scripts in the page and on the desktop (headless), with the
same screen, seed, date and fixed frame time, and compares the two state dumps. What may differ
is only what the platforms do differently on purpose, listed in PLATFORM. Usage:
web_script_test.py WEB_BUILD_DIR DESKTOP_TIKO [SCRIPT.json]"""
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
from web_play_test import serve  # noqa: E402

SCRIPT = [
    {"wait": 5.0}, {"tap": "PlayButton"}, {"wait": 12.0},
    {"tap": "HeadCollider"}, {"wait": 2.0},
    {"drag": {"from": {"object": "HeadCollider", "offset": [0, 120]},
              "to": {"object": "HeadCollider", "offset": [0, -120]}, "seconds": 0.6}},
    {"wait": 0.5},
    {"tap": "Button_Faceparts"}, {"wait": 1.0},
    {"drag": {"from": "Eye_1", "to": {"object": "HeadCollider", "offset": [40, -40]},
              "seconds": 0.6}},
    {"wait": 1.0},
    {"key": "Back"}, {"wait": 2.0},
    {"tap": "Button_Pattern"}, {"wait": 1.0},
    {"dump": "state.json"},
    {"quit": True},
]
ARGS = {"screen": "540x960", "dpi": "160", "memory": "2048,512", "model": "Tablet",
        "seed": "7", "date": "2026-12-24", "fixed-dt": "0.0166667"}
# Where the platforms differ by design: the box pattern is random (its pick depends on the
# platform's random source of the pattern shuffle), the picture files are encoded by different
# PNG writers (same pixels, other sizes), and the GL renderer is the platform's.
PLATFORM = {("store", "boxPattern"), ("documents", "*size"), ("screen", "renderer")}


def strip(d, path=()):
    if isinstance(d, dict):
        out = {}
        for k, v in d.items():
            p = path + (k,)
            if (path[:1] + (k,)) in PLATFORM or (path[:1] and (path[0], "*" + k) in PLATFORM):
                continue
            out[k] = strip(v, p)
        return out
    if isinstance(d, list):
        return [strip(v, path) for v in d]
    return d


def diff(a, b, path=""):
    if type(a) is not type(b):
        return [f"{path}: {a!r} vs {b!r}"]
    if isinstance(a, dict):
        out = []
        for k in sorted(set(a) | set(b)):
            if k not in a or k not in b:
                out.append(f"{path}/{k}: only in {'desktop' if k in a else 'page'}")
            else:
                out += diff(a[k], b[k], f"{path}/{k}")
        return out
    if isinstance(a, list):
        if len(a) != len(b):
            return [f"{path}: {len(a)} vs {len(b)} items"]
        return sum((diff(x, y, f"{path}[{i}]") for i, (x, y) in enumerate(zip(a, b))), [])
    if isinstance(a, float) and isinstance(b, float):
        return [] if abs(a - b) <= 1e-4 * max(1.0, abs(a)) else [f"{path}: {a} vs {b}"]
    return [] if a == b else [f"{path}: {a!r} vs {b!r}"]


def desktop_dump(tiko, script):
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "s.json")
        with open(path, "w") as f:
            json.dump(script, f)
        args = [tiko, "--headless", "--script", path, "--data-dir", os.path.join(work, "docs"),
                "--pictures-dir", os.path.join(work, "pics")]
        for k, v in ARGS.items():
            args += ["--" + k, v]
        subprocess.run(args, cwd=work, check=True, env={**os.environ, "ALSOFT_DRIVERS": "null"},
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        with open(os.path.join(work, "state.json")) as f:
            return json.load(f)


def page_dump(build, script):
    name = f"script-{os.getpid()}.json"
    with open(os.path.join(build, name), "w") as f:
        json.dump(script, f)
    server, url = serve(build)
    b = Browser(540, 960)
    try:
        query = "&".join(f"{k}={v}" for k, v in ARGS.items())
        b.navigate(f"{url}index.html?script-url={name}&{query}")
        text = b.wait_for("(function(){try{return Module.FS.readFile('/state.json',"
                          "{encoding:'utf8'})}catch(e){return null}})()", 240, 0.5)
        problems = list(b.errors) + [t for kind, t, _ in b.console if kind == "error"]
        return json.loads(text), problems
    finally:
        b.close()
        server.terminate()
        os.remove(os.path.join(build, name))


def main():
    build, tiko = sys.argv[1], sys.argv[2]
    if not os.path.exists(os.path.join(build, "tiko.wasm")):
        print(f"there is no web build in {build}: `make web` makes it")
        return 77
    start = time.time()
    script = SCRIPT
    if len(sys.argv) > 3:  # another of the game's scripts, ending with a dump to state.json
        with open(sys.argv[3]) as f:
            script = json.load(f)
    desktop = desktop_dump(tiko, script)
    page, problems = page_dump(build, script)
    differences = diff(strip(desktop), strip(page))
    if differences:
        keep = tempfile.mkdtemp(prefix="tiko-web-script-")
        for name, d in (("desktop", desktop), ("page", page)):
            with open(os.path.join(keep, name + ".json"), "w") as f:
                json.dump(d, f, indent=1)
        print(f"both dumps are in {keep}")
    for d in differences[:int(os.environ.get("TIKO_DIFFS", "40"))]:
        print("differs:", d)
    for p in problems[:10]:
        print("page error:", p)
    ok = not differences and not problems and desktop.get("editor") == page.get("editor")
    print(f"scene {page.get('scene')}, frame {page.get('frame')}, "
          f"{len(page.get('faceParts') or [])} face parts, {time.time() - start:.0f} s")
    print(f"{1 if ok else 0} passed, {0 if ok else 1} failed")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
