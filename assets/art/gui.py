"""GUI sprites (one SVG per sprite, named as the scene uses it), the face-part menu tab, the
parental-lock background, and the photo logotype.

Same house style as the stamps: rounded shapes, the one ink outline, flat colours with one soft
shade. Sprites that the game tints ("Background" of colour buttons) are white.
"""
import math

from svglib import Style, INK, WHITE, fmt, heart_path, rounded_star, svg, write

S = Style(8)
CREAM = "#fff6e4"
CREAM_SHADE = "#f1e2c4"
CARD = "#e9c48f"
CARD_SHADE = "#d6a96c"
GREEN = "#5cc46a"
RED = "#ef5b5b"
BLUE = "#4fa8e8"
YELLOW = "#ffd34d"
PINK = "#f592b8"
ORANGE = "#ffa24c"

PAPERS = {"Paint": "#fff3c4", "Stamps": "#dff0ff", "FaceParts": "#ffe3ec"}


def paper(colour):
    """A tool-menu paper: a wide sheet with a wavy top edge, 1024 x 360."""
    w, h = 1024, 360
    d = "M12,60"
    for i in range(16):
        x0 = 12 + i * 62.5
        d += " Q%s,%s %s,%s" % (fmt(x0 + 31), fmt(36 if i % 2 else 52), fmt(x0 + 62.5), fmt(44))
    d += " L1012,340 Q1012,350 1000,350 L24,350 Q12,350 12,338 Z"
    body = S.path(d, colour)
    body += '<path d="M30,300 L994,300" stroke="%s" stroke-width="10" stroke-linecap="round" opacity="0.25"/>' % INK
    return svg(w, h, body)


def icon_brush(cx, cy, s):
    return ('<g transform="rotate(35 %s %s)">' % (fmt(cx), fmt(cy)) +
            S.rect(cx - s * 0.12, cy - s * 0.1, s * 0.24, s * 0.8, s * 0.1, CARD) +
            S.rect(cx - s * 0.16, cy - s * 0.28, s * 0.32, s * 0.2, 4, "#cfd3de") +
            S.path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
                fmt(cx - s * 0.16), fmt(cy - s * 0.28), fmt(cx - s * 0.2), fmt(cy - s * 0.6),
                fmt(cx), fmt(cy - s * 0.8), fmt(cx), fmt(cy - s * 0.85), fmt(cx), fmt(cy - s * 0.8),
                fmt(cx + s * 0.2), fmt(cy - s * 0.6), fmt(cx + s * 0.16), fmt(cy - s * 0.28)), RED) +
            "</g>")


def icon_star(cx, cy, s, fill=YELLOW):
    return S.path(rounded_star(cx, cy, s * 0.8, s * 0.36, 5, round_=0.2), fill)


def icon_face(cx, cy, s):
    return (S.circle(cx, cy, s * 0.75, "#ffe0c2") + S.eye(cx - s * 0.28, cy - s * 0.12, s * 0.11) +
            S.eye(cx + s * 0.28, cy - s * 0.12, s * 0.11) +
            S.line("M%s,%s Q%s,%s %s,%s" % (fmt(cx - s * 0.32), fmt(cy + s * 0.22), fmt(cx),
                                           fmt(cy + s * 0.5), fmt(cx + s * 0.32), fmt(cy + s * 0.22))) +
            S.circle(cx + s * 0.02, cy + s * 0.06, s * 0.09, "#f3a993", sw=5))


TAB_ICONS = {"Paint": icon_brush, "Stamps": icon_star, "FaceParts": icon_face}


def tab(kind, on):
    """A menu tab, 200 x 180: raised and bright when its menu is open."""
    w, h = 200, 180
    colour = PAPERS[kind] if on else "#e6e1d8"
    top = 12 if on else 32
    body = S.path("M14,176 L14,%d Q14,%d 40,%d L160,%d Q186,%d 186,%d L186,176 Z" % (
        top + 26, top, top, top, top, top + 26), colour)
    body += TAB_ICONS[kind](100, top + 78, 70 if on else 60)
    return svg(w, h, body)


