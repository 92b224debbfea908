"""Face parts: 12 eyes, 12 eyebrows, 12 mouths and 11 noses, with expression frames.

Each face part is one SVG file whose frames are <g id="..." class="frame"> groups on one canvas:
the neutral picture (id = the part's name) and, for eyes, eyebrows and mouths, three frames per
expression (<Name>_<Expr>_0..2, from neutral towards the full expression). The frames are drawn
from a few numbers per design (lid heights, pupil size, brow lift, mouth width and opening), and
the expressions move those numbers, so every design has every expression.

World size follows the cell size (untrimmed width / 6000), so the canvases are sized for the
head: an eye is about 0.03 wide on the character.
"""
import hashlib
import json
import math

from svglib import Style, INK, WHITE, fmt, heart_path, pts, svg, write

SW = 7
S = Style(SW)

EXPRESSIONS = ["Happy_1", "Disappointed_1", "Blink_1", "Surprised_1", "Proud_1", "Pleased_1"]
FRAMES = 3
FPS = 20


def lerp(a, b, t):
    return a + (b - a) * t


# Where an expression moves a number that a design leaves out, it starts from these.
NEUTRAL = dict(w_mul=1.0, grow=1.0, pscale=1.0)


def mix(neutral, target, t):
    out = dict(neutral)
    for k, v in target.items():
        start = neutral.get(k, NEUTRAL.get(k, 0))
        out[k] = lerp(start, v, t) if isinstance(v, (int, float)) else v
    return out


def uid(prefix, text):
    return prefix + hashlib.md5(text.encode()).hexdigest()[:10]


# --- eyes -------------------------------------------------------------------------------------

EYE_W, EYE_H = 180, 180

# rx, ry: the eye's half sizes; iris: colour (None: a dark eye without white); lashes: how many
# on the outer (right) side; tilt: lid slope; look: where the pupil rests.
EYES = {
    1: dict(rx=44, ry=54, iris="#3b8fd9", ir=30, pr=15),
    2: dict(rx=40, ry=40, iris=None, ir=0, pr=0),
    3: dict(rx=48, ry=56, iris="#6a4a2e", ir=32, pr=16, lashes=3, lookx=6),
    4: dict(rx=56, ry=46, iris="#42a558", ir=28, pr=14),
    5: dict(rx=46, ry=60, iris="#8d5ad6", ir=34, pr=18, lashes=2, lookx=8, tilt=-0.18),
    6: dict(rx=38, ry=50, iris=None, ir=0, pr=0, lookx=4, tilt=-0.12),
    7: dict(rx=58, ry=40, iris="#d98c1f", ir=26, pr=7, slit=True, tilt=-0.25),
    8: dict(rx=50, ry=64, iris="#2f6fbf", ir=38, pr=20, lashes=3, lookx=10),
    9: dict(rx=44, ry=50, iris="#7b5234", ir=26, pr=12, lookx=12, looky=4),
    10: dict(rx=52, ry=52, iris="#38a89d", ir=30, pr=14, lashes=1, tilt=0.14),
    11: dict(rx=34, ry=34, iris=None, ir=0, pr=0),
    12: dict(rx=50, ry=56, iris="#e0567a", ir=34, pr=16, heart=True),
}

EYE_EXPR = {
    "Happy_1": dict(upper=0.0, lower=1.0, pscale=1.0),
    "Disappointed_1": dict(upper=0.5, lower=0.0, looky=10, droop=0.25),
    "Blink_1": dict(upper=1.0, lower=0.0),
    "Surprised_1": dict(upper=0.0, lower=0.0, grow=1.14, pscale=0.62),
    "Proud_1": dict(upper=0.42, lower=0.2, looky=-8),
    "Pleased_1": dict(upper=0.12, lower=0.6),
}


def eye_outline(q):
    """Top and bottom edges of the visible eye, column by column."""
    cx, cy = EYE_W / 2, EYE_H / 2
    rx, ry = q["rx"] * q.get("grow", 1), q["ry"] * q.get("grow", 1)
    upper, lower = q.get("upper", 0), q.get("lower", 0)
    tilt = q.get("tilt", 0) + q.get("droop", 0)
    cols = []
    n = 48
    for i in range(n + 1):
        u = -1 + 2.0 * i / n
        x = cx + rx * u
        half = ry * math.sqrt(max(0.0, 1 - u * u))
        top, bot = cy - half, cy + half
        # The upper lid comes down to a line a little below the middle, curving like a lid does.
        lid = lerp(cy - ry * 1.1, cy + ry * 1.1, upper) + upper * tilt * rx * u
        # The cheek pushes the lower edge up into an arch (a happy, squinting eye).
        cheek = cy + ry * 1.05 - lower * ry * 1.45 * (1 - u * u)
        cols.append((x, max(top, lid), min(bot, cheek), lid))
    return cols


