"""The spa and make-up tools, each drawn once in a 200 x 200 box (y down) and shown three ways
(stage.tool_normal_svg, stage.tool_select_svg, stage.tool_use_svg).

Long tools are drawn upright with the working end at the top and turned 45 degrees to the left,
so the working end leads the finger. TOOLS gives each tool its drawing, plate colour and the
three special points (drag, response, action) in box coordinates.
"""

import math

from . import palette as p
from .svg import circle, ellipse, heart_path, path, rect, star_path

O = p.OUTLINE
TILT = -45


def _gloss(colour):
    return [(0, "#ffffff"), (0.3, colour), (1, colour)]


def _tilted(s, draw):
    s.open_group(transform=f"rotate({TILT} 100 100)")
    draw()
    s.close_group()


def tilt_point(x, y):
    """Where an upright point lands once the tool is turned."""
    a = math.radians(TILT)
    dx, dy = x - 100, y - 100
    return 100 + dx * math.cos(a) - dy * math.sin(a), 100 + dx * math.sin(a) + dy * math.cos(a)


# ---- upright sticks: pencils, pens, brushes, wands ----------------------------------------

def _handle(s, colour, top=70, bottom=188, half=13):
    s.add(rect(100 - half, top, 2 * half, bottom - top, half, s.linear(_gloss(colour), x2=1, y2=0), O, 4),
          rect(100 - half + 5, top + 8, 5, bottom - top - 24, 2, "#ffffff", "none", 0, opacity=0.5))


def _bristles(s, lines):
    """Bristle strands from (x0, y0) at the ferrule to (x1, y1) at the tip."""
    for x0, y0, x1, y1 in lines:
        s.add(path(f"M {x0} {y0} L {x1} {y1}", "none", "#c8a88a", 2.2, opacity=0.8))


def stick(tip, colour, tip_colour):
    def draw(s):
        def upright():
            if tip == "pencil":
                _handle(s, colour, 60)
                s.add(path("M 87 62 L 100 14 L 113 62 Z", "#f6d2a8", O, 4),
                      path("M 95 34 L 100 14 L 105 34 Z", tip_colour, O, 3))
            elif tip == "pen":
                _handle(s, colour, 70)
                s.add(path("M 88 72 L 92 36 L 108 36 L 112 72 Z", "#e8e8f0", O, 4),
                      path("M 94 38 L 100 12 L 106 38 Z", tip_colour, O, 3))
            elif tip == "lipstick":
                _handle(s, colour, 100, 188, 20)
                s.add(rect(84, 70, 32, 34, 4, s.linear(_gloss(p.GOLD), x2=1, y2=0), O, 4),
                      path("M 88 72 L 88 34 Q 100 14 112 26 L 112 72 Z", s.linear(_gloss(tip_colour), x2=1, y2=0),
                           O, 4))
            elif tip == "wand":
                _handle(s, colour, 92)
                s.add(rect(97, 30, 6, 64, 3, "#9a9aa8", O, 2))
                for y in range(24, 66, 7):
                    s.add(path(f"M 86 {y} L 114 {y}", "none", tip_colour, 6))
            elif tip == "brush":
                _handle(s, colour, 92, 188, 11)
                s.add(rect(88, 74, 24, 24, 4, s.linear(_gloss("#d8d8e4"), x2=1, y2=0), O, 4),
                      path("M 88 76 C 70 50 84 14 100 10 C 116 14 130 50 112 76 Z",
                           s.linear([(0, tip_colour), (1, "#fff0e6")]), O, 4))
            elif tip == "fan":
                _handle(s, colour, 100, 188, 11)
                s.add(rect(90, 82, 20, 22, 4, "#d8d8e4", O, 4),
                      path("M 90 84 C 40 60 50 20 100 12 C 150 20 160 60 110 84 Z",
                           s.linear([(0, tip_colour), (1, "#fff3ea")]), O, 4))
                _bristles(s, [(100 + dx, 80, 100 + dx * 2.6, 24 + abs(dx) * 0.5) for dx in (-15, -8, 0, 8, 15)])
            elif tip == "flat":
                # A flat mask brush: a straight-cut bristle block, green mask on its tip.
                _handle(s, colour, 104, 188, 10)
                s.add(rect(86, 84, 28, 24, 4, s.linear(_gloss("#d8d8e4"), x2=1, y2=0), O, 4),
                      path("M 86 86 L 74 30 L 126 30 L 114 86 Z", "#fff6ea", O, 4))
                _bristles(s, [(100 + dx, 84, 100 + dx * 2, 34) for dx in (-10, -5, 0, 5, 10)])
                s.add(path("M 72 34 C 72 14 90 10 100 18 C 110 8 130 14 128 34 Z", tip_colour, O, 4),
                      ellipse(88, 22, 6, 3, "#ffffff", "none", 0, opacity=0.7))
            elif tip == "brow":
                # A brow brush: a short toothbrush-like head with a block of bristles on one side.
                _handle(s, colour, 70, 188, 10)
                s.add(rect(90, 16, 20, 62, 8, s.linear(_gloss(colour), x2=1, y2=0), O, 4))
                for y in range(22, 70, 8):
                    s.add(rect(66, y, 26, 5, 2, tip_colour, O, 2))
            elif tip == "doe_foot":
                _handle(s, colour, 96, 188, 15)
                s.add(rect(97, 36, 6, 62, 3, "#9a9aa8", O, 2),
                      path("M 100 8 C 114 8 118 30 110 44 L 90 44 C 82 30 86 8 100 8 Z",
                           s.linear(_gloss(tip_colour), x2=1, y2=0), O, 4),
                      circle(100, 120, 6, "#ffffff", "none", 0, opacity=0.7))
        _tilted(s, upright)
    return draw