def round_button(fill, inner, size=180):
    c = size / 2
    glint = ('<path d="M%s,%s A%s,%s 0 0,1 %s,%s" fill="none" stroke="#ffffff" stroke-width="10" '
             'stroke-linecap="round" opacity="0.55"/>' % (fmt(30), fmt(c - 10), fmt(c - 30),
                                                          fmt(c - 30), fmt(c - 10), fmt(30)))
    return svg(size, size, S.circle(c, c, c - 10, fill) + glint + inner(c))


def back_icon(c):
    return S.path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % (
        fmt(c - 44), fmt(c), fmt(c - 4), fmt(c - 40), fmt(c - 4), fmt(c - 16), fmt(c + 40),
        fmt(c - 16), fmt(c + 40), fmt(c + 16), fmt(c - 4), fmt(c + 16), fmt(c - 4), fmt(c + 40)), WHITE)


def home_icon(c):
    return (S.path("M%s,%s L%s,%s L%s,%s Z" % (fmt(c - 46), fmt(c - 2), fmt(c), fmt(c - 46),
                                              fmt(c + 46), fmt(c - 2)), WHITE) +
            S.rect(c - 32, c - 8, 64, 52, 6, WHITE) + S.rect(c - 10, c + 14, 20, 30, 4, CARD))


def clear_icon(c):
    # A sponge with bubbles: wipes the character clean.
    return (S.rect(c - 44, c - 10, 88, 50, 14, YELLOW, rot=-12) +
            S.circle(c - 14, c + 14, 6, CARD_SHADE, stroke=False) +
            S.circle(c + 16, c + 6, 5, CARD_SHADE, stroke=False) +
            S.circle(c - 26, c - 36, 12, WHITE, sw=5) + S.circle(c + 4, c - 46, 8, WHITE, sw=5) +
            S.circle(c + 30, c - 30, 10, WHITE, sw=5))


def photo_icon(c):
    return (S.rect(c - 50, c - 30, 100, 70, 14, "#cfd3de") +
            S.rect(c - 20, c - 44, 40, 18, 5, "#cfd3de") +
            S.circle(c, c + 4, 22, "#6b7080") + S.circle(c, c + 4, 9, WHITE, stroke=False) +
            S.circle(c + 34, c - 16, 5, RED, stroke=False))


def pattern_icon(c):
    cells = ""
    for j in range(3):
        for i in range(3):
            if (i + j) % 2 == 0:
                cells += '<rect x="%s" y="%s" width="26" height="26" fill="%s"/>' % (
                    fmt(c - 39 + i * 26), fmt(c - 39 + j * 26), PINK)
    return (S.rect(c - 39, c - 39, 78, 78, 8, WHITE, stroke=False) + cells +
            S.rect(c - 39, c - 39, 78, 78, 8, "none"))


def undo_icon(c):
    """A curved arrow that turns back: out to the right, round, and back left to its head."""
    shaft = "M%s,%s L%s,%s A%s,%s 0 0,1 %s,%s L%s,%s" % (
        fmt(c - 22), fmt(c - 20), fmt(c + 10), fmt(c - 20), fmt(28), fmt(28), fmt(c + 10),
        fmt(c + 36), fmt(c - 18), fmt(c + 36))
    head = S.poly([(c - 50, c - 20), (c - 16, c - 50), (c - 16, c + 10)], WHITE)
    return S.line(shaft, 34) + S.line(shaft, 18, WHITE) + head


def redo_icon(c):
    return '<g transform="translate(%s,0) scale(-1,1)">%s</g>' % (fmt(2 * c), undo_icon(c))


def done_icon(c):
    d = "M%s,%s L%s,%s L%s,%s" % (fmt(c - 36), fmt(c + 2), fmt(c - 10), fmt(c + 28), fmt(c + 38),
                                 fmt(c - 26))
    return S.line(d, 34) + S.line(d, 18, WHITE)


def check(colour, outline):
    d = "M20,62 L48,90 L104,26"
    return svg(124, 116, S.line(d, 30, outline) + S.line(d, 16, colour))


def colour_disc(size=120):
    c = size / 2
    return svg(size, size, S.circle(c, c, c - 8, WHITE) +
               '<path d="M%s,%s A%s,%s 0 0,1 %s,%s" fill="none" stroke="%s" stroke-width="8" '
               'stroke-linecap="round"/>' % (fmt(c - c * 0.5), fmt(c - c * 0.1), fmt(c * 0.52),
                                             fmt(c * 0.52), fmt(c - c * 0.1), fmt(c - c * 0.5),
                                             "#e8ecf4"))


