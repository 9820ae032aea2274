"""Backgrounds, the loading screen and every UI picture (buttons, dialog, photo frame, tiles)."""

import random

from . import girls
from . import palette as p
from .svg import Svg, circle, ellipse, heart_path, path, rect, star_path

# Full-screen pictures are wider and taller than the 640 x 960 design area so that they still
# cover the screen from the widest tablet (3:4, 720 points wide) to the tallest phone (9:21,
# 1494 points tall) when centred. They are drawn in points whose y runs from SCREEN_TOP to
# SCREEN_BOTTOM; the design area's top is at DESIGN_OFFSET[1].
SCREEN_W, SCREEN_H = 720, 1500
SCREEN_TOP = -50
SCREEN_BOTTOM = SCREEN_TOP + SCREEN_H
DESIGN_OFFSET = ((SCREEN_W - 640) / 2, SCREEN_TOP + (SCREEN_H - 960) / 2)
UI = "studio/ui/studio_ui/"


def design_to_screen(x, y_up):
    """A design-area point (y up) in the coordinates of a full-screen picture (y down)."""
    return x + DESIGN_OFFSET[0], DESIGN_OFFSET[1] + 960 - y_up


def screen_svg():
    """A full-screen picture's document."""
    return Svg(SCREEN_W, SCREEN_H, SCREEN_TOP)


def full_rect(fill):
    """A rectangle over the whole of a full-screen picture."""
    return rect(0, SCREEN_TOP, SCREEN_W, SCREEN_H, 0, fill, "none", 0)


def floor_rect(top, fill):
    """A rectangle from `top` down to the bottom of a full-screen picture."""
    return rect(0, top, SCREEN_W, SCREEN_BOTTOM - top, 0, fill, "none", 0)


def striped_wall(s, gradient, spacing, bottom, opacity):
    """A room's wall: `gradient` (stops, top to bottom) over the whole picture, then white stripes
    half of `spacing` wide every `spacing` points, from the top of the picture down to `bottom`."""
    s.add(full_rect(s.linear(gradient)))
    for x in range(0, SCREEN_W, spacing):
        s.add(rect(x, SCREEN_TOP, spacing // 2, bottom - SCREEN_TOP, 0, "#ffffff", "none", 0,
                   opacity=opacity))


def _sparkles(s, rng, count, area, colour="#ffffff", opacity=0.8):
    x0, y0, x1, y1 = area
    for _ in range(count):
        x, y, r = rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(6, 14)
        s.add(path(star_path(x, y, r, r * 0.35, 4), colour, "none", 0, opacity=opacity))


def _bokeh(s, rng, count, colours):
    for _ in range(count):
        s.add(circle(rng.uniform(0, SCREEN_W), rng.uniform(SCREEN_TOP, SCREEN_BOTTOM), rng.uniform(20, 70),
                     rng.choice(colours), "none", 0, opacity=round(rng.uniform(0.15, 0.35), 2)))


def _title(s, x, y, size):
    s.text(x, y, "Sparkle Salon", size, p.WHITE, stroke=p.PINK_DEEP, stroke_width=size * 0.22)
    s.add(path(star_path(x - size * 3.3, y - size * 0.7, size * 0.35, size * 0.13), p.SUN, p.OUTLINE, 3),
          path(star_path(x + size * 3.3, y - size * 0.9, size * 0.28, size * 0.1), p.SUN, p.OUTLINE, 3))


def loading_bg():
    s = screen_svg()
    rng = random.Random(11)
    s.add(full_rect(s.linear([(0, "#ffc2dc"), (0.55, "#f3d2ff"), (1, "#c8e6ff")])))
    _bokeh(s, rng, 26, [p.WHITE, p.PINK, p.LILAC])
    s.add(ellipse(360, 1170, 420, 130, s.radial([(0, "#ffffff", 0.8), (1, "#ffffff", 0)]), "none", 0))
    for n, (x, scale) in zip((2, 3, 1), ((170, 1.05), (550, 1.05), (360, 1.25))):
        girls.draw_full_body(s, n, girls.STANDING, scale, x - girls.g.FULL_W / 2 * scale, 1240 - girls.g.FULL_H * scale)
    _title(s, 360, 420, 80)
    _sparkles(s, rng, 30, (20, 200, 700, 1300))
    return s.document()