def stick_points():
    return (tilt_point(100, 160), tilt_point(100, 16), tilt_point(100, 16))


# ---- bottles, tubes, jars ------------------------------------------------------------------

def bottle(colour, cap, pump=False, label=p.WHITE):
    def draw(s):
        s.add(path("M 60 80 C 60 64 76 58 86 58 L 114 58 C 124 58 140 64 140 80 L 146 168 "
                   "C 146 184 134 190 120 190 L 80 190 C 66 190 54 184 54 168 Z",
                   s.linear(_gloss(colour), x2=1, y2=0.2), O, 5),
              rect(70, 100, 60, 54, 14, label, O, 3, opacity=0.9),
              path("M 100 140 C 80 126 86 110 100 120 C 114 110 120 126 100 140 Z", colour, O, 2.5))
        if pump:
            s.add(rect(88, 34, 24, 26, 4, cap, O, 4), rect(78, 22, 60, 14, 6, cap, O, 4),
                  rect(128, 24, 28, 10, 4, cap, O, 3))
        else:
            s.add(rect(80, 30, 40, 30, 8, s.linear(_gloss(cap), x2=1, y2=0), O, 5))
        s.add(path("M 70 76 Q 66 120 70 160", "none", "#ffffff", 7, opacity=0.55))
    return draw


def tube(colour, cap):
    def draw(s):
        def upright():
            s.add(path("M 70 40 L 130 40 L 122 150 L 78 150 Z", s.linear(_gloss(colour), x2=1, y2=0), O, 5),
                  path("M 66 30 L 134 30 L 134 44 L 66 44 Z", "#ffffff", O, 4),
                  rect(84, 150, 32, 34, 6, s.linear(_gloss(cap), x2=1, y2=0), O, 5),
                  path(star_path(100, 92, 18, 7), "#ffffff", O, 2.5))
        s.open_group(transform="rotate(180 100 100)")
        _tilted(s, upright)
        s.close_group()
    return draw