def shadow_disc(size=140):
    c = size / 2
    return svg(size, size, '<defs><radialGradient id="g"><stop offset="0.6" stop-color="%s" '
               'stop-opacity="0.45"/><stop offset="1" stop-color="%s" stop-opacity="0"/>'
               '</radialGradient></defs><circle cx="%s" cy="%s" r="%s" fill="url(#g)"/>' % (
                   INK, INK, fmt(c), fmt(c), fmt(c)))


def picker_arm():
    """An arm of the colour picker strip: a rounded card with three seats for colours. The
    picture is wider than the card, as the strip spaces its arms at 80 % of a picture's width."""
    w, h = 288, 330
    x0, cw = 46, 196
    body = S.rect(x0, 8, cw, h - 16, 58, CARD)
    body += S.rect(x0 + 18, 26, 18, h - 52, 9, CARD_SHADE, stroke=False)
    for y in (65, 165, 265):
        body += S.circle(w / 2, y, 55, CARD_SHADE, sw=6)
    return svg(w, h, body)


def wheel_arm():
    """An arm of the colour wheel: a slice of the wheel from the pivot outwards (pivot at the
    bottom middle), a little narrower than the wheel's 30 degrees so the slices stand apart."""
    w, h = 210, 400
    cx, cy = w / 2, h - 6
    half = math.radians(14)
    r = h - 16
    lx, ly = cx - r * math.sin(half), cy - r * math.cos(half)
    rx, ry = cx + r * math.sin(half), cy - r * math.cos(half)
    d = "M%s,%s L%s,%s A%s,%s 0 0,1 %s,%s Z" % (fmt(cx), fmt(cy), fmt(lx), fmt(ly), fmt(r), fmt(r),
                                               fmt(rx), fmt(ry))
    shade = math.radians(8)
    inner, outer = 120, r - 22
    s = "M%s,%s L%s,%s" % (fmt(cx - inner * math.sin(shade)), fmt(cy - inner * math.cos(shade)),
                           fmt(cx - outer * math.sin(shade)), fmt(cy - outer * math.cos(shade)))
    return svg(w, h, S.path(d, CREAM) +
               '<path d="%s" fill="none" stroke="%s" stroke-width="12" stroke-linecap="round"/>' % (
                   s, CREAM_SHADE))


def wheel_pivot():
    size = 200
    c = size / 2
    segs = ""
    cols = ["#ef5b5b", "#ff9f43", "#ffd34d", "#5cc46a", "#4fa8e8", "#8d6be0"]
    for i, col in enumerate(cols):
        a0, a1 = math.radians(i * 60 - 90), math.radians((i + 1) * 60 - 90)
        r = c - 14
        segs += '<path d="M%s,%s L%s,%s A%s,%s 0 0,1 %s,%s Z" fill="%s"/>' % (
            fmt(c), fmt(c), fmt(c + r * math.cos(a0)), fmt(c + r * math.sin(a0)), fmt(r), fmt(r),
            fmt(c + r * math.cos(a1)), fmt(c + r * math.sin(a1)), col)
    return svg(size, size, segs + S.circle(c, c, c - 14, "none") + S.circle(c, c, 30, WHITE))


def stamp_button():
    return svg(200, 200, S.rect(12, 12, 176, 176, 36, CREAM) +
               '<path d="M36,150 Q36,172 58,172 L142,172" fill="none" stroke="%s" stroke-width="10" '
               'stroke-linecap="round"/>' % CREAM_SHADE)


def photo_frame():
    """The frame the photo slides in with; the middle is open for the picture plane."""
    w, h = 720, 820
    outer = "M20,40 Q20,20 40,20 L680,20 Q700,20 700,40 L700,780 Q700,800 680,800 L40,800 Q20,800 20,780 Z"
    hole = "M70,70 L650,70 L650,650 L70,650 Z"
    body = '<path d="%s %s" fill="%s" fill-rule="evenodd" stroke="%s" stroke-width="10" stroke-linejoin="round"/>' % (
        outer, hole, WHITE, INK)
    body += '<path d="M70,720 L400,720" stroke="%s" stroke-width="12" stroke-linecap="round"/>' % "#e3e6ee"
    for i, col in enumerate([RED, YELLOW, GREEN, BLUE]):
        body += S.circle(480 + i * 48, 728, 16, col, sw=6)
    return svg(w, h, body)