def eye_frame(q):
    cx, cy = EYE_W / 2, EYE_H / 2
    cols = eye_outline(q)
    vis = [c for c in cols if c[2] - c[1] > 1.0]
    out = []
    if len(vis) >= 4:
        shape = [(x, t) for x, t, b, _ in vis] + [(x, b) for x, t, b, _ in reversed(vis)]
        cid = uid("c", pts(shape))
        out.append('<clipPath id="%s"><polygon points="%s"/></clipPath>' % (cid, pts(shape)))
        dark = q["iris"] is None
        out.append('<polygon points="%s" fill="%s"/>' % (pts(shape), INK if dark else WHITE))
        g = []
        lx = cx + q.get("lookx", 0)
        ly = cy + q.get("looky", 0)
        if dark:
            r0 = min(q["rx"], q["ry"])
            g.append(S.dot(cx + r0 * 0.32 + q.get("lookx", 0) * 0.3, cy - r0 * 0.38, r0 * 0.3, WHITE))
            g.append(S.dot(cx - r0 * 0.28, cy + r0 * 0.3, r0 * 0.12, WHITE))
        else:
            ps = q.get("pscale", 1)
            g.append(S.circle(lx, ly, q["ir"], q["iris"], sw=SW * 0.7))
            if q.get("slit"):
                g.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (
                    fmt(lx), fmt(ly), fmt(q["pr"] * ps), fmt(q["ir"] * 0.85), INK))
            elif q.get("heart"):
                g.append('<path d="%s" fill="%s"/>' % (heart_path(lx, ly - 2, q["pr"] * ps * 1.1), INK))
            else:
                g.append(S.dot(lx, ly, q["pr"] * ps))
            g.append(S.dot(lx + q["ir"] * 0.35, ly - q["ir"] * 0.4, q["ir"] * 0.26, WHITE))
            g.append(S.dot(lx - q["ir"] * 0.3, ly + q["ir"] * 0.35, q["ir"] * 0.1, WHITE))
        out.append('<g clip-path="url(#%s)">%s</g>' % (cid, "".join(g)))
        out.append('<polygon points="%s" fill="none" stroke="%s" stroke-width="%s" '
                   'stroke-linejoin="round"/>' % (pts(shape), INK, SW))
        top_edge = [(x, t) for x, t, b, _ in vis]
    else:
        # Closed: only the lid line shows.
        rx = q["rx"] * q.get("grow", 1)
        ry = q["ry"] * q.get("grow", 1)
        line = [(x, cy + ry * 0.3 + ry * 0.18 * (1 - ((x - cx) / rx) ** 2)) for x, _, _, _ in cols[3:-3]]
        out.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="%s" '
                   'stroke-linecap="round" stroke-linejoin="round"/>' % (pts(line), INK, SW * 1.2))
        top_edge = line
    n = q.get("lashes", 0)
    for k in range(n):
        # Lashes grow from the outer part of the upper edge, wherever the lid is.
        i = int(len(top_edge) * (0.98 - 0.13 * k)) - 1
        i = max(1, min(len(top_edge) - 2, i))
        (x0, y0), (x1, y1) = top_edge[i - 1], top_edge[i + 1]
        nx, ny = (y1 - y0), -(x1 - x0)
        ln = math.hypot(nx, ny) or 1
        if ny > 0:
            nx, ny = -nx, -ny
        x, y = top_edge[i]
        lx, ly = x + nx / ln * 18 + 6, y + ny / ln * 18
        out.append(S.line("M%s,%s L%s,%s" % (fmt(x), fmt(y), fmt(lx), fmt(ly)), SW * 0.9))
    return "".join(out)


# --- eyebrows ---------------------------------------------------------------------------------

BROW_W, BROW_H = 210, 120