def nozzle_tube(colour, cap, mark):
    """A slim spot-care tube with a long pointed nozzle and a first-aid cross on it."""
    def draw(s):
        def upright():
            s.add(path("M 78 52 L 122 52 L 116 160 L 84 160 Z", s.linear(_gloss(colour), x2=1, y2=0), O, 5),
                  path("M 74 160 L 126 160 L 126 174 L 74 174 Z", "#ffffff", O, 4),
                  path("M 88 52 L 92 34 L 108 34 L 112 52 Z", cap, O, 4),
                  path("M 95 34 L 100 8 L 105 34 Z", cap, O, 3.5),
                  circle(100, 104, 16, "#ffffff", O, 3),
                  path("M 100 94 L 100 114 M 90 104 L 110 104", "none", mark, 6, transform="rotate(45 100 104)"))
        _tilted(s, upright)
    return draw


def dropper(glass, bulb):
    """A serum bottle with a dropper top, the drop at its tip leading."""
    def draw(s):
        def upright():
            s.add(rect(72, 96, 56, 90, 16, s.linear(_gloss(glass), x2=1, y2=0), O, 5),
                  rect(82, 126, 36, 36, 8, "#ffffff", O, 3, opacity=0.9),
                  path(star_path(100, 144, 12, 5), glass, O, 2),
                  rect(80, 78, 40, 22, 5, p.GOLD, O, 4),
                  path("M 86 80 C 80 40 120 40 114 80 Z", s.linear(_gloss(bulb), x2=1, y2=0), O, 4),
                  rect(96, 22, 8, 26, 3, "#e8f6ff", O, 2.5),
                  path("M 100 4 C 106 12 106 18 100 18 C 94 18 94 12 100 4 Z", glass, O, 2.5))
        _tilted(s, upright)
    return draw


def rollerball(colour, cap):
    """A slim eye-care vial with a metal ball at its tip, the tip leading."""
    def draw(s):
        def upright():
            s.add(rect(82, 64, 36, 120, 14, s.linear(_gloss(colour), x2=1, y2=0), O, 5),
                  rect(88, 150, 24, 26, 8, cap, O, 3),
                  rect(86, 40, 28, 28, 6, "#ffffff", O, 4),
                  circle(100, 30, 13, s.radial([(0, "#ffffff"), (0.5, "#d8dce8"), (1, "#9a9aa8")]), O, 4),
                  path("M 100 88 C 90 80 92 70 100 76 C 108 70 110 80 100 88 Z", "#ffffff", O, 2),
                  rect(89, 92, 5, 50, 2, "#ffffff", "none", 0, opacity=0.55))
        _tilted(s, upright)
    return draw


def jar(colour, lid, cream="#ffffff"):
    def draw(s):
        s.add(path("M 36 96 L 164 96 L 156 168 C 154 182 144 188 130 188 L 70 188 C 56 188 46 182 44 168 Z",
                   s.linear(_gloss(colour), x2=1, y2=0.2), O, 5),
              ellipse(100, 96, 64, 18, cream, O, 4),
              path("M 70 92 C 84 70 110 76 104 92 C 120 80 132 90 124 98", cream, O, 3),
              rect(26, 36, 60, 40, 12, s.linear(_gloss(lid), x2=1, y2=0), O, 4, transform="rotate(-20 56 56)"),
              path(star_path(100, 142, 16, 6), "#ffffff", O, 2.5))
    return draw


# ---- the rest, one by one ------------------------------------------------------------------

def shower(s):
    s.add(path("M 120 96 C 140 70 160 46 176 22", "none", O, 26), path("M 120 96 C 140 70 160 46 176 22", "none",
                                                                        "#cfe6f7", 16))
    s.add(circle(86, 120, 50, s.radial(_gloss("#9fd8ff"), cx=0.4, cy=0.35), O, 5),
          ellipse(70, 136, 30, 26, "#e8f6ff", O, 4, transform="rotate(45 70 136)"))
    for dx, dy in ((-10, -8), (2, 4), (14, 16), (-18, 6), (-6, 18), (6, -14)):
        s.add(circle(70 + dx, 136 + dy, 3.2, "#5fa9e0", "none", 0))


SHOWER_POINTS = ((170, 30), (60, 150), (56, 154))


