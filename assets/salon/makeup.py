"""The make-up stage: the half-body armature "makeup", the eyes, hair styles and jewellery to
choose from, the make-up colours the painting tools reveal, their icons, the tools with their
configuration rows and the make-up background.

Item pictures cover the whole half-body canvas, so the dress-up model can wear them scaled
about their centre; make-up colours cover only their window, with their bone at its centre.
"""

import math
import random

from . import armature as a
from . import geometry as g
from . import girls
from . import palette as p
from . import spa, stage
from .svg import Svg, circle, ellipse, heart_path, path, rect, star_path

FOLDER = "studio/animation/makeup/"
EXPORT = FOLDER + "makeup.ExportJson"
ATLASES = ["makeup0.json"]
ROOT = "content/makeup/"
TOOL_DIR = ROOT + "tool/"
CONFIG = ROOT + "ToolConfig.csv"
O = p.OUTLINE

# ---- eyes ---------------------------------------------------------------------------------

EYE_COLOURS = [(p.MODELS[1]["iris"], p.MODELS[1]["iris_dark"]), (p.MODELS[2]["iris"], p.MODELS[2]["iris_dark"]),
               (p.MODELS[3]["iris"], p.MODELS[3]["iris_dark"]), ("#a878f0", "#5a30a8"), ("#ff7fb0", "#b8306a"),
               ("#3fc4c0", "#17706c"), ("#8fa8c8", "#3f5878"), ("#ffb84d", "#b86a12")]


def eyes(s, n):
    iris, dark = EYE_COLOURS[n - 1]
    girls.eyes_open(s, {"iris": iris, "iris_dark": dark, "skin_line": "#c98f7a"})
    if n == 8:
        for x, y in g.eye_centres():
            s.add(path(star_path(x, y + 10, 16, 7), "#fff6c0", "none", 0))


# ---- hair styles: (style, base model, colours, accent) ------------------------------------

HAIR = [
    ("pigtails", 2, None, None),
    ("waves", 1, ("#ff9ec4", "#ffd1e3", "#e86f9f", "#b8406a"), "#ffffff"),
    ("bob", 1, ("#b9a1ff", "#e4dbff", "#8f74e6", "#5f45a8"), p.SUN),
    ("pigtails", 1, None, p.PINK),
    ("waves", 1, None, None),
    ("bob", 3, None, None),
    ("waves", 1, ("#8fd8e8", "#d4f7fa", "#5fb0c8", "#2f7890"), None),
    ("bob", 1, ("#e07a44", "#f8a872", "#b0532a", "#6e2e12"), p.MINT),
]


def hair_model(n):
    style, base, colours, accent = HAIR[n - 1]
    return stage.hair_model(base, style, colours, accent)


def hair_whole(s, n):
    stage.hair_layer(s, hair_model(n))


def hair_front(s, n):
    girls.HAIR_STYLES[hair_model(n)["hair_style"]][1](s, hair_model(n))


def hair_back(s, n):
    girls.HAIR_STYLES[hair_model(n)["hair_style"]][0](s, hair_model(n))


# ---- jewellery ----------------------------------------------------------------------------

LOBES = [(g.FACE_X - g.EAR_DX, 452), (g.FACE_X + g.EAR_DX, 452)]


def _stud(s, x, y):
    s.add(circle(x, y, 11, s.radial([(0, "#ffffff"), (1, p.PINK)]), O, 4))


def _hoop(s, x, y):
    s.add(circle(x, y + 22, 22, "none", O, 11), circle(x, y + 22, 22, "none", p.GOLD, 6))


def _heart_drop(s, x, y):
    s.add(circle(x, y, 5, p.GOLD, O, 3), path(heart_path(x, y + 26, 46), p.PINK_DEEP, O, 3))


def _star_drop(s, x, y):
    s.add(circle(x, y, 5, p.GOLD, O, 3), path(star_path(x, y + 26, 20, 9), p.SUN, O, 3))


def _pearl_drop(s, x, y):
    s.add(circle(x, y, 5, p.GOLD, O, 3), path(f"M {x} {y} L {x} {y + 16}", "none", p.GOLD, 3),
          circle(x, y + 28, 13, s.radial([(0, "#ffffff"), (1, "#efe4ee")], cx=0.35, cy=0.35), O, 3))


def _cherries(s, x, y):
    s.add(path(f"M {x} {y} Q {x + 6} {y + 12} {x - 8} {y + 24} M {x} {y} Q {x + 10} {y + 14} {x + 12} {y + 26}",
               "none", "#5fb85c", 4),
          circle(x - 8, y + 30, 10, "#ff4f6d", O, 3), circle(x + 12, y + 32, 10, "#ff4f6d", O, 3))