# Drawn for the left side of the face (inner end on the right); the tray mirrors them.
BROWS = {
    1: dict(thick=18, arch=14, len=130, color="#4a3222"),
    2: dict(thick=10, arch=20, len=120, color="#2e2a48"),
    3: dict(thick=26, arch=6, len=136, color="#3a2a1e"),
    4: dict(thick=16, arch=24, len=118, color="#b5652b"),
    5: dict(thick=14, arch=2, len=128, color="#2e2a48", angle=-8),
    6: dict(thick=22, arch=16, len=110, color="#7a4e2d", bushy=True),
    7: dict(thick=12, arch=10, len=140, color="#c99a3b"),
    8: dict(thick=20, arch=-4, len=124, color="#2e2a48", angle=10),
    9: dict(thick=28, arch=12, len=96, color="#5b3a24", round=True),
    10: dict(thick=8, arch=26, len=132, color="#3b2a40"),
    11: dict(thick=24, arch=8, len=128, color="#8a8d99", bushy=True),
    12: dict(thick=16, arch=18, len=126, color="#d0425c"),
}

BROW_EXPR = {
    "Happy_1": dict(lift=-12, arch_add=8),
    "Disappointed_1": dict(lift=-2, inner=-18, outer=10, arch_add=-6),
    "Blink_1": dict(lift=6, arch_add=-2),
    "Surprised_1": dict(lift=-26, arch_add=12),
    "Proud_1": dict(lift=-6, inner=8, outer=-10, arch_add=6),
    "Pleased_1": dict(lift=-7, arch_add=4),
}


def brow_frame(q):
    cx, cy = BROW_W / 2, BROW_H / 2 + 12
    half = q["len"] / 2
    ang = math.radians(q.get("angle", 0))
    lift = q.get("lift", 0)
    inner = q.get("inner", 0)
    outer = q.get("outer", 0)
    arch = q["arch"] + q.get("arch_add", 0)
    # Outer end on the left, inner end on the right.
    p0 = (cx - half, cy + lift + outer + math.sin(ang) * half)
    p2 = (cx + half, cy + lift + inner - math.sin(ang) * half)
    p1 = (cx - half * 0.15, (p0[1] + p2[1]) / 2 - arch * 2)
    top, bot = [], []
    n = 24
    for i in range(n + 1):
        t = i / n
        x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0]
        y = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]
        dx = 2 * (1 - t) * (p1[0] - p0[0]) + 2 * t * (p2[0] - p1[0])
        dy = 2 * (1 - t) * (p1[1] - p0[1]) + 2 * t * (p2[1] - p1[1])
        ln = math.hypot(dx, dy) or 1
        nx, ny = -dy / ln, dx / ln
        # Thin at the outer tip, full at the inner end.
        w = q["thick"] * (0.35 + 0.65 * math.sin(min(1.0, t * 1.25) * math.pi / 2)) / 2
        if q.get("round"):
            w = q["thick"] / 2 * math.sqrt(max(0.05, 1 - (2 * t - 1) ** 2))
        jag = 0
        if q.get("bushy") and 0 < i < n:
            jag = (5 if i % 2 else -1)
        # The normal points down the face here, so the hairy edge is the second one.
        top.append((x + nx * w, y + ny * w))
        bot.append((x - nx * (w + jag), y - ny * (w + jag)))
    shape = top + list(reversed(bot))
    return '<polygon points="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (
        pts(shape), q["color"], INK, SW * 0.8)


# --- mouths -----------------------------------------------------------------------------------

MOUTH_W, MOUTH_H = 320, 200

MOUTHS = {
    1: dict(w=70, smile=18, open=0),
    2: dict(w=80, smile=22, open=34, teeth=True, tongue=True),
    3: dict(w=34, smile=4, open=26, tongue=True),
    4: dict(w=90, smile=26, open=30, teeth=True),
    5: dict(w=72, smile=20, open=18, tongue=True, tongue_out=True),
    6: dict(w=56, smile=10, open=0, cat=True),
    7: dict(w=66, smile=12, open=10, lips="#e4557a"),
    8: dict(w=62, smile=16, open=16, buck=True),
    9: dict(w=96, smile=34, open=48, teeth=True, tongue=True),
    10: dict(w=44, smile=10, open=0),
    11: dict(w=74, smile=16, open=0, smirk=16),
    12: dict(w=84, smile=24, open=22, tongue=True),
}

MOUTH_EXPR = {
    "Happy_1": dict(smile_add=16, open_add=30, w_mul=1.12),
    "Disappointed_1": dict(smile_add=-34, open_add=-40, w_mul=0.85),
    "Blink_1": dict(smile_add=-4, open_add=-40, w_mul=0.8),
    "Surprised_1": dict(smile_add=-14, open_add=44, w_mul=0.5),
    "Proud_1": dict(smile_add=10, open_add=-40, w_mul=1.12, smirk_add=14),
    "Pleased_1": dict(smile_add=8, open_add=10, w_mul=1.05),
}