def rinse_jug(s):
    """A rinsing jug that pours from its spout at the lower left; the handle is at the upper right."""
    s.open_group(transform="rotate(-35 100 100)")
    s.add(path("M 126 62 C 170 58 174 124 130 128", "none", O, 22), path("M 126 62 C 170 58 174 124 130 128", "none",
                                                                         p.MINT, 12),
          path("M 56 50 L 136 50 L 128 160 C 126 172 118 176 106 176 L 82 176 C 70 176 62 172 60 160 Z",
               s.linear(_gloss(p.MINT), x2=1, y2=0.2), O, 5),
          path("M 56 50 L 30 40 L 48 70 Z", p.MINT, O, 4),
          path("M 66 90 L 126 90 L 122 150 C 120 160 114 164 104 164 L 84 164 C 74 164 70 160 68 150 Z",
               "#bfe8ff", "none", 0, opacity=0.9),
          path("M 74 110 Q 86 100 98 110 T 122 110", "none", "#ffffff", 4, opacity=0.9),
          ellipse(96, 50, 40, 8, "#e8f6ff", O, 3))
    s.close_group()
    for x, y, r in ((30, 92, 6), (20, 116, 5), (40, 128, 4.5)):
        s.add(path(f"M {x} {y - 2 * r} C {x + r} {y - r} {x + r} {y + r} {x} {y + r} C {x - r} {y + r} "
                   f"{x - r} {y - r} {x} {y - 2 * r} Z", "#5fa9e0", O, 2))


RINSE_POINTS = ((150, 64), (22, 86), (20, 96))


def dryer(s):
    s.add(path("M 108 118 L 132 186 L 160 178 L 138 112 Z", s.linear(_gloss(p.LILAC), x2=1, y2=0), O, 5),
          path("M 40 56 C 40 30 140 24 150 60 C 160 100 120 124 70 118 C 40 114 40 86 40 56 Z",
               s.linear(_gloss(p.PINK), x2=0, y2=1), O, 5),
          ellipse(34, 86, 14, 30, "#fff0f6", O, 5), ellipse(34, 86, 6, 18, p.PINK_DEEP, "none", 0),
          circle(112, 70, 14, "#ffffff", O, 3), path("M 60 48 Q 96 36 132 50", "none", "#ffffff", 7, opacity=0.6))


DRYER_POINTS = ((146, 176), (22, 86), (18, 86))


def comb(s):
    def upright():
        s.add(rect(70, 20, 60, 40, 14, s.linear(_gloss(p.MINT), x2=1, y2=0), O, 5))
        for x in range(76, 128, 9):
            s.add(rect(x, 56, 6, 118, 3, s.linear(_gloss(p.MINT), x2=1, y2=0), O, 3))
    _tilted(s, upright)


def cotton_pad(s):
    s.add(ellipse(100, 104, 70, 62, s.radial([(0, "#ffffff"), (1, "#f3eef5")]), "#c9b8cf", 5),
          ellipse(100, 104, 52, 44, "none", "#e5dbe9", 4, stroke_dasharray="8 8"),
          path(star_path(132, 70, 14, 5, 4), p.SKY, "none", 0))


def sponge(colour):
    def draw(s):
        s.add(rect(36, 50, 128, 100, 36, s.linear(_gloss(colour)), O, 5))
        for x, y, r in ((70, 80, 8), (112, 74, 6), (136, 104, 7), (90, 116, 9), (60, 124, 5), (124, 130, 5)):
            s.add(circle(x, y, r, "#ffffff", "none", 0, opacity=0.55))
    return draw