def loading_pemo():
    s = screen_svg()
    rng = random.Random(5)
    s.add(full_rect(s.linear([(0, "#fff0f7"), (1, "#f1e6ff")])))
    _bokeh(s, rng, 18, [p.PINK_LIGHT, p.LILAC_LIGHT, p.SKY_LIGHT])
    cx, cy = design_to_screen(320, 600)
    s.add(circle(cx, cy - 20, 150, s.radial([(0, "#ffffff"), (1, p.PINK_LIGHT)]), p.PINK, 8))
    s.add(path(heart_path(cx, cy - 30, 170), s.linear([(0, "#ff9ec4"), (1, p.PINK_DEEP)]), p.OUTLINE, 6))
    s.add(path(star_path(cx + 70, cy - 110, 30, 12), p.SUN, p.OUTLINE, 4))
    s.text(cx, cy + 168, "Primvelle", 64, p.PINK_DEEP, stroke=p.WHITE, stroke_width=14)
    lx, ly = design_to_screen(376, 397)
    s.text(lx, ly, "Loading", 34, p.TEXT_DARK, anchor="end")
    _sparkles(s, rng, 16, (40, 300, 680, 1100), p.GOLD, 0.7)
    return s.document()


def dot(colour, size, ring=p.WHITE):
    s = Svg(size, size)
    r = size / 2
    s.add(circle(r, r, r - 1.5, s.radial([(0, "#ffffff"), (0.35, colour), (1, colour)], cx=0.35, cy=0.35),
                 ring, 2))
    return s.document()


def bg_home():
    s = screen_svg()
    rng = random.Random(21)
    striped_wall(s, [(0, "#ffd6e8"), (0.7, "#ffe9f2"), (1, "#ffe9f2")], 60, 1040, 0.25)
    s.add(path("M 160 760 L 160 420 C 160 250 560 250 560 420 L 560 760 Z",
               s.linear([(0, "#bfe6ff"), (1, "#e8f6ff")]), "#ffffff", 18))
    for cx, cy, r in ((270, 470, 50), (320, 450, 60), (380, 470, 46), (460, 560, 40), (500, 548, 30)):
        s.add(circle(cx, cy, r, "#ffffff", "none", 0, opacity=0.9))
    s.add(path("M 360 282 L 360 760 M 160 540 L 560 540", "none", "#ffffff", 12))
    curtain = s.linear([(0, "#ff8fb8"), (1, "#e2557f")], x1=0, y1=0, x2=1, y2=0)
    for side in (-1, 1):
        x = 360 + side * 360
        s.add(path(f"M {x} 180 L {x - side * 260} 180 C {x - side * 200} 400 {x - side * 260} 600 {x - side * 150} 820 "
                   f"L {x} 860 Z", curtain, p.OUTLINE, 5))
    s.add(path("M 0 150 Q 90 220 180 150 Q 270 220 360 150 Q 450 220 540 150 Q 630 220 720 150 "
               f"L 720 {SCREEN_TOP} L 0 {SCREEN_TOP} Z",
               s.linear([(0, "#ffb3d1"), (1, p.PINK)]), p.OUTLINE, 5))
    s.add(floor_rect(1040, s.linear([(0, "#f7c6a8"), (1, "#e8a887")])))
    for y in range(1070, SCREEN_BOTTOM, 70):
        s.add(path(f"M 0 {y} L 720 {y}", "none", "#d99878", 3, opacity=0.5))
    s.add(rect(0, 1020, SCREEN_W, 30, 0, "#ffffff", "#e6b9c9", 3))
    s.add(ellipse(360, 1110, 330, 70, s.radial([(0, "#ffffff", 0.7), (1, "#ffffff", 0)]), "none", 0))
    _sparkles(s, rng, 18, (20, 240, 700, 1000))
    return s.document()