def backdrop():
    """Opaque band behind the tool menus."""
    w, h = 512, 256
    body = '<rect width="512" height="256" fill="%s"/>' % CARD
    for x in range(0, 512, 64):
        body += '<rect x="%d" y="0" width="28" height="256" fill="%s" opacity="0.35"/>' % (x, CARD_SHADE)
    body += '<rect width="512" height="18" fill="%s"/>' % CARD_SHADE
    return svg(w, h, body)


def plain(colour, w=64, h=64):
    return svg(w, h, '<rect width="%d" height="%d" fill="%s"/>' % (w, h, colour))


def bottom_bar():
    return svg(512, 128, '<rect width="512" height="128" fill="%s"/><rect width="512" height="14" fill="%s"/>' % (
        CREAM, CREAM_SHADE))


def play_button():
    size = 320
    c = size / 2
    return svg(size, size, S.circle(c, c, c - 14, GREEN, sw=12) +
               S.path("M%s,%s L%s,%s L%s,%s Z" % (fmt(c - 40), fmt(c - 66), fmt(c + 74), fmt(c),
                                                 fmt(c - 40), fmt(c + 66)), WHITE, sw=12) +
               '<path d="M70,110 A100,100 0 0,1 130,56" fill="none" stroke="#ffffff" stroke-width="14" '
               'stroke-linecap="round" opacity="0.6"/>')


def play_background():
    size = 480
    c = size / 2
    rays = ""
    for i in range(12):
        a0, a1 = math.radians(i * 30 - 6), math.radians(i * 30 + 6)
        rays += '<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s"/>' % (
            fmt(c), fmt(c), fmt(c + 230 * math.cos(a0)), fmt(c + 230 * math.sin(a0)),
            fmt(c + 230 * math.cos(a1)), fmt(c + 230 * math.sin(a1)), "#fff0a8")
    return svg(size, size, rays + S.circle(c, c, 150, YELLOW, sw=10))


def wordmark(w, h, size):
    """"Vumo Tiko" in round bold letters, each in its own colour, with the ink outline."""
    words = [(0.27, [("V", RED), ("u", "#ff9f43"), ("m", YELLOW), ("o", GREEN)]),
             (0.745, [("T", BLUE), ("i", "#8d6be0"), ("k", PINK), ("o", RED)])]
    body = ""
    for centre, letters in words:
        base = ('x="%s" y="%s" font-family="DejaVu Sans" font-weight="bold" font-size="%s" '
                'text-anchor="middle"' % (fmt(w * centre), fmt(h * 0.72), fmt(size)))
        plain = "".join(ch for ch, _ in letters)
        body += ('<text %s fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round">%s</text>'
                 % (base, INK, INK, fmt(size * 0.22), plain))
        body += '<text %s>%s</text>' % (base, "".join('<tspan fill="%s">%s</tspan>' % (col, ch)
                                                       for ch, col in letters))
    return svg(w, h, body)


def logotype():
    return wordmark(320, 96, 46)


def title():
    return wordmark(900, 260, 130)


def tool_tab_faceparts():
    """The face-part menu's tab picture, 512 x 512."""
    body = S.rect(40, 40, 432, 432, 90, PAPERS["FaceParts"], sw=14)
    body += S.circle(256, 270, 150, "#ffe0c2", sw=14)
    body += S.ellipse(196, 236, 30, 38, WHITE, sw=10) + S.ellipse(316, 236, 30, 38, WHITE, sw=10)
    body += S.eye(202, 242, 16) + S.eye(322, 242, 16)
    body += S.line("M166,182 Q196,160 226,176 M286,176 Q316,160 346,182", 14)
    body += S.circle(256, 292, 18, "#f3a993", sw=10)
    body += S.path("M196,330 Q256,392 316,330 Q256,352 196,330 Z", "#7a2238", sw=10)
    return svg(512, 512, body)