NECK_CHAIN = "M 270 626 Q 320 716 370 626"


def _chain(s, colour=p.GOLD):
    s.add(path(NECK_CHAIN, "none", O, 7), path(NECK_CHAIN, "none", colour, 4))


def _pearls(s):
    _chain(s, "#f3eef5")
    for i in range(11):
        t = i / 10
        x, y = 270 + 100 * t, 626 + 180 * t * (1 - t)
        s.add(circle(x, y, 8, s.radial([(0, "#ffffff"), (1, "#ece2ee")], cx=0.35, cy=0.35), O, 2.5))


def _heart_locket(s):
    _chain(s)
    s.add(path(heart_path(320, 684, 44), s.linear([(0, "#ffe38a"), (1, p.GOLD)]), O, 3))


def _rainbow_beads(s):
    _chain(s)
    for i, colour in enumerate((p.PINK, p.SUN, p.MINT, p.SKY, p.LILAC, p.CORAL, p.PINK)):
        t = (i + 1) / 8
        s.add(circle(270 + 100 * t, 626 + 180 * t * (1 - t), 9, colour, O, 2.5))


def _star_pendant(s):
    _chain(s)
    s.add(path(star_path(320, 690, 24, 10), s.radial([(0, "#ffffff"), (1, p.SUN)]), O, 3))


def _choker(s):
    s.add(path("M 282 612 Q 320 640 358 612", "none", O, 18), path("M 282 612 Q 320 640 358 612", "none", p.PINK, 12))
    for x, y in ((292, 620), (320, 628), (348, 620)):
        s.add(circle(x, y, 8, "#ffffff", O, 2.5), circle(x, y, 3, p.SUN, "none", 0))


def _diamond(s):
    _chain(s)
    s.add(path("M 320 664 L 338 684 L 320 712 L 302 684 Z", s.linear([(0, "#dff2ff"), (1, "#6fb8ff")]), O, 3),
          path("M 312 680 L 320 672 L 328 680", "none", "#ffffff", 3))


def _crown(s):
    s.add(path("M 230 150 L 244 84 L 276 124 L 320 62 L 364 124 L 396 84 L 410 150 Q 320 130 230 150 Z",
               s.linear([(0, "#fff2b0"), (1, p.GOLD)]), O, 5))
    for x, y, c in ((320, 112, p.PINK), (260, 132, p.SKY), (380, 132, p.SKY)):
        s.add(circle(x, y, 10, c, O, 3))


def _bow(s):
    s.add(path("M 450 150 C 400 80 350 100 370 150 C 350 200 400 220 450 150 Z", p.PINK_DEEP, O, 5),
          path("M 450 150 C 500 80 550 100 530 150 C 550 200 500 220 450 150 Z", p.PINK_DEEP, O, 5),
          circle(450, 150, 20, p.PINK, O, 5), path("M 380 130 Q 400 120 420 134", "none", "#ffffff", 5, opacity=0.6))


def _flower_wreath(s):
    for i in range(9):
        t = i / 8
        x = 120 + 400 * t
        y = 250 - 290 * t * (1 - t) * 2 + 40
        colour = (p.PINK, p.SUN, p.LILAC)[i % 3]
        for k in range(5):
            ang = math.radians(k * 72)
            s.add(circle(x + 12 * math.cos(ang), y + 12 * math.sin(ang), 10, colour, O, 2.5))
        s.add(circle(x, y, 8, "#ffffff", O, 2))


def _headband(s):
    band = "M 110 300 C 110 80 530 80 530 300"
    s.add(path(band, "none", O, 30), path(band, "none", p.SKY, 22), path(band, "none", "#ffffff", 6, opacity=0.5))


def _cat_ears(s):
    for side in (-1, 1):
        x = 320 + side * 150
        s.add(path(f"M {x - 50} 150 L {x + side * 10} 30 L {x + 50} 130 Z", p.MODELS[3]["hair"], O, 5),
              path(f"M {x - 28} 136 L {x + side * 8} 62 L {x + 28} 124 Z", p.PINK_LIGHT, "none", 0))


def _hair_stars(s):
    for x, y, c in ((190, 200, p.SUN), (450, 200, p.PINK), (400, 130, p.MINT)):
        s.add(path(star_path(x, y, 28, 12), c, O, 4))


