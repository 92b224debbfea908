#!/usr/bin/env python3
"""Writes the SVG sources under assets/art/ from the shape libraries beside this file.

The SVG files are the sources the bake reads; this script is how most of them were drawn. Run it
after changing a library (python3 assets/art/make_art.py); hand-drawn SVGs elsewhere in art/ are
left alone. Files whose text does not change are not touched.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import faceparts  # noqa: E402
import gui  # noqa: E402
import patterns  # noqa: E402
import stamps  # noqa: E402

if __name__ == "__main__":
    stamps.build(os.path.join(HERE, "stamps"))
    faceparts.build(os.path.join(HERE, "faceparts"))
    patterns.build(os.path.join(HERE, "patterns"))
    gui.build(HERE)