def parental_lock():
    """The lock's card, drawn on 320 x 220. The title is drawn over the top and the prompt under
    the middle, so the picture keeps those bands quiet."""
    w, h = 320, 220
    st = Style(4)
    body = st.rect(6, 6, w - 12, h - 12, 26, "#fffaf0")
    body += '<rect x="16" y="16" width="%d" height="%d" rx="18" fill="none" stroke="%s" stroke-width="3" stroke-dasharray="2 8" stroke-linecap="round"/>' % (
        w - 32, h - 32, CARD_SHADE)
    # A small padlock between the title and the prompt.
    body += st.path("M148,82 L148,74 C148,62 172,62 172,74 L172,82", "none")
    body += st.rect(142, 80, 36, 26, 6, YELLOW)
    body += st.circle(160, 92, 3.5, INK, stroke=False) + st.rect(158.5, 92, 3, 7, 1, INK, stroke=False)
    # Two fingertips in the corners hint at the two-finger swipe.
    for x, y in ((34, 186), (286, 186)):
        body += st.circle(x - 7, y, 7, "#ffe0c2") + st.circle(x + 7, y - 4, 7, "#ffe0c2")
    body += st.path(heart_path(34, 34, 8), PINK) + st.path(rounded_star(286, 34, 10, 4.5, 5, round_=0.2), YELLOW)
    # Shown at 256 x 176 at 1x, so that the 4x card still fits a phone.
    return svg(w, h, body, size=(256, 176))


def friend_card():
    """The frame of a friend's portrait card, 320 x 320; the portrait covers its middle."""
    body = S.rect(8, 8, 304, 304, 40, CREAM, sw=12)
    body += '<rect x="20" y="278" width="280" height="22" rx="11" fill="%s"/>' % CREAM_SHADE
    return svg(320, 320, body)


def friend_silhouette(cx, top, s, fill, outline):
    """A friend seen from the front: a big round head on a pear-shaped body, short arms."""
    st = Style(max(3, s * 0.05))
    body = st.tube("M%s,%s L%s,%s" % (fmt(cx - s * 0.42), fmt(top + s * 1.25), fmt(cx - s * 0.62),
                                     fmt(top + s * 1.55)), s * 0.2, fill)
    body += st.tube("M%s,%s L%s,%s" % (fmt(cx + s * 0.42), fmt(top + s * 1.25), fmt(cx + s * 0.62),
                                      fmt(top + s * 1.55)), s * 0.2, fill)
    body += st.path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        fmt(cx), fmt(top + s * 0.95), fmt(cx + s * 0.62), fmt(top + s * 0.95), fmt(cx + s * 0.6),
        fmt(top + s * 1.95), fmt(cx), fmt(top + s * 1.95), fmt(cx - s * 0.6), fmt(top + s * 1.95),
        fmt(cx - s * 0.62), fmt(top + s * 0.95), fmt(cx), fmt(top + s * 0.95)), fill)
    body += st.circle(cx, top + s * 0.5, s * 0.55, fill)
    if outline:
        body = body.replace('stroke="%s"' % INK, 'stroke="%s"' % outline)
    return body


def portrait_placeholder():
    """A friend whose portrait can't be shown: the shape of a friend, quiet and pale."""
    body = '<rect width="256" height="256" fill="#e4edf2"/>'
    body += '<ellipse cx="128" cy="226" rx="84" ry="16" fill="#cddbe3"/>'
    body += friend_silhouette(128, 40, 84, "#f6fafc", "#a9bcc8")
    return svg(256, 256, body)


def new_friend_card():
    """The new-friend card: a dashed card with a green plus beside the shape of a friend."""
    body = S.rect(8, 8, 304, 304, 40, "#f4fbef", sw=12)
    body += ('<rect x="30" y="30" width="260" height="260" rx="26" fill="none" stroke="%s" '
             'stroke-width="8" stroke-dasharray="4 18" stroke-linecap="round"/>' % GREEN)
    body += friend_silhouette(138, 74, 78, WHITE, None)
    body += S.circle(226, 226, 52, GREEN, sw=10)
    body += S.path("M218,192 L234,192 L234,218 L260,218 L260,234 L234,234 L234,260 L218,260 "
                   "L218,234 L192,234 L192,218 L218,218 Z", WHITE, sw=6)
    return svg(320, 320, body)