def mouth_frame(q):
    cx, cy = MOUTH_W / 2, MOUTH_H / 2 - 10
    w = q["w"] * 1.25 * q.get("w_mul", 1)
    s = q["smile"] + q.get("smile_add", 0)
    o = max(0.0, q["open"] + q.get("open_add", 0))
    sk = q.get("smirk", 0) + q.get("smirk_add", 0)
    lc = (cx - w, cy - s + sk * 0.4)
    rc = (cx + w, cy - s - sk)
    mid = cy + s * 1.1
    up = mid - o * 0.45
    lo = mid + o * 1.5 + (o * 0.25 if s < 0 else 0)
    # Cubic edges keep a round "O" round instead of a lens.
    top_d = "M%s,%s C%s,%s %s,%s %s,%s" % (fmt(lc[0]), fmt(lc[1]), fmt(cx - w * 0.55), fmt(up),
                                           fmt(cx + w * 0.55), fmt(up), fmt(rc[0]), fmt(rc[1]))
    region = top_d + " C%s,%s %s,%s %s,%s Z" % (fmt(cx + w * 0.6), fmt(lo), fmt(cx - w * 0.6),
                                                fmt(lo), fmt(lc[0]), fmt(lc[1]))
    corner_y = (lc[1] + rc[1]) / 2
    top_mid = 0.25 * corner_y + 0.75 * up
    bot_mid = 0.25 * corner_y + 0.75 * lo
    out = []
    if q.get("cat") and o < 4:
        # A "w" mouth: two small arcs meeting under the nose.
        out.append(S.line("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s" % (
            fmt(lc[0]), fmt(lc[1]), fmt(cx - w / 2), fmt(mid + s * 0.8 + 10), fmt(cx), fmt(cy - 4),
            fmt(cx + w / 2), fmt(mid + s * 0.8 + 10), fmt(rc[0]), fmt(rc[1])), SW * 1.2))
        return "".join(out)
    if q.get("lips"):
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
                   % (region, q["lips"], SW * 3.2))
    if o < 2:
        out.append(S.line(top_d, SW * 1.2))
    else:
        cid = uid("m", region)
        out.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, region))
        out.append('<path d="%s" fill="#7a2238"/>' % region)
        g = []
        if q.get("tongue") and not q.get("tongue_out"):
            g.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#f07f8e"/>' % (
                fmt(cx + w * 0.12), fmt(bot_mid), fmt(w * 0.5), fmt((bot_mid - top_mid) * 0.45)))
        if q.get("teeth"):
            g.append('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (
                fmt(cx - w), fmt(top_mid - 60), fmt(2 * w),
                fmt(60 + (bot_mid - top_mid) * 0.24), WHITE))
        out.append('<g clip-path="url(#%s)">%s</g>' % (cid, "".join(g)))
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
                   % (region, INK, SW))
    if q.get("buck"):
        ty = (up + mid) / 2 - 2
        out.append(S.rect(cx - 16, ty - 2, 16, 24, 3, WHITE, sw=SW * 0.7) +
                   S.rect(cx, ty - 2, 16, 24, 3, WHITE, sw=SW * 0.7))
    if q.get("tongue_out"):
        out.append(S.path("M%s,%s L%s,%s C%s,%s %s,%s %s,%s Z" % (
            fmt(cx - 4), fmt(mid + o * 0.3), fmt(cx + 40), fmt(mid + o * 0.3), fmt(cx + 44),
            fmt(mid + 56), fmt(cx, ), fmt(mid + 56), fmt(cx - 4), fmt(mid + o * 0.3)), "#f07f8e",
            sw=SW * 0.8))
    # Dimples at the corners keep a closed smile readable at small sizes.
    for (x, y), d in ((lc, -1), (rc, 1)):
        out.append(S.line("M%s,%s q%s,%s %s,%s" % (fmt(x - d * 2), fmt(y - 8), fmt(d * 8),
                                                  fmt(4), fmt(d * 6), fmt(14)), SW * 0.8))
    return "".join(out)


# --- noses ------------------------------------------------------------------------------------

NOSE_W, NOSE_H = 150, 150
SKIN = "#f3a993"
SKIN_SHADE = "#e08672"


