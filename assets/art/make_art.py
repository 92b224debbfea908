#!/usr/bin/env python3
"""Writes the SVG sources under assets/art/ from the shape libraries beside this file.

The SVG files are the sources the bake reads; this script is how most of them were drawn. Run it
after changing a library (python3 assets/art/make_art.py); hand-drawn SVGs elsewhere in art/ are
left alone. Files whose text does not change are not touched.

With --check nothing is written: it exits with 1, naming the files, when a committed file differs
from what the libraries draw, is missing, or lies in a folder the script fills without being one
it writes (a picture renamed or dropped in the library but left behind).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import faceparts  # noqa: E402
import gui  # noqa: E402
import patterns  # noqa: E402
import stamps  # noqa: E402
import svglib  # noqa: E402


def build_all():
    stamps.build(os.path.join(HERE, "stamps"))
    faceparts.build(os.path.join(HERE, "faceparts"))
    patterns.build(os.path.join(HERE, "patterns"))
    gui.build(HERE)


def check():
    svglib.CHECK["on"] = True
    build_all()
    written = svglib.CHECK["written"]
    problems = ["differs from its library (or is missing): " + os.path.relpath(p, HERE)
                for p in sorted(svglib.CHECK["differ"])]
    for folder in sorted({os.path.dirname(p) for p in written}):
        for name in sorted(os.listdir(folder)):
            path = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(path) and path not in written:
                problems.append("not drawn by the libraries: " + os.path.relpath(path, HERE))
    for p in problems:
        print("make_art --check: " + p)
    if problems:
        print("make_art --check: run python3 assets/art/make_art.py and commit the result")
        return 1
    print("make_art --check: %d files match their libraries" % len(written))
    return 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        sys.exit(check())
    if sys.argv[1:]:
        sys.exit("usage: make_art.py [--check]")
    build_all()