# Item n of a jewellery category is entry n; entry 1, None, is wearing nothing. Earrings are
# drawn once on each lobe.
EARRINGS = [None, _stud, _hoop, _heart_drop, _star_drop, _pearl_drop, _cherries]
NECKLACES = [None, _pearls, _heart_locket, _rainbow_beads, _star_pendant, _choker, _diamond]
HEADWEAR = [None, _crown, _bow, _flower_wreath, _headband, _cat_ears, _hair_stars]


def earrings(s, n):
    for x, y in LOBES:
        EARRINGS[n - 1](s, x, y)


def necklace(s, n):
    NECKLACES[n - 1](s)


def headwear(s, n):
    HEADWEAR[n - 1](s)


# ---- make-up colours ----------------------------------------------------------------------

WINDOWS = {
    "eyeshadow": (150, 300, 340, 120), "eyeliner": (120, 320, 400, 110), "eyelash": (140, 300, 360, 120),
    "brow": (160, 280, 320, 70), "blusher": (130, 440, 380, 110), "rouge": (262, 500, 116, 74),
    "gloss": (262, 500, 116, 74),
}
COLOURS = {
    "eyeshadow": ["#b48aff", "#ff7fb4", "#5fc0ff", "#4fd0a4", "#ffc83a", "#ff7a5a", "#9a62d0", "#7a4a30"],
    "eyeliner": ["#7a3ad8", "#2f6ae8", "#12a8a0", "#e8358a", "#3aa84a", "#8a4a2a"],
    "eyelash": ["#1e1420", "#4a2e22", "#3a3a9a", "#8a2a8a", "#1f6a6a", "#b82a5a"],
    "brow": ["#2a1a12", "#7a4a2a", "#b8782e", "#e8b850", "#6a6a7a", "#9a4aa0"],
    "blusher": ["#ff5f8a", "#ff6a30", "#ff3f8a", "#e86aa8", "#ff4a4a", "#d05ad0"],
    "rouge": ["#ff4f7a", "#e2355a", "#ff7fa8", "#c8306e", "#ff8f6a", "#b04a9a", "#ff5f5f", "#d86a8a"],
    "gloss": ["#ffd6e8", "#ffe6b0", "#e6d6ff", "#d6f6ff", "#ffc8c8", "#fff0f6"],
}
SWATCH_KIND = {"eyeshadow": "pan", "blusher": "blush", "rouge": "lips", "gloss": "gloss", "brow": "brow",
               "eyeliner": "liner", "eyelash": "lashes"}


def _lids(s):
    """The eye openings (with lashes) that make-up around the eyes must keep clear."""
    return [ellipse(x, y, 58, 64, "#000", "none", 0) for x, y in g.eye_centres()]


def paint(s, category, n):
    colour = COLOURS[category][n - 1]
    for side, (x, y) in zip((-1, 1), g.eye_centres()):
        outer = side
        if category == "eyeshadow":
            s.open_group(mask=s.mask(_lids(s)))
            s.add(path(f"M {x - 62} {y - 4} C {x - 56} {y - 96} {x + 56} {y - 96} {x + 64 * 1.05} {y - 2} Z",
                       s.linear([(0, colour, 0.5), (0.55, colour, 0.9), (1, colour, 1)]), "none", 0))
            s.close_group()
        elif category == "eyeliner":
            # A bold band above the girl's own lid line, with a cat-eye wing, so it shows on any lid.
            lid = f"M {x - 58} {y - 8} C {x - 46} {y - 80} {x + 46} {y - 80} {x + 58} {y - 8}"
            wing = (f"M {x + outer * 46} {y - 40} L {x + outer * 92} {y - 50} L {x + outer * 60} {y - 10} Z")
            s.add(path(lid, "none", colour, 20), path(wing, colour, colour, 6),
                  path(f"M {x - 34} {y - 58} Q {x} {y - 74} {x + 34} {y - 58}", "none", "#ffffff", 4, opacity=0.55),
                  path(star_path(x + outer * 92, y - 50, 10, 3.5, 4), "#ffffff", colour, 2))
        elif category == "eyelash":
            for k in range(7):
                t = k / 6
                bx = x - 52 + 104 * t
                by = y - 6 - 56 * (1 - (2 * t - 1) ** 2) * 0.9
                tip = (bx + (bx - x) * 0.45, by - 26 + abs(bx - x) * 0.12)
                s.add(path(f"M {bx:.1f} {by:.1f} Q {(bx + tip[0]) / 2 + 4:.1f} {by - 16:.1f} {tip[0]:.1f} {tip[1]:.1f}",
                           "none", colour, 6))
        elif category == "brow":
            inner, outer_x = x - side * 46, x + side * 52
            s.add(path(f"M {inner} {g.BROW_Y + 14} Q {x + side * 2} {g.BROW_Y - 26} {outer_x} {g.BROW_Y + 4} "
                       f"Q {x + side * 4} {g.BROW_Y - 6} {inner} {g.BROW_Y + 14} Z", colour, colour, 10),
                  path(f"M {x - side * 30} {g.BROW_Y + 4} Q {x} {g.BROW_Y - 14} {x + side * 34} {g.BROW_Y - 2}",
                       "none", "#ffffff", 2.5, opacity=0.45, stroke_dasharray="4 7"))
        elif category == "blusher":
            s.add(ellipse(g.FACE_X + side * g.CHEEK_DX, g.CHEEK_Y, 58, 38,
                          s.radial([(0, colour, 0.9), (0.6, colour, 0.65), (1, colour, 0)]), "none", 0))
    if category in ("rouge", "gloss"):
        mx, my = g.FACE_X, g.MOUTH_Y
        lips = f"M {mx - 40} {my - 4} Q {mx} {my + 52} {mx + 40} {my - 4} Q {mx} {my + 10} {mx - 40} {my - 4} Z"
        if category == "rouge":
            s.add(path(lips, colour, colour, 12, opacity=0.85),
                  path(f"M {mx - 12} {my + 16} Q {mx} {my + 21} {mx + 12} {my + 16}", "none", "#ffffff", 4, opacity=0.5))
        else:
            # A clear shine laid over the lips on a bone of its own, so the lipstick under it
            # (or the girl's own mouth) keeps its colour: a light tint, a bright streak along
            # the lower lip and a soft glint on the upper one.
            s.add(path(lips, colour, colour, 10, opacity=0.32),
                  path(f"M {mx - 16} {my + 13} Q {mx} {my + 21} {mx + 16} {my + 13}", "none", "#ffffff", 5,
                       opacity=0.85),
                  ellipse(mx - 21, my + 7, 7, 3, "#ffffff", "none", 0, opacity=0.8,
                          transform=f"rotate(14 {mx - 21} {my + 7})"))