def bg_photo(number):
    """Backdrop 5 is a sunny garden stage, backdrop 6 a starry night."""
    s = screen_svg()
    rng = random.Random(50 + number)
    if number == 5:
        s.add(full_rect(s.linear([(0, "#8fd3ff"), (0.6, "#d8f1ff"), (1, "#fff4d6")])))
        s.add(circle(600, 260, 90, s.radial([(0, "#fff8d0"), (1, p.SUN)]), "#ffb84d", 6))
        for x, w in ((-40, 420), (300, 500)):
            s.add(ellipse(x + w / 2, 1000, w / 2, 200, s.linear([(0, "#a8e6a1"), (1, "#6cc46a")]), "#4f9f55", 5))
        s.add(floor_rect(1050, s.linear([(0, "#8fdc8a"), (1, "#5cb85c")])))
        for _ in range(40):
            x, y = rng.uniform(0, SCREEN_W), rng.uniform(1080, 1380)
            s.add(circle(x, y, 9, rng.choice([p.PINK, p.SUN, "#ffffff", p.LILAC]), p.OUTLINE, 2),
                  circle(x, y, 3.5, p.SUN, "none", 0))
        s.add(path("M 40 1080 L 40 300 Q 360 180 680 300 L 680 1080", "none", "#ffffff", 16, opacity=0.8))
        for i in range(12):
            x = 60 + i * 55
            s.add(path(heart_path(x, 300 - 30 * (1 - abs(i - 5.5) / 5.5) + 40, 40), rng.choice([p.PINK, p.LILAC, p.SUN]),
                       p.OUTLINE, 3))
    else:
        s.add(full_rect(s.linear([(0, "#2a2466"), (0.6, "#5a3f96"), (1, "#c47bbf")])))
        for _ in range(90):
            r = rng.uniform(1.5, 4)
            s.add(circle(rng.uniform(0, SCREEN_W), rng.uniform(0, 1000), r, "#ffffff", "none", 0,
                         opacity=round(rng.uniform(0.4, 1), 2)))
        s.add(circle(170, 280, 80, s.radial([(0, "#fffbe8"), (1, "#ffe9a8")]), "#f5d77a", 5),
              circle(205, 255, 70, "#3a2f7a", "none", 0, opacity=0.0))
        s.add(path(f"M 0 1060 C 200 960 420 1000 720 930 L 720 {SCREEN_BOTTOM} L 0 {SCREEN_BOTTOM} Z",
                   s.linear([(0, "#6b4fa8"), (1, "#3b2a6e")]), "#2a1f52", 5))
        s.add(floor_rect(1120, s.linear([(0, "#4a3a8a"), (1, "#2a2060")])))
        for i in range(14):
            x = 30 + i * 50
            s.add(path(f"M {x - 30} 120 Q {x} 150 {x + 30} 120", "none", "#ffe9a8", 3, opacity=0.7),
                  circle(x, 148, 8, rng.choice([p.SUN, p.PINK_LIGHT, p.MINT]), "none", 0))
    _sparkles(s, rng, 14, (20, 100, 700, 1000))
    return s.document()


def round_button(icon, colour, size=96, pressed=False):
    """A glossy candy button with a white icon: the shared back/next/more buttons and friends."""
    s = Svg(size, size)
    r = size / 2
    shade = 0.9 if pressed else 1.0
    s.open_group(transform=f"translate({r} {r}) scale({shade}) translate({-r} {-r})")
    s.add(circle(r, r + 3, r - 5, p.OUTLINE, "none", 0, opacity=0.35))
    body = s.radial([(0, "#ffffff"), (0.25, colour), (1, colour)], cx=0.4, cy=0.3, r=0.8)
    s.add(circle(r, r, r - 5, body, "#ffffff", 5))
    if pressed:
        s.add(circle(r, r, r - 8, "#000000", "none", 0, opacity=0.12))
    s.add(ellipse(r, r * 0.55, r * 0.55, r * 0.22, "#ffffff", "none", 0, opacity=0.35))
    ICONS[icon](s, r)
    s.close_group()
    return s.document()