def roller(s):
    """A face roller: a stone cylinder turning on a U-shaped frame, with rolling ridges."""
    def upright():
        stone = s.linear([(0, "#5fbf9a"), (0.35, "#d8fff0"), (0.6, "#8fe3c9"), (1, "#4fa886")], x1=0, y1=0, x2=0, y2=1)
        s.add(path("M 64 46 L 64 76 Q 64 94 100 94 Q 136 94 136 76 L 136 46", "none", O, 12),
              path("M 64 46 L 64 76 Q 64 94 100 94 Q 136 94 136 76 L 136 46", "none", "#f3e6c8", 6),
              rect(92, 92, 16, 96, 8, s.linear(_gloss(p.MINT), x2=1, y2=0), O, 4),
              rect(48, 22, 104, 46, 23, stone, O, 5))
        for x in (68, 84, 100, 116, 132):
            s.add(path(f"M {x} 26 Q {x - 4} 45 {x} 64", "none", "#3f8a70", 2.5, opacity=0.7))
        s.add(ellipse(52, 45, 9, 21, "#c8f7e4", O, 4), ellipse(148, 45, 9, 21, "#c8f7e4", O, 4),
              path("M 66 32 L 134 32", "none", "#ffffff", 5, opacity=0.7))
    _tilted(s, upright)


def trigger_spray(colour):
    """A mist bottle with a trigger sprayer whose nozzle points to the upper right."""
    def draw(s):
        s.add(path("M 66 96 C 66 84 74 80 84 80 L 116 80 C 126 80 134 84 134 96 L 140 172 "
                   "C 140 184 130 190 118 190 L 82 190 C 70 190 60 184 60 172 Z",
                   s.linear(_gloss(colour), x2=1, y2=0.2), O, 5),
              rect(76, 116, 48, 44, 12, "#ffffff", O, 3, opacity=0.9),
              path("M 100 150 C 90 140 86 126 100 120 C 114 126 110 140 100 150 Z", p.SKY, O, 2.5),
              rect(84, 62, 32, 20, 5, "#ffffff", O, 4),
              path("M 78 64 L 80 34 C 80 26 88 22 96 22 L 152 22 L 152 40 L 118 40 L 112 64 Z", "#ffffff", O, 4),
              path("M 112 44 C 124 50 124 66 116 78", "none", O, 9), path("M 112 44 C 124 50 124 66 116 78", "none",
                                                                          "#ffffff", 4),
              rect(150, 24, 8, 14, 3, colour, O, 3))
        for x, y, r in ((172, 20, 4), (184, 34, 3.5), (176, 48, 3), (188, 14, 3)):
            s.add(circle(x, y, r, p.SKY, O, 1.5, opacity=0.9))
    return draw


TRIGGER_POINTS = ((100, 166), (158, 31), (158, 31))
SPRAY_POINTS = ((100, 160), (150, 29), (150, 29))


def cucumbers(s):
    s.add(ellipse(100, 150, 88, 30, s.linear(_gloss(p.SKY_LIGHT)), O, 5))
    for cx, cy in ((66, 100), (134, 100)):
        s.add(circle(cx, cy, 36, "#5fb85c", O, 5), circle(cx, cy, 28, "#d8f5b8", "none", 0),
              circle(cx, cy, 12, "#b8e69a", "none", 0))
        for i in range(6):
            a = math.radians(i * 60)
            s.add(ellipse(cx + 18 * math.cos(a), cy + 18 * math.sin(a), 3, 5, "#8fcf6a", "none", 0))


def tweezers(open_=True):
    def draw(s):
        def upright():
            spread = 14 if open_ else 3
            for side in (-1, 1):
                s.add(path(f"M {100 + side * 3} 186 L {100 + side * 14} 120 L {100 + side * spread} 22",
                           "none", O, 15),
                      path(f"M {100 + side * 3} 186 L {100 + side * 14} 120 L {100 + side * spread} 22",
                           "none", "#dcdcec", 9))
            s.add(rect(90, 176, 20, 14, 5, p.PINK, O, 3))
        _tilted(s, upright)
    return draw


def perfume(s):
    s.add(path("M 100 58 C 150 58 170 110 160 146 C 150 184 50 184 40 146 C 30 110 50 58 100 58 Z",
               s.linear([(0, "#ffffff"), (0.3, p.LILAC), (1, "#b48cf0")]), O, 5),
          rect(88, 30, 24, 30, 6, p.GOLD, O, 4), ellipse(100, 24, 24, 12, p.PINK, O, 4),
          path("M 66 92 Q 62 120 72 146", "none", "#ffffff", 8, opacity=0.6),
          path("M 100 104 C 82 90 86 76 100 86 C 114 76 118 90 100 104 Z", p.PINK, O, 2.5))