# ---- counts, icons and the catalogue ------------------------------------------------------

# category -> its items, one entry each, numbered from 1; the counts of the icon lists follow.
ITEMS = {"eye": EYE_COLOURS, "hair_style": HAIR, "earings": EARRINGS, "necklace": NECKLACES, "headwear": HEADWEAR}
ITEM_DRAW = {"eye": eyes, "earings": earrings, "necklace": necklace, "headwear": headwear}
ICON_WINDOWS = {"eye": (150, 330, 340, 150), "earings": (70, 420, 76, 90), "necklace": (250, 596, 140, 130),
                "headwear": (90, 20, 460, 220)}


def hair_back_and_front(s, n):
    """Hair style n on a girl's head: its icon."""
    hair_back(s, n)
    girls.face_base(s, p.MODELS[1])
    girls.eyes_open(s, p.MODELS[1])
    girls.mouth_smile(s, p.MODELS[1])
    hair_front(s, n)


def _empty():
    return Svg(8, 8).document()


def pictures():
    table = {}
    for category, entries in ITEMS.items():
        for n, entry in enumerate(entries, 1):
            item = ROOT + f"{category}/{n}.png"
            icon = ROOT + f"{category}/icon/{n}.png"
            if entry is None:
                table[item] = (_empty, ())
                table[icon] = (stage.none_icon, ())
            elif category == "hair_style":
                table[item] = (stage.whole_half, (hair_whole, n))
                table[ROOT + f"hair_style/{n}_1.png"] = (stage.whole_half, (hair_front, n))
                table[ROOT + f"hair_style/{n}_2.png"] = (stage.whole_half, (hair_back, n))
                table[icon] = (stage.icon_from, ((40, 40, 560, 620), hair_back_and_front, n))
            else:
                table[item] = (stage.whole_half, (ITEM_DRAW[category], n))
                table[icon] = (stage.icon_from, (ICON_WINDOWS[category], ITEM_DRAW[category], n))
    for category, colours in COLOURS.items():
        window = WINDOWS[category]
        for n in range(1, len(colours) + 1):
            table[ROOT + f"{category}/{n}.png"] = (stage.whole_window, (window, paint, category, n))
            table[ROOT + f"{category}/icon/{n}.png"] = (stage.swatch_icon, (colours[n - 1], SWATCH_KIND[category]))
    table.update({
        ROOT + "brush_thin.png": (spa.brush, (34, 0.7)),
        ROOT + "brush_soft.png": (spa.brush, (40,)),
        ROOT + "brush_big.png": (spa.brush, (90,)),
        "content/bg/bg3.png": (background, ()),
    })
    table.update(stage.tool_pictures(TOOL_DIR, ROWS))
    return table