def nose(n):
    cx, cy = NOSE_W / 2, NOSE_H / 2
    c, e, pa, ln, dot = S.circle, S.ellipse, S.path, S.line, S.dot
    hl = lambda x, y, r: dot(x, y, r, "#ffffff")  # noqa: E731
    shapes = {
        1: lambda: c(cx, cy, 30, SKIN) + hl(cx + 10, cy - 10, 7),
        2: lambda: pa("M75,36 L104,104 C96,112 54,112 46,104 Z", SKIN) + hl(84, 70, 5),
        3: lambda: c(cx, cy, 46, "#e8434b") + hl(cx + 16, cy - 16, 12),
        4: lambda: e(cx, cy, 42, 32, "#f5a3b5") + e(cx - 14, cy, 7, 11, "#b24a63", stroke=False) +
        e(cx + 14, cy, 7, 11, "#b24a63", stroke=False),
        5: lambda: ln("M70,30 C70,60 60,90 52,104 C66,114 88,112 96,102", SW * 1.1),
        6: lambda: pa("M46,62 C46,50 104,50 104,62 C104,76 84,96 75,96 C66,96 46,76 46,62 Z",
                      "#f28aa5") + ln("M75,96 L75,112", SW),
        7: lambda: pa("M34,66 C34,40 116,40 116,66 C116,92 94,108 75,108 C56,108 34,92 34,66 Z",
                      INK) + hl(92, 58, 9) + hl(74, 56, 4),
        8: lambda: pa("M40,60 C60,52 120,62 140,76 C120,88 60,96 40,92 C28,86 28,66 40,60 Z", SKIN) +
        hl(70, 68, 5),
        9: lambda: pa("M75,108 C30,80 38,40 60,44 C68,46 74,54 75,60 C76,54 82,46 90,44"
                      " C112,40 120,80 75,108 Z", "#e8576f") + hl(92, 62, 6),
        10: lambda: ln("M52,90 C60,104 90,104 98,90", SW) + dot(64, 82, 6) + dot(86, 82, 6),
        11: lambda: pa("M75,30 C100,30 100,70 104,84 C130,86 130,122 104,122 C96,128 54,128 46,122"
                       " C20,122 20,86 46,84 C50,70 50,30 75,30 Z", SKIN) +
        e(60, 112, 7, 5, SKIN_SHADE, stroke=False) + e(90, 112, 7, 5, SKIN_SHADE, stroke=False) +
        hl(84, 56, 6),
    }
    return shapes[n]()


# --- files ------------------------------------------------------------------------------------

def frame(id_, body):
    return '<g id="%s" class="frame">%s</g>' % (id_, body)


def animated(name, w, h, params, exprs, draw):
    """The neutral frame, then FRAMES frames per expression; returns the SVG and its clips."""
    groups = [frame(name, draw(params))]
    clips = []
    for expr in EXPRESSIONS:
        ids = []
        for k in range(FRAMES):
            t = (k + 1) / FRAMES
            if expr == "Blink_1":
                t = [0.55, 1.0, 0.5][k]
            q = mix(params, exprs[expr], t)
            fid = "%s_%s_%d" % (name, expr, k)
            groups.append(frame(fid, draw(q)))
            ids.append(fid)
        word, num = expr.split("_")
        if expr == "Blink_1":
            # A blink closes and opens again; undoing it only needs the neutral face.
            clips.append({"name": "%s_%s" % (name, expr), "fps": FPS, "frames": ids + [name]})
            clips.append({"name": "%s_%sReverse_%s" % (name, word, num), "fps": FPS,
                          "frames": [name]})
        else:
            clips.append({"name": "%s_%s" % (name, expr), "fps": FPS, "frames": ids})
            clips.append({"name": "%s_%sReverse_%s" % (name, word, num), "fps": FPS,
                          "frames": list(reversed(ids)) + [name]})
    return svg(w, h, "\n".join(groups)), clips


def build(out_dir):
    clips = []

    def brow_params(b):
        return dict(b)

    kinds = [
        ("Eye", EYES, EYE_W, EYE_H, EYE_EXPR, eye_frame, lambda p: dict(p)),
        ("Eyebrow", BROWS, BROW_W, BROW_H, BROW_EXPR, brow_frame, brow_params),
        ("Mouth", MOUTHS, MOUTH_W, MOUTH_H, MOUTH_EXPR, mouth_frame, lambda p: dict(p)),
    ]
    for kind, table, w, h, exprs, draw, prep in kinds:
        for n, params in table.items():
            name = "%s_%d" % (kind, n)
            text, c = animated(name, w, h, prep(params), exprs, draw)
            write("%s/%s.svg" % (out_dir, name), text)
            clips.extend(c)
    for n in range(1, 12):
        name = "Nose_%d" % n
        write("%s/%s.svg" % (out_dir, name), svg(NOSE_W, NOSE_H, frame(name, nose(n))))
    write("%s/clips.json" % out_dir, json.dumps(clips, indent=0) + "\n")