PERFUME_POINTS = ((100, 150), (100, 18), (100, 18))


def puff(s):
    """A fluffy powder puff with a ribbon loop, lifted off an open compact of pink powder."""
    s.add(ellipse(100, 164, 74, 22, "#e9e2ea", O, 5), ellipse(100, 160, 58, 14, s.linear([(0, "#ffd6e8"), (1, "#ffb8d2")]),
                                                            "#ffffff", 3))
    fluff = " ".join(f"{'M' if k == 0 else 'L'} {100 + (60 + (5 if k % 2 else 0)) * math.cos(math.radians(k * 15)):.1f} "
                     f"{96 + (52 + (5 if k % 2 else 0)) * math.sin(math.radians(k * 15)):.1f}" for k in range(24))
    s.add(path(fluff + " Z", s.radial([(0, "#ffffff"), (0.7, "#fff4f8"), (1, p.PINK_LIGHT)]), "#e8a3bd", 4),
          ellipse(100, 96, 40, 32, "none", "#f7c6da", 3, stroke_dasharray="4 6"),
          path("M 42 88 Q 100 106 158 88 L 158 102 Q 100 120 42 102 Z", p.PINK, O, 3.5),
          path("M 100 104 C 80 84 70 96 74 108 C 78 120 92 114 100 104 Z", p.PINK_DEEP, O, 3),
          path("M 100 104 C 120 84 130 96 126 108 C 122 120 108 114 100 104 Z", p.PINK_DEEP, O, 3),
          circle(100, 104, 6, p.PINK, O, 2.5))
    for x, y, r in ((40, 148, 7), (164, 142, 6), (150, 40, 8)):
        s.add(path(star_path(x, y, r, r * 0.35, 4), "#ffffff", p.PINK_DEEP, 1.5))