def _arrow(s, r, direction):
    d = direction
    s.add(path(f"M {r + d * 18} {r - 22} L {r - d * 18} {r} L {r + d * 18} {r + 22}", "none", p.WHITE, 12))


def _icon_more(s, r):
    for dx in (-12, 12):
        for dy in (-12, 12):
            s.add(rect(r + dx - 9, r + dy - 9, 18, 18, 5, p.WHITE, "none", 0))


def _icon_music(s, r):
    s.add(path(f"M {r - 14} {r + 14} L {r - 14} {r - 16} L {r + 16} {r - 22} L {r + 16} {r + 8}", "none", p.WHITE, 7),
          ellipse(r - 20, r + 16, 10, 8, p.WHITE, "none", 0), ellipse(r + 10, r + 10, 10, 8, p.WHITE, "none", 0))


def _icon_camera(s, r):
    s.add(rect(r - 26, r - 14, 52, 36, 8, p.WHITE, "none", 0), rect(r - 10, r - 22, 20, 10, 3, p.WHITE, "none", 0),
          circle(r, r + 4, 12, "#6a8cff", p.WHITE, 4))


def _icon_backdrop(s, r):
    s.add(rect(r - 26, r - 20, 52, 40, 6, "none", p.WHITE, 6),
          path(f"M {r - 22} {r + 16} L {r - 6} {r - 2} L {r + 4} {r + 8} L {r + 12} {r} L {r + 22} {r + 16} Z", p.WHITE, "none", 0),
          circle(r + 10, r - 9, 5, p.WHITE, "none", 0))


def _icon_close(s, r):
    s.add(path(f"M {r - 16} {r - 16} L {r + 16} {r + 16} M {r + 16} {r - 16} L {r - 16} {r + 16}", "none", p.WHITE, 11))


def _icon_save(s, r):
    s.add(path(f"M {r} {r - 22} L {r} {r + 6} M {r - 14} {r - 6} L {r} {r + 8} L {r + 14} {r - 6}", "none", p.WHITE, 9),
          path(f"M {r - 22} {r + 10} L {r - 22} {r + 20} L {r + 22} {r + 20} L {r + 22} {r + 10}", "none", p.WHITE, 8))


def _icon_yes(s, r):
    s.add(path(f"M {r - 20} {r + 2} L {r - 5} {r + 17} L {r + 22} {r - 14}", "none", p.WHITE, 12))


ICONS = {
    "back": lambda s, r: _arrow(s, r, 1), "next": lambda s, r: _arrow(s, r, -1), "more": _icon_more,
    "music": _icon_music, "camera": _icon_camera, "backdrop": _icon_backdrop, "close": _icon_close,
    "save": _icon_save, "yes": _icon_yes, "no": _icon_close,
}


def mute_cross(size=96):
    """Drawn over the music button when the box is checked (sound off)."""
    s = Svg(size, size)
    s.add(path(f"M {size * 0.22} {size * 0.22} L {size * 0.78} {size * 0.78}", "none", p.WHITE, 16),
          path(f"M {size * 0.22} {size * 0.22} L {size * 0.78} {size * 0.78}", "none", "#ff4f6d", 9))
    return s.document()


