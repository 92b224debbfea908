"""Small SVG building blocks shared by the art scripts.

Every picture is plain SVG text; these helpers only keep the house style (outline colour and
width, round joins) in one place.
"""
import math
import os

INK = "#2e2a48"      # the one outline colour of the whole game
WHITE = "#ffffff"
SHADE = "#dde2ee"    # the one soft shade of the tintable stamps


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def pts(points):
    return " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)


class Style:
    """Outline width and colours for one family of pictures."""

    def __init__(self, sw, ink=INK, fill=WHITE, shade=SHADE):
        self.sw, self.ink, self.fill, self.shade = sw, ink, fill, shade

    def attrs(self, fill=None, stroke=True, sw=None):
        fill = self.fill if fill is None else fill
        if not stroke:
            return 'fill="%s"' % fill
        return ('fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
                'stroke-linecap="round"' % (fill, self.ink, fmt(sw or self.sw)))

    # Filled, outlined shapes.
    def circle(self, cx, cy, r, fill=None, stroke=True, sw=None):
        return '<circle cx="%s" cy="%s" r="%s" %s/>' % (fmt(cx), fmt(cy), fmt(r),
                                                       self.attrs(fill, stroke, sw))

    def ellipse(self, cx, cy, rx, ry, fill=None, rot=0, stroke=True, sw=None):
        t = ' transform="rotate(%s %s %s)"' % (fmt(rot), fmt(cx), fmt(cy)) if rot else ""
        return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s %s/>' % (
            fmt(cx), fmt(cy), fmt(rx), fmt(ry), t, self.attrs(fill, stroke, sw))

    def rect(self, x, y, w, h, r=0, fill=None, rot=0, stroke=True, sw=None):
        t = ' transform="rotate(%s %s %s)"' % (fmt(rot), fmt(x + w / 2), fmt(y + h / 2)) if rot else ""
        return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s"%s %s/>' % (
            fmt(x), fmt(y), fmt(w), fmt(h), fmt(r), t, self.attrs(fill, stroke, sw))

    def poly(self, points, fill=None, stroke=True, sw=None):
        return '<polygon points="%s" %s/>' % (pts(points), self.attrs(fill, stroke, sw))

    def path(self, d, fill=None, stroke=True, sw=None):
        return '<path d="%s" %s/>' % (d, self.attrs(fill, stroke, sw))

    # Strokes.
    def line(self, d, sw=None, color=None):
        return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                'stroke-linejoin="round"/>' % (d, color or self.ink, fmt(sw or self.sw)))

    def tube(self, d, width, fill=None):
        """A thick outlined stroke: a tail, a stalk, a string."""
        return (self.line(d, width + 2 * self.sw) +
                self.line(d, width, fill or self.fill))

    def dot(self, cx, cy, r, color=None):
        return '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (fmt(cx), fmt(cy), fmt(r),
                                                             color or self.ink)

    def eye(self, cx, cy, r):
        """A friendly dark eye with a highlight."""
        return self.dot(cx, cy, r) + self.dot(cx + r * 0.35, cy - r * 0.35, r * 0.38, WHITE)


def star_points(cx, cy, r1, r2, n=5, rot=-90):
    out = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def rounded_star(cx, cy, r1, r2, n=5, rot=-90, round_=0.25):
    """A star path with softened tips, friendlier than sharp points."""
    p = star_points(cx, cy, r1, r2, n, rot)
    d = []
    m = len(p)
    for i in range(m):
        a, b, c = p[i - 1], p[i], p[(i + 1) % m]
        s = (b[0] + (a[0] - b[0]) * round_, b[1] + (a[1] - b[1]) * round_)
        e = (b[0] + (c[0] - b[0]) * round_, b[1] + (c[1] - b[1]) * round_)
        d.append(("M" if i == 0 else "L") + "%s,%s Q%s,%s %s,%s" % (
            fmt(s[0]), fmt(s[1]), fmt(b[0]), fmt(b[1]), fmt(e[0]), fmt(e[1])))
    return " ".join(d) + " Z"


def heart_path(cx, cy, s):
    """A heart of width about 2s centred on (cx, cy)."""
    return ("M{0},{1} C{2},{3} {4},{5} {4},{6} C{4},{7} {8},{9} {0},{10} "
            "C{11},{9} {12},{7} {12},{6} C{12},{5} {13},{3} {0},{1} Z").format(
        fmt(cx), fmt(cy + s * 0.95), fmt(cx - s * 0.5), fmt(cy + s * 0.55), fmt(cx - s),
        fmt(cy + s * 0.1), fmt(cy - s * 0.3), fmt(cy - s * 0.85), fmt(cx - s * 0.45),
        fmt(cy - s * 0.95), fmt(cy - s * 0.45), fmt(cx + s * 0.45), fmt(cx + s),
        fmt(cx + s * 0.5))


def svg(w, h, body, extra="", size=None):
    """A picture drawn on a w x h canvas; `size` (width, height) renders it at another size."""
    sw, sh = size if size else (w, h)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" '
            'viewBox="0 0 %s %s">%s\n%s\n</svg>\n' % (fmt(sw), fmt(sh), fmt(w), fmt(h), extra, body))


# In check mode write() compares instead of writing: every file it was given, and those whose
# text on disk differs (or is missing).
CHECK = {"on": False, "written": set(), "differ": []}


def write(path, text):
    old = None
    if os.path.exists(path):
        with open(path) as f:
            old = f.read()
    if CHECK["on"]:
        CHECK["written"].add(os.path.normpath(path))
        if old != text:
            CHECK["differ"].append(os.path.normpath(path))
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if old != text:
        with open(path, "w") as f:
            f.write(text)