def palette_box(s):
    s.add(rect(26, 46, 148, 108, 18, s.linear(_gloss(p.PINK_LIGHT)), O, 5))
    for i, colour in enumerate((p.LILAC, p.PINK, p.SKY, p.MINT, p.SUN, p.CORAL)):
        s.add(circle(56 + (i % 3) * 44, 80 + (i // 3) * 44, 17, colour, O, 3))


def lens_case(s):
    s.add(rect(40, 84, 120, 40, 20, s.linear(_gloss(p.SKY)), O, 5))
    for cx, colour in ((62, "#4aa8f0"), (138, "#4cc48a")):
        s.add(circle(cx, 104, 34, "#ffffff", O, 5), circle(cx, 104, 22, colour, O, 3),
              circle(cx, 104, 9, "#2a1830", "none", 0), circle(cx + 8, 96, 5, "#ffffff", "none", 0))


def hair_brush(s):
    """A hair brush seen from the side: a curved back on a long handle, a row of ball-tipped
    bristles sticking out."""
    def upright():
        s.add(rect(100, 110, 22, 80, 11, s.linear(_gloss(p.LILAC), x2=1, y2=0), O, 5))
        for y in range(22, 112, 11):
            s.add(path(f"M 96 {y} L 62 {y - 4}", "none", O, 4), circle(60, y - 4, 4.5, p.PINK_DEEP, O, 2))
        s.add(path("M 96 14 C 120 14 132 40 130 70 C 128 96 122 112 110 118 L 96 118 Z",
                   s.linear(_gloss(p.LILAC), x2=1, y2=0), O, 5),
              path("M 112 28 C 122 44 122 70 116 96", "none", "#ffffff", 5, opacity=0.6))
    _tilted(s, upright)


def jewel_box(kind):
    """Where the jewellery waits, told apart by what it holds: a pair of big earrings on a
    stand, a necklace on a neck stand, a crown on a cushion."""
    def draw(s):
        if kind == "earings":
            s.add(rect(46, 168, 108, 16, 8, s.linear(_gloss(p.SKY)), O, 4), rect(94, 40, 12, 130, 5, p.SKY, O, 4),
                  rect(36, 30, 128, 14, 7, s.linear(_gloss(p.SKY)), O, 4))
            for x in (60, 140):
                s.add(path(f"M {x} 40 C {x + 10} 52 {x} 60 {x} 66", "none", p.GOLD, 4), circle(x, 70, 6, p.GOLD, O, 2.5),
                      path(heart_path(x, 104, 62), s.linear(_gloss(p.PINK_DEEP)), O, 4),
                      ellipse(x - 8, 96, 5, 3, "#ffffff", "none", 0, opacity=0.8))
        elif kind == "necklace":
            s.add(path("M 70 24 C 70 14 130 14 130 24 L 126 96 C 150 104 168 130 168 186 L 32 186 C 32 130 50 104 74 96 Z",
                       s.linear([(0, "#fff4ea"), (1, "#f3d6c6")]), O, 5),
                  path("M 62 112 Q 100 190 138 112", "none", p.GOLD, 5))
            for i in range(11):
                t = (i + 0.5) / 11
                x, y = 62 + 76 * t, 112 + 156 * t * (1 - t)
                s.add(circle(x, y, 6.5, s.radial([(0, "#ffffff"), (1, "#ece2ee")], cx=0.35, cy=0.35), O, 2))
            s.add(path(heart_path(100, 170, 40), s.linear(_gloss(p.PINK_DEEP)), O, 3))
        else:
            s.add(ellipse(100, 150, 80, 32, s.linear(_gloss(p.LILAC)), O, 5),
                  path("M 34 156 Q 100 176 166 156", "none", "#ffffff", 4, opacity=0.5),
                  path("M 44 132 L 36 48 L 70 88 L 100 30 L 130 88 L 164 48 L 156 132 Q 100 116 44 132 Z",
                       s.linear([(0, "#fff6c0"), (0.4, p.GOLD), (1, "#e8a82a")]), O, 5))
            for x, y, c in ((100, 104, p.PINK_DEEP), (64, 114, p.SKY), (136, 114, p.SKY)):
                s.add(circle(x, y, 9, c, O, 2.5))
            for x, y in ((36, 48), (100, 30), (164, 48)):
                s.add(circle(x, y, 7, "#ffffff", O, 2.5))
    return draw


def remover(s):
    s.add(rect(92, 40, 70, 130, 20, s.linear(_gloss(p.SKY), x2=1, y2=0), O, 5),
          rect(104, 20, 46, 24, 8, "#ffffff", O, 4), rect(100, 84, 54, 40, 10, "#ffffff", O, 3, opacity=0.9))
    cotton_small = "M 20 120 C 14 96 40 84 58 92 C 76 84 100 98 92 122 C 98 146 70 158 56 148 C 40 160 14 146 20 120 Z"
    s.add(path(cotton_small, s.radial([(0, "#ffffff"), (1, "#efe8f3")]), "#c9b8cf", 5))


def cleanser(s):
    """A folded wash cloth with soap foam on it and a drop of water."""
    cloth = s.linear([(0, "#ffffff"), (0.35, p.SKY), (1, "#7cc0f0")])
    s.add(path("M 30 92 L 150 60 L 176 132 L 56 166 Z", cloth, O, 5),
          path("M 30 92 L 56 166 L 44 172 L 18 98 Z", "#7cc0f0", O, 4))
    for k in range(1, 6):
        t = k / 6
        s.add(path(f"M {30 + 120 * t} {92 - 32 * t} L {56 + 120 * t} {166 - 34 * t}", "none", "#ffffff", 3, opacity=0.5))
    for x, y, r in ((92, 92, 22), (118, 84, 18), (110, 108, 16), (74, 106, 14), (136, 102, 12)):
        s.add(circle(x, y, r, s.radial([(0, "#ffffff"), (0.8, "#ffffff"), (1, "#dcecf8")]), "#b8d4ea", 2.5))
    s.add(circle(86, 86, 5, "#ffffff", "#b8d4ea", 1.5, opacity=0.9),
          path("M 160 22 C 170 36 172 46 160 48 C 148 46 150 36 160 22 Z", "#9fd8ff", O, 3))


TUBE_POINTS = ((150, 150), (42, 42), (42, 42))  # held at the crimped end, squeezed out at the cap

# name -> (drawing, plate colour, (drag, response, action)); points in box coordinates, y down
CENTRE = ((100, 130), (100, 100), (100, 100))
TOOLS = {
    "shampoo": (bottle(p.PINK, "#ffffff", pump=True), p.PINK_LIGHT, SPRAY_POINTS),
    "shower": (shower, p.SKY_LIGHT, SHOWER_POINTS),
    "conditioner": (tube(p.LILAC, p.PINK), p.LILAC_LIGHT, TUBE_POINTS),
    "shower_rinse": (rinse_jug, p.MINT_LIGHT, RINSE_POINTS),
    "dryer": (dryer, p.PINK_LIGHT, DRYER_POINTS),
    "comb": (comb, p.MINT_LIGHT, stick_points()),
    "cleanser": (cleanser, p.SKY_LIGHT, CENTRE),
    "face_cream": (jar(p.SKY, p.PINK), p.SKY_LIGHT, ((100, 170), (100, 96), (100, 96))),
    "mask_brush": (stick("flat", p.MINT, "#7fcf6a"), p.MINT_LIGHT, stick_points()),
    "sponge": (sponge(p.SUN), p.SUN_LIGHT, CENTRE),
    "pimple_cream": (nozzle_tube("#ffffff", p.MINT, p.CORAL), p.MINT_LIGHT, TUBE_POINTS),
    "marks_cream": (dropper(p.SUN, p.CORAL), p.SUN_LIGHT, TUBE_POINTS),
    "roller": (roller, p.MINT_LIGHT, stick_points()),
    "mist": (trigger_spray(p.SKY), p.SKY_LIGHT, TRIGGER_POINTS),
    "cucumbers": (cucumbers, p.MINT_LIGHT, CENTRE),
    "eye_cream": (rollerball(p.LILAC, p.PINK), p.PINK_LIGHT, TUBE_POINTS),
    "brow_brush": (stick("brow", p.SUN, "#8a5a3a"), p.SUN_LIGHT, stick_points()),
    "tweezers": (tweezers(True), p.SKY_LIGHT, stick_points()),
    "perfume": (perfume, p.LILAC_LIGHT, PERFUME_POINTS),
    "puff": (puff, p.PINK_LIGHT, CENTRE),
    # make-up
    "lens_case": (lens_case, p.SKY_LIGHT, CENTRE),
    "brow_pencil": (stick("pencil", "#a8703a", "#5a3a2a"), p.SUN_LIGHT, stick_points()),
    "eyeliner": (stick("pen", "#3a2a4a", "#1a1020"), p.LILAC_LIGHT, stick_points()),
    "eyeshadow": (stick("brush", p.PINK, p.LILAC), p.LILAC_LIGHT, stick_points()),
    "mascara": (stick("wand", p.PINK_DEEP, "#2a1a2a"), p.PINK_LIGHT, stick_points()),
    "blush_brush": (stick("fan", p.PINK, "#ff9fb0"), p.PINK_LIGHT, stick_points()),
    "lipstick": (stick("lipstick", p.PINK_DEEP, "#ff4f7a"), p.PINK_LIGHT, stick_points()),
    "lip_gloss": (stick("doe_foot", p.LILAC, "#ff7fb0"), p.LILAC_LIGHT, stick_points()),
    "earring_box": (jewel_box("earings"), p.SKY_LIGHT, CENTRE),
    "necklace_box": (jewel_box("necklace"), p.SUN_LIGHT, CENTRE),
    "hair_brush": (hair_brush, p.LILAC_LIGHT, stick_points()),
    "tiara_box": (jewel_box("headwear"), p.PINK_LIGHT, CENTRE),
    "remover": (remover, p.SKY_LIGHT, ((128, 150), (56, 120), (56, 120))),
}
