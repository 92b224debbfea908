"""The 21 box patterns, 512 x 512, tileable without seams.

Every motif sits on a lattice whose period divides 512 and is drawn again one tile away wherever
it crosses an edge, so the picture repeats exactly. Each pattern takes its colours from the box's
outside colour and the dish light that the game pairs with it.
"""
import math

from svglib import fmt, heart_path, rounded_star, svg, write

N = 512

# (dish light, box outside), as the game pairs them.
COLOURS = [
    ((49, 42, 43), (240, 136, 0)), ((232, 85, 84), (248, 112, 109)), ((23, 134, 105), (225, 181, 5)),
    ((50, 53, 58), (197, 208, 144)), ((146, 150, 58), (164, 170, 67)), ((222, 159, 0), (255, 200, 30)),
    ((209, 50, 2), (244, 163, 105)), ((126, 160, 46), (134, 171, 44)), ((254, 169, 0), (94, 189, 198)),
    ((44, 151, 141), (254, 92, 70)), ((230, 141, 0), (255, 103, 29)), ((37, 133, 107), (255, 171, 173)),
    ((218, 39, 56), (247, 65, 80)), ((37, 135, 110), (59, 192, 147)), ((28, 111, 70), (205, 127, 50)),
    ((165, 0, 18), (18, 18, 18)), ((168, 186, 115), (255, 150, 0)), ((30, 60, 153), (79, 171, 198)),
    ((240, 201, 54), (127, 220, 210)), ((232, 75, 52), (94, 189, 198)), ((45, 61, 111), (255, 108, 107)),
]


def hexc(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in rgb)


def tint(rgb, amount):
    """amount > 0 towards white, < 0 towards black."""
    if amount >= 0:
        return tuple(v + (255 - v) * amount for v in rgb)
    return tuple(v * (1 + amount) for v in rgb)


def wrap(shape_at, x, y, reach):
    """The motif at (x, y) and its copies one tile away where it reaches over an edge."""
    out = []
    for dx in (-N, 0, N):
        for dy in (-N, 0, N):
            px, py = x + dx, y + dy
            if -reach <= px <= N + reach and -reach <= py <= N + reach:
                out.append(shape_at(px, py))
    return "".join(out)


def lattice(period, shape_at, reach, offset_rows=False, start=(0, 0)):
    out = []
    n = N // period
    for j in range(n):
        for i in range(n):
            x = start[0] + i * period + (period / 2 if offset_rows and j % 2 else 0)
            y = start[1] + j * period
            out.append(wrap(shape_at, x % N, y % N, reach))
    return "".join(out)