def full_shelf():
    """The shelf is full: three boards, each crowded with little round friends."""
    body = S.rect(8, 8, 304, 304, 40, "#fdf1dc", sw=12)
    colours = [RED, YELLOW, BLUE, GREEN, PINK, "#8d6be0", "#ff9f43"]
    n = 0
    for row, y in enumerate((110, 186, 262)):
        for i in range(5):
            cx = 58 + i * 51
            fill = colours[n % len(colours)]
            n += 1
            body += S.circle(cx, y - 26, 22, fill, sw=6)
            body += S.circle(cx - 7, y - 29, 3.5, INK, stroke=False)
            body += S.circle(cx + 7, y - 29, 3.5, INK, stroke=False)
        body += S.rect(26, y - 4, 268, 14, 6, CARD, sw=6)
    return svg(320, 320, body)


def dim():
    return plain("#000000", 32, 32)


def remove_icon(c):
    """A bin: its lid lifted a little, three grooves."""
    return (S.rect(c - 34, c - 22, 68, 70, 10, WHITE) +
            S.rect(c - 44, c - 40, 88, 16, 6, WHITE, rot=-8) +
            S.rect(c - 12, c - 52, 24, 12, 4, WHITE, rot=-8) +
            S.line("M%s,%s L%s,%s M%s,%s L%s,%s M%s,%s L%s,%s" % (
                fmt(c - 14), fmt(c - 8), fmt(c - 14), fmt(c + 34), fmt(c), fmt(c - 8), fmt(c),
                fmt(c + 34), fmt(c + 14), fmt(c - 8), fmt(c + 14), fmt(c + 34)), 6))


def build(root):
    panel = root + "/gui/panel"
    for kind, colour in PAPERS.items():
        write("%s/Paper_%s.svg" % (panel, kind), paper(colour))
        write("%s/Tab_%s.svg" % (panel, kind), tab(kind, False))
        write("%s/Tab_%s_On.svg" % (panel, kind), tab(kind, True))
    write(panel + "/Button_Back.svg", round_button(BLUE, back_icon))
    write(panel + "/Button_Home.svg", round_button(GREEN, home_icon))
    write(panel + "/Button_Clear.svg", round_button("#7fd1e8", clear_icon))
    write(panel + "/Button_Photo.svg", round_button(RED, photo_icon))
    write(panel + "/Button_Pattern.svg", round_button(YELLOW, pattern_icon))
    write(panel + "/Button_Done.svg", round_button(GREEN, done_icon))
    write(panel + "/Button_Undo.svg", round_button(ORANGE, undo_icon))
    write(panel + "/Button_Redo.svg", round_button(ORANGE, redo_icon))
    write(panel + "/Check_Black.svg", check(INK, WHITE))
    write(panel + "/Check_White.svg", check(WHITE, INK))
    write(panel + "/ColorButton.svg", colour_disc())
    write(panel + "/ColorShadow.svg", shadow_disc())
    write(panel + "/ColorPickerArm.svg", picker_arm())
    write(panel + "/WheelArm.svg", wheel_arm())
    write(panel + "/WheelButton.svg", colour_disc(100))
    write(panel + "/WheelPivot.svg", wheel_pivot())
    write(panel + "/StampButton.svg", stamp_button())
    write(panel + "/PhotoFrame.svg", photo_frame())
    noalpha = root + "/gui/noalpha"
    write(noalpha + "/Backdrop.svg", backdrop())
    write(noalpha + "/BottomBar.svg", bottom_bar())
    write(noalpha + "/White.svg", plain("#ffffff", 32, 32))
    write(noalpha + "/Black.svg", plain("#000000", 32, 32))
    start = root + "/gui/startmenu"
    write(start + "/PlayButton.svg", play_button())
    write(start + "/PlayButtonBackground.svg", play_background())
    write(start + "/Title.svg", title())
    write(start + "/Button_Back.svg", round_button(BLUE, back_icon))
    write(start + "/FriendCard.svg", friend_card())
    write(start + "/PortraitPlaceholder.svg", portrait_placeholder())
    write(start + "/NewFriendCard.svg", new_friend_card())
    write(start + "/FullShelf.svg", full_shelf())
    write(start + "/Dim.svg", dim())
    write(start + "/Button_Remove.svg", round_button(RED, remove_icon))
    write(start + "/Button_Keep.svg", round_button(GREEN, done_icon))
    write(root + "/tabs/ToolTab_FaceParts.svg", tool_tab_faceparts())
    write(root + "/lock/parental_lock.svg", parental_lock())
    write(root + "/logo/ScreenshotLogotype.svg", logotype())