def frames():
    s = Svg(2, 2)
    return {ATLASES[0]: {stage.PLACEHOLDER: s}}


def export_document():
    cx, cy = stage.to_armature(*g.HALF_CENTRE)
    order = ["hair_style_2", "face_1", "blusher", "eye_1", "eyeshadow", "eyeliner", "eyelash", "brow", "face_8",
             "rouge", "gloss", "hair_style_1", "earings_1", "necklace_1", "headwear_1"]
    bones = []
    for z, name in enumerate(order):
        if name in WINDOWS:
            x, y = stage.window_centre(WINDOWS[name])
            record = a.bone(name, round(x, 2), round(y, 2), [], z=z, display_index=-1)
            record["displays"] = [{"type": "empty"}]
        else:
            record = a.bone(name, cx, cy, [stage.PLACEHOLDER], z=z, display_index=-1 if name == "hair_style_2" else 0)
        bones.append(record)
    return a.export("makeup", ATLASES, bones, [a.animation("idle", 60, {})])


def background():
    from .screens import SCREEN_W, _sparkles, floor_rect, screen_svg, striped_wall
    s = screen_svg()
    rng = random.Random(3)
    striped_wall(s, [(0, "#f6dcff"), (1, "#ffe6f2")], 72, 1000, 0.22)
    s.add(rect(90, 150, 540, 760, 240, s.linear([(0, "#ffffff"), (1, "#f0e6ff")]), p.LILAC, 14),
          rect(120, 180, 480, 700, 215, s.linear([(0, "#e8f4ff"), (1, "#d4e6fa")]), "#ffffff", 8),
          path("M 200 300 Q 260 230 340 250", "none", "#ffffff", 18, opacity=0.7))
    for i in range(13):
        t = math.radians(200 + i * 11.7)
        s.add(circle(360 + 300 * math.cos(t), 530 + 400 * math.sin(t), 18, s.radial([(0, "#ffffff"), (1, p.SUN_LIGHT)]),
                     p.GOLD, 4))
    s.add(floor_rect(1000, s.linear([(0, "#f7c6dc"), (1, "#e8a8c8")])),
          rect(0, 985, SCREEN_W, 26, 10, "#ffffff", "#e6b9c9", 3))
    for x, colour in ((80, p.PINK), (640, p.LILAC)):
        s.add(rect(x - 18, 905, 36, 80, 10, colour, O, 4), rect(x - 12, 870, 24, 40, 6, p.GOLD, O, 3))
    _sparkles(s, rng, 16, (20, 100, 700, 1000), p.GOLD, 0.6)
    return s.document()


# ---- tools --------------------------------------------------------------------------------

SPARKLE = spa.SPARKLE
REMOVE = "{rouge,gloss,eyeshadow,eyeliner,eyelash,blusher,brow}"


def _paint_row(tool, page, bone, category, brush):
    return dict(tool=tool, page=page, logic="Logic_10", boneName=bone, targetPath=category,
                brushPath=ROOT + brush, soundLoop=SPARKLE)


ROWS = [
    dict(tool="lens_case", page=1, logic="OperateLogic", targetPath="eye"),
    _paint_row("brow_pencil", 1, "brow", "brow", "brush_soft.png"),
    _paint_row("eyeliner", 2, "eyeliner", "eyeliner", "brush_thin.png"),
    _paint_row("eyeshadow", 2, "eyeshadow", "eyeshadow", "brush_soft.png"),
    _paint_row("mascara", 3, "eyelash", "eyelash", "brush_soft.png"),
    _paint_row("blush_brush", 3, "blusher", "blusher", "brush_big.png"),
    _paint_row("lipstick", 4, "rouge", "rouge", "brush_soft.png"),
    _paint_row("lip_gloss", 4, "gloss", "gloss", "brush_soft.png"),
    dict(tool="earring_box", page=5, logic="OperateLogic", targetPath="earings"),
    dict(tool="necklace_box", page=5, logic="OperateLogic", targetPath="necklace"),
    dict(tool="hair_brush", page=6, logic="OperateLogic", targetPath="hair_style"),
    dict(tool="tiara_box", page=6, logic="OperateLogic", targetPath="headwear"),
    dict(tool="remover", page=7, logic="Logic_11", boneName=REMOVE, brushPath=ROOT + "brush_big.png",
         soundLoop="sound/ui/water.mp3"),
]


def config():
    return stage.config_text(spa.config_rows(ROWS, TOOL_DIR))