def circle(col):
    return lambda r: (lambda x, y: '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (fmt(x), fmt(y), fmt(r), col))


def pattern(i):
    dish, outside = COLOURS[i]
    base = hexc(tint(outside, 0.72))
    main = hexc(outside)
    soft = hexc(tint(outside, 0.4))
    accent = hexc(dish)
    # The darkest pairings would be gloomy inside the box; their accent is softened.
    if sum(dish) < 200:
        accent = hexc(tint(dish, 0.25))
    if sum(outside) < 100:
        base, main, soft = hexc((238, 232, 226)), hexc((60, 58, 66)), hexc((200, 196, 200))
    bg = '<rect width="%d" height="%d" fill="%s"/>' % (N, N, base)
    k = i
    body = ""
    if k == 0:  # stripes
        body = "".join('<rect x="%d" y="0" width="32" height="%d" fill="%s"/>' % (x, N, main)
                       for x in range(0, N, 64))
        body += "".join('<rect x="%d" y="0" width="8" height="%d" fill="%s"/>' % (x + 44, N, accent)
                        for x in range(0, N, 64))
    elif k == 1:  # dots
        body = lattice(64, circle(main)(14), 20, offset_rows=True)
    elif k == 2:  # checks
        body = "".join('<rect x="%d" y="%d" width="64" height="64" fill="%s"/>' % (x, y, main)
                       for y in range(0, N, 64) for x in range(0, N, 64) if (x // 64 + y // 64) % 2 == 0)
        body += lattice(128, lambda x, y: '<circle cx="%s" cy="%s" r="8" fill="%s"/>' % (
            fmt(x + 96), fmt(y + 32), accent), 16)
    elif k == 3:  # zigzags
        for y in range(0, N, 64):
            # Each line runs a period past both edges, so its ends never show.
            d = "M-64,%d " % (y + 44) + " ".join("L%d,%d" % (x, y + (20 if (x // 32) % 2 else 44))
                                                for x in range(-64, N + 65, 32))
            body += '<path d="%s" fill="none" stroke="%s" stroke-width="14" stroke-linejoin="round"/>' % (
                d, main if (y // 64) % 2 else accent)
    elif k == 4:  # stars
        body = lattice(128, lambda x, y: '<path d="%s" fill="%s"/>' % (
            rounded_star(x, y, 34, 15, 5, round_=0.2), main), 40, offset_rows=True)
        body += lattice(128, circle(accent)(6), 10, start=(64, 0), offset_rows=True)
    elif k == 5:  # waves
        for y in range(0, N, 64):
            d = "M-128,%d" % (y + 32)
            for x in range(-128, N + 128, 128):
                d += " q32,-22 64,0 q32,22 64,0"
            body += '<path d="%s" fill="none" stroke="%s" stroke-width="16" stroke-linecap="round"/>' % (
                d, main if (y // 64) % 2 == 0 else accent)
    elif k == 6:  # scales
        rows = []
        for j in range(N // 32 + 4):
            y = j * 32 - 32
            off = 32 if j % 2 else 0
            for x in range(-64, N + 64, 64):
                rows.append('<circle cx="%s" cy="%s" r="34" fill="%s" stroke="%s" stroke-width="6"/>' % (
                    fmt(x + off), fmt(y), soft if j % 4 else main, base))
        body = "".join(rows)
    elif k == 7:  # hearts
        body = lattice(128, lambda x, y: '<path d="%s" fill="%s"/>' % (heart_path(x, y, 28), main), 36,
                       offset_rows=True)
        body += lattice(128, lambda x, y: '<path d="%s" fill="%s"/>' % (heart_path(x, y, 12), accent), 16,
                        start=(64, 0), offset_rows=True)
    elif k == 8:  # diagonal stripes
        for o in range(-N, N, 64):
            body += '<path d="M%d,0 L%d,0 L%d,%d L%d,%d Z" fill="%s"/>' % (o, o + 28, o + 28 + N, N, o + N, N, main)
            body += '<path d="M%d,0 L%d,0 L%d,%d L%d,%d Z" fill="%s"/>' % (o + 40, o + 48, o + 48 + N, N, o + 40 + N, N, accent)
    elif k == 9:  # triangles
        for j in range(N // 64):
            for i2 in range(N // 64 + 1):
                x = i2 * 64 - (32 if j % 2 else 0)
                y = j * 64
                col = main if (i2 + 2 * j) % 4 else accent
                body += wrap(lambda px, py: '<polygon points="%s,%s %s,%s %s,%s" fill="%s"/>' % (
                    fmt(px + 32), fmt(py + 8), fmt(px + 58), fmt(py + 56), fmt(px + 6), fmt(py + 56), col),
                    x, y, 64)
    elif k == 10:  # rings
        body = lattice(128, lambda x, y: '<circle cx="%s" cy="%s" r="38" fill="none" stroke="%s" stroke-width="14"/>' % (
            fmt(x), fmt(y), main), 50, offset_rows=True)
        body += lattice(128, circle(accent)(10), 12, offset_rows=True)
    elif k == 11:  # plaid
        for x in range(0, N, 128):
            body += '<rect x="%d" y="0" width="40" height="%d" fill="%s" opacity="0.55"/>' % (x, N, main)
            body += '<rect y="%d" x="0" height="40" width="%d" fill="%s" opacity="0.55"/>' % (x, N, main)
            body += '<rect x="%d" y="0" width="6" height="%d" fill="%s"/>' % (x + 80, N, accent)
            body += '<rect y="%d" x="0" height="6" width="%d" fill="%s"/>' % (x + 80, N, accent)
    elif k == 12:  # flowers
        def flower(x, y):
            pet = "".join('<ellipse cx="%s" cy="%s" rx="14" ry="9" fill="%s" transform="rotate(%d %s %s)"/>' % (
                fmt(x + 18 * math.cos(math.radians(a))), fmt(y + 18 * math.sin(math.radians(a))), main, a,
                fmt(x + 18 * math.cos(math.radians(a))), fmt(y + 18 * math.sin(math.radians(a)))) for a in range(0, 360, 60))
            return pet + '<circle cx="%s" cy="%s" r="10" fill="%s"/>' % (fmt(x), fmt(y), accent)
        body = lattice(128, flower, 40, offset_rows=True)
        body += lattice(128, circle(soft)(8), 10, start=(64, 32), offset_rows=True)
    elif k == 13:  # diamonds
        body = lattice(64, lambda x, y: '<polygon points="%s,%s %s,%s %s,%s %s,%s" fill="%s"/>' % (
            fmt(x), fmt(y - 30), fmt(x + 22), fmt(y), fmt(x), fmt(y + 30), fmt(x - 22), fmt(y), main), 34,
            offset_rows=True)
        body += lattice(64, circle(accent)(4), 6, start=(32, 0), offset_rows=True)
    elif k == 14:  # crosses
        body = lattice(64, lambda x, y: '<path d="M%s,%s h12 v-12 h12 v12 h12 v12 h-12 v12 h-12 v-12 h-12 Z" fill="%s"/>' % (
            fmt(x - 18), fmt(y - 6), main), 24, offset_rows=True)
    elif k == 15:  # polka, large and small
        body = lattice(128, circle(main)(30), 34, offset_rows=True)
        body += lattice(128, circle(accent)(10), 12, start=(64, 0), offset_rows=True)
    elif k == 16:  # a starry night: moons and stars in night colours (the shelf's wall at Christmas)
        bg = '<rect width="%d" height="%d" fill="%s"/>' % (N, N, "#1f2c5c")
        moonlight, starlight, twinkle = "#ffe7a1", "#fff6d8", "#b4c8ff"

        def moon(x, y):
            return ('<path d="M%s,%s a28,28 0 1,0 28,34 a22,22 0 1,1 -28,-34 Z" fill="%s"/>' % (
                fmt(x), fmt(y - 28), moonlight))
        body = lattice(128, moon, 40, offset_rows=True)
        body += lattice(128, lambda x, y: '<path d="%s" fill="%s"/>' % (
            rounded_star(x, y, 15, 6.5, 5, round_=0.2), starlight), 17, start=(64, 0), offset_rows=True)
        # Far stars twinkle between them, in three sizes.
        body += lattice(128, circle(starlight)(3.5), 5, start=(32, 32))
        body += lattice(128, circle(twinkle)(2.5), 4, start=(96, 96))
        body += lattice(128, circle(twinkle)(2), 4, start=(96, 32))
        body += lattice(128, circle(starlight)(2), 4, start=(32, 96))
    elif k == 17:  # bubbles
        spots = [(40, 60, 30), (150, 30, 16), (230, 120, 40), (350, 50, 24), (450, 140, 34),
                 (90, 220, 22), (300, 250, 30), (420, 300, 18), (180, 360, 36), (40, 420, 26),
                 (300, 440, 22), (460, 460, 30)]
        for x, y, rr in spots:
            body += wrap(lambda px, py, rr=rr: '<circle cx="%s" cy="%s" r="%d" fill="none" stroke="%s" stroke-width="10"/>'
                         '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (
                             fmt(px), fmt(py), rr, main, fmt(px - rr * 0.35), fmt(py - rr * 0.35), fmt(rr * 0.2), accent),
                         x, y, 50)
    elif k == 18:  # clouds
        def cloud(x, y):
            return ('<path d="M%s,%s a20,20 0 0,1 18,-26 a26,26 0 0,1 48,4 a18,18 0 0,1 10,34 Z" fill="%s"/>' % (
                fmt(x - 40), fmt(y + 14), "#ffffff"))
        body = lattice(128, cloud, 60, offset_rows=True)
        body += lattice(128, circle(main)(7), 10, start=(64, 64), offset_rows=True)
    elif k == 19:  # confetti
        pieces = [(30, 40, 20), (120, 90, -40), (220, 30, 70), (330, 110, 10), (430, 60, -20),
                  (60, 190, 50), (180, 210, -10), (290, 200, 30), (400, 230, -60), (480, 300, 15),
                  (40, 330, -30), (150, 300, 80), (260, 340, -50), (360, 390, 20), (100, 440, 40),
                  (220, 470, -20), (330, 480, 60), (460, 420, -10)]
        for n2, (x, y, a) in enumerate(pieces):
            col = (main, accent, soft)[n2 % 3]
            body += wrap(lambda px, py, a=a, col=col: '<rect x="%s" y="%s" width="30" height="12" rx="6" fill="%s" transform="rotate(%d %s %s)"/>' % (
                fmt(px - 15), fmt(py - 6), col, a, fmt(px), fmt(py)), x, y, 20)
    elif k == 20:  # bricks
        for j in range(N // 64):
            off = 64 if j % 2 else 0
            for x in range(-128, N + 128, 128):
                body += '<rect x="%s" y="%s" width="120" height="56" rx="10" fill="%s"/>' % (
                    fmt(x + off + 4), fmt(j * 64 + 4), main if (x // 128 + j) % 4 else soft)
        body += lattice(128, circle(accent)(6), 8, start=(64, 32))
    return svg(N, N, bg + body)


def build(out_dir):
    for i in range(21):
        write("%s/Pattern_%d.svg" % (out_dir, i), pattern(i))