def pill_button(label, colour, w=300, h=110, pressed=False):
    s = Svg(w, h)
    inset = 5 if pressed else 0
    s.add(rect(8, 12, w - 16, h - 16, (h - 16) / 2, p.OUTLINE, "none", 0, opacity=0.3))
    s.add(rect(6 + inset, 6 + inset, w - 12 - 2 * inset, h - 20 - 2 * inset, (h - 20) / 2,
               s.linear([(0, "#ffffff"), (0.3, colour), (1, colour)]), "#ffffff", 6))
    s.add(rect(30, 16 + inset, w - 60, (h - 20) * 0.28, (h - 20) * 0.14, "#ffffff", "none", 0, opacity=0.4))
    s.text(w / 2, h / 2 + 12, label, 46, p.WHITE, stroke=p.OUTLINE, stroke_width=8)
    return s.document()


def hint_banner(text, w=420, h=90):
    s = Svg(w, h)
    s.add(path(f"M 20 10 L {w - 20} 10 L {w - 4} {h / 2} L {w - 20} {h - 10} L 20 {h - 10} L 4 {h / 2} Z",
               s.linear([(0, "#fff7fb"), (1, p.PINK_LIGHT)]), p.PINK, 5))
    s.text(w / 2, h / 2 + 11, text, 32, p.PINK_DEEP)
    return s.document()


def title_logo(w=560, h=150):
    s = Svg(w, h)
    _title(s, w / 2, 105, 74)
    return s.document()


def popup_box(w=540, h=380):
    s = Svg(w, h)
    s.add(rect(10, 16, w - 20, h - 22, 40, p.OUTLINE, "none", 0, opacity=0.3),
          rect(8, 8, w - 16, h - 24, 40, s.linear([(0, "#ffffff"), (1, "#ffe6f1")]), p.PINK, 8),
          rect(26, 26, w - 52, h - 60, 28, "none", p.PINK_LIGHT, 4, stroke_dasharray="10 10"))
    for x in (50, w - 50):
        s.add(path(heart_path(x, 44, 36), p.PINK, p.OUTLINE, 3))
    return s.document()


def photo_frame(w=600, h=820, hole=(512, 704)):
    """A frame whose transparent window holds the 0.8-scaled photo."""
    s = Svg(w, h)
    hx, hy = (w - hole[0]) / 2, 40
    rng = random.Random(7)
    outer = f"M 20 20 H {w - 20} V {h - 20} H 20 Z M {hx} {hy} V {hy + hole[1]} H {hx + hole[0]} V {hy} Z"
    s.add(path(outer, s.linear([(0, "#ffffff"), (1, "#ffe0ee")]), p.PINK, 6, fill_rule="evenodd"))
    s.add(rect(hx - 6, hy - 6, hole[0] + 12, hole[1] + 12, 6, "none", p.PINK_LIGHT, 6))
    for _ in range(10):
        x = rng.choice([rng.uniform(28, hx - 12), rng.uniform(hx + hole[0] + 12, w - 28)])
        s.add(path(heart_path(x, rng.uniform(60, h - 60), 26), rng.choice([p.PINK, p.LILAC, p.SUN]), p.OUTLINE, 2))
    s.text(w / 2, h - 38, "My Salon Star", 34, p.PINK_DEEP)
    return s.document()


def tile(w=130, h=130):
    s = Svg(w, h)
    s.add(rect(6, 8, w - 12, h - 12, 24, p.OUTLINE, "none", 0, opacity=0.2),
          rect(5, 5, w - 10, h - 12, 24, s.linear([(0, "#ffffff"), (1, "#fff0f6")]), p.PINK_LIGHT, 5))
    return s.document()


def border(w=130, h=130):
    s = Svg(w, h)
    s.add(rect(5, 5, w - 10, h - 12, 24, "none", p.PINK_DEEP, 8),
          rect(5, 5, w - 10, h - 12, 24, "none", "#ffffff", 3, opacity=0.8))
    s.add(path(star_path(w - 18, 18, 14, 5), p.SUN, p.OUTLINE, 2))
    return s.document()


def glow(size, colour):
    s = Svg(size, size)
    r = size / 2
    s.add(circle(r, r, r, s.radial([(0, "#ffffff"), (0.25, colour), (1, colour, 0)]), "none", 0))
    return s.document()
