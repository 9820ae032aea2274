"""The spa stage: the half-body armature "spa" with its treatment layers, the hair before,
during and after washing for each girl, the pictures the tools paint or wipe, the tools and
their configuration rows, the spa background and the spa particles."""

import math
import random

from . import armature as a
from . import geometry as g
from . import palette as p
from . import particle, stage, tools
from .svg import Svg, circle, ellipse, path, rect, star_path

FOLDER = "studio/animation/spa/"
EXPORT = FOLDER + "spa.ExportJson"
ATLASES = ["spa0.json"]
ROOT = "content/spa/"
TOOL_DIR = ROOT + "tool/"
CONFIG = ROOT + "ToolConfig.csv"

FACE = (96, 128, 448, 484)
EYES_UNDER = (150, 440, 340, 76)
HAIR_TOP = (30, 30, 580, 300)
PIMPLES = [(205, 505), (440, 498), (262, 566), (392, 570)]
STRAY_BROWS = [(186, 346, -1), (282, 338, 1), (358, 338, -1), (454, 346, 1)]


def _mix(first, second, t):
    a_, b_ = [int(first[i:i + 2], 16) for i in (1, 3, 5)], [int(second[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a_, b_))


def _recolour(m, target, t):
    m = dict(m)
    for key in ("hair", "hair_light", "hair_shade", "hair_line"):
        m[key] = _mix(m[key], target, t)
    return m


# ---- hair states --------------------------------------------------------------------------

def mess_hair(s, n):
    m = p.MODELS[n]
    stage.hair_layer(s, m)
    rng = random.Random(30 + n)
    for i in range(13):
        rad = math.radians(198 + i * 11.5 + rng.uniform(-3, 3))
        base, reach, bend = 248, rng.uniform(288, 306), rng.choice((-0.16, 0.16))
        bx, by = 320 + base * math.cos(rad), 330 + base * math.sin(rad)
        tx, ty = 320 + reach * math.cos(rad + bend), 330 + reach * math.sin(rad + bend)
        nx, ny = -math.sin(rad) * 24, math.cos(rad) * 24
        s.add(path(f"M {bx - nx:.1f} {by - ny:.1f} C {bx - nx * 0.6 + (tx - bx) * 0.6:.1f} {by - ny * 0.6 + (ty - by) * 0.6:.1f} "
                   f"{tx:.1f} {ty:.1f} {tx:.1f} {ty:.1f} C {bx + (tx - bx) * 0.4:.1f} {by + (ty - by) * 0.4:.1f} "
                   f"{bx + nx:.1f} {by + ny:.1f} {bx + nx:.1f} {by + ny:.1f} Z", m["hair"], m["hair_line"], 5))
    for x, y, r in ((220, 170, 22), (420, 160, 20), (150, 280, 16), (490, 270, 18)):
        s.add(path(f"M {x - r} {y} C {x - r} {y - r * 1.3} {x + r} {y - r * 1.3} {x + r} {y} C {x + r} {y + r} {x - r * 0.4} {y + r} "
                   f"{x - r * 0.3} {y}", "none", m["hair_shade"], 5, opacity=0.8))


def wet_hair(s, n):
    base = p.MODELS[n]
    m = dict(base, hair=_mix(base["hair"], base["hair_shade"], 0.45), hair_light=_mix(base["hair_light"], base["hair"], 0.5),
             hair_shade=_mix(base["hair_shade"], base["hair_line"], 0.4))
    stage.hair_layer(s, m)
    for d in ("M 190 150 Q 250 120 300 130", "M 360 130 Q 420 126 470 160", "M 120 300 Q 110 380 118 460",
              "M 520 300 Q 530 380 522 460"):
        s.add(path(d, "none", "#ffffff", 9, opacity=0.45))
    rng = random.Random(60 + n)
    for _ in range(14):
        _drop(s, rng.uniform(90, 550), rng.uniform(110, 620), rng.uniform(7, 12))


def dry_hair(s, n):
    m = _recolour(p.MODELS[n], "#ffffff", 0.12)
    stage.hair_layer(s, m, scale=1.05)
    rng = random.Random(90 + n)
    for _ in range(9):
        x, y, r = rng.uniform(80, 560), rng.uniform(60, 320), rng.uniform(9, 16)
        s.add(path(star_path(x, y, r, r * 0.35, 4), "#ffffff", "none", 0, opacity=0.85))


def _drop(s, x, y, r, colour="#bfe8ff"):
    s.add(path(f"M {x} {y - r * 1.8} C {x + r * 0.4} {y - r} {x + r} {y - r * 0.2} {x + r} {y + r * 0.3} "
               f"C {x + r} {y + r} {x - r} {y + r} {x - r} {y + r * 0.3} C {x - r} {y - r * 0.2} {x - r * 0.4} {y - r} "
               f"{x} {y - r * 1.8} Z", colour, "#6fb8e8", 2.5, opacity=0.9),
          ellipse(x - r * 0.35, y - r * 0.1, r * 0.25, r * 0.4, "#ffffff", "none", 0, opacity=0.9))


def water_run(s, frame):
    streams = [(96, 260, 640), (160, 200, 560), (480, 200, 560), (544, 260, 640), (250, 110, 330), (390, 110, 330)]
    for i, (x, top, bottom) in enumerate(streams):
        wiggle = 10 if (i + frame) % 2 else -10
        d = f"M {x} {top} C {x + wiggle} {top + (bottom - top) / 3} {x - wiggle} {top + 2 * (bottom - top) / 3} {x} {bottom}"
        s.add(path(d, "none", "#7fc4f0", 22, opacity=0.45), path(d, "none", "#dff4ff", 10, opacity=0.7),
              path(d, "none", "#ffffff", 4, opacity=0.9))
        for k in range(3):
            y = top + ((k * 0.33 + frame * 0.11) % 1) * (bottom - top)
            _drop(s, x, y, 8)


def towel(s):
    fill = s.linear([(0, "#ffffff"), (0.4, p.PINK_LIGHT), (1, "#f7a8c8")])
    s.add(path("M 78 300 C 50 150 170 40 320 40 C 470 40 590 150 562 300 C 500 250 420 232 320 236 "
               "C 220 232 140 250 78 300 Z", fill, "#d97a9f", 6))
    for y in (110, 170, 226):
        s.add(path(f"M {170 - (y - 110) * 0.6} {y} Q 320 {y - 40} {470 + (y - 110) * 0.6} {y}", "none", "#ffffff", 10,
                   opacity=0.8))
    s.add(path("M 300 70 C 360 20 440 40 430 100 C 420 150 350 140 330 110 C 320 90 300 90 300 70 Z", fill, "#d97a9f", 6),
          path("M 330 80 Q 380 60 410 90", "none", "#f7a8c8", 6))


def water_drops(s):
    rng = random.Random(4)
    for _ in range(16):
        _drop(s, rng.uniform(80, 560), rng.uniform(90, 600), rng.uniform(8, 13))


def cucumber(s):
    s.add(circle(66, 66, 58, s.radial([(0, "#f0ffd8"), (0.75, "#c8efa0"), (0.82, "#7fcf5a"), (1, "#4f9f3a")]), "#3f7f2f", 5))
    for i in range(8):
        t = math.radians(i * 45 + 20)
        s.add(ellipse(66 + 30 * math.cos(t), 66 + 30 * math.sin(t), 4, 7, "#a8dc80", "none", 0,
                      transform=f"rotate({i * 45 + 20} {66 + 30 * math.cos(t):.1f} {66 + 30 * math.sin(t):.1f})"))
    s.add(ellipse(46, 44, 14, 8, "#ffffff", "none", 0, opacity=0.6))


def pimple(s):
    s.add(circle(18, 18, 15, s.radial([(0, "#ff5f6f"), (0.6, "#ff8f8f"), (1, "#ffb0a8", 0)]), "none", 0),
          circle(18, 18, 7, "#ff6f7a", "#e2455a", 2), circle(15, 15, 2.5, "#ffffff", "none", 0, opacity=0.9))


def pimple_mark(s):
    s.add(circle(13, 13, 11, s.radial([(0, "#c8786a", 0.85), (0.7, "#d89a88", 0.5), (1, "#d89a88", 0)]), "none", 0))


def brow_hair(s):
    for i, (dx, bend) in enumerate(((-6, -5), (0, 3), (6, -2))):
        s.add(path(f"M {15 + dx} 34 Q {15 + dx + bend} 18 {15 + dx + bend * 1.6} 4", "none", "#6e4a32", 3.5))


def face_dirt(s):
    s.open_group(mask=s.mask([], [path(g.FACE_PATH, "#fff", "none", 0)]))
    rng = random.Random(8)
    blur = s.blur(9)
    for x, y, r in ((180, 520, 40), (460, 520, 38), (320, 582, 26), (330, 478, 18)):
        s.add(ellipse(x, y, r * 1.2, r, "#a8845e", "none", 0, opacity=0.45, filter=blur))
    for _ in range(22):
        x, y = rng.choice(((180, 520), (460, 520), (320, 585)))
        s.add(circle(x + rng.uniform(-40, 40), y + rng.uniform(-24, 24), rng.uniform(2, 4.5), "#8a6a4a", "none", 0,
                     opacity=0.7))
    s.close_group()


def _face_area():
    """Mask shapes of the face without its eyes and mouth: (hidden, shown)."""
    hidden = [ellipse(x, y, 64, 72, "#000", "none", 0) for x, y in g.eye_centres()]
    hidden.append(ellipse(g.FACE_X, g.MOUTH_Y + 10, 56, 40, "#000", "none", 0))
    return hidden, [path(g.FACE_PATH, "#fff", "none", 0)]


def face_mask(s):
    hidden, shown = _face_area()
    s.open_group(mask=s.mask(hidden, shown))
    s.add(rect(80, 100, 480, 520, 0, s.radial([(0, "#c8f0b0"), (1, "#8fd07a")]), "none", 0))
    rng = random.Random(12)
    for _ in range(40):
        s.add(circle(rng.uniform(110, 530), rng.uniform(150, 600), rng.uniform(3, 7), "#e8ffd8", "none", 0, opacity=0.6))
    s.close_group()
    for x, y in g.eye_centres():
        s.add(ellipse(x, y, 64, 72, "none", "#7fbf6a", 5))


def face_cream(s):
    hidden, shown = _face_area()
    s.open_group(mask=s.mask(hidden, shown))
    for x, y, r in ((200, 490, 60), (440, 490, 60), (320, 580, 44), (320, 440, 30), (220, 330, 50), (420, 330, 50)):
        s.add(circle(x, y, r, s.radial([(0, "#ffffff", 0.95), (0.7, "#fff4fa", 0.85), (1, "#ffe0ee", 0.2)]), "none", 0))
        s.add(path(f"M {x - r * 0.5} {y} C {x - r * 0.5} {y - r * 0.5} {x + r * 0.4} {y - r * 0.5} {x + r * 0.3} {y}",
                   "none", "#ffd6e8", 5, opacity=0.8))
    s.close_group()


def eye_cream(s):
    for x, y in g.eye_centres():
        s.add(path(f"M {x - 52} {y + 44} Q {x} {y + 96} {x + 52} {y + 44} Q {x} {y + 70} {x - 52} {y + 44} Z",
                   s.linear([(0, "#ffffff", 0.95), (1, "#ffc8de", 0.9)]), "#f7a8c8", 3))


def hair_cream(s):
    s.open_group(mask=s.mask(stage.head_silhouette("#000", grow=2)))
    for x, y, r in ((200, 150, 70), (320, 110, 80), (440, 150, 70), (130, 240, 50), (510, 240, 50), (320, 210, 60)):
        s.add(circle(x, y, r, s.radial([(0, "#ffffff", 0.95), (0.75, "#fff0f6", 0.9), (1, "#ffd6e8", 0.3)]), "none", 0),
              path(f"M {x - r * 0.5} {y + r * 0.1} C {x - r * 0.4} {y - r * 0.5} {x + r * 0.5} {y - r * 0.4} {x + r * 0.2} {y + r * 0.2}",
                   "none", "#ffc8de", 6, opacity=0.8))
    s.close_group()


def bubble():
    """A dollop of shampoo foam: soft white puffs heaped together, shaded blue-grey at the
    bottom, with a few tiny bubbles catching the light."""
    s = Svg(64, 64)
    foam = s.radial([(0, "#ffffff"), (0.65, "#ffffff"), (1, "#d6e6f2")], cx=0.4, cy=0.35)
    for x, y, r in ((20, 38, 14), (44, 38, 14), (32, 26, 15), (32, 44, 13)):
        s.add(circle(x, y, r, "#c4d8e8", "none", 0))
    for x, y, r in ((20, 37, 12.5), (44, 37, 12.5), (32, 25, 13.5), (32, 43, 11.5)):
        s.add(circle(x, y, r, foam, "none", 0))
    for x, y, r in ((26, 20, 3), (48, 31, 2.2), (15, 33, 2)):
        s.add(circle(x, y, r, "#ffffff", "#a8c4dc", 1))
    return s.document()


def brush(size, softness=0.55):
    """A round dab, opaque out to `softness` of its radius and fading out beyond. A wiping tool
    erases only under the opaque part, so its brush (brush_wipe) is opaque nearly to the rim."""
    s = Svg(size, size)
    r = size / 2
    s.add(circle(r, r, r, s.radial([(0, "#ffffff"), (softness, "#ffffff"), (1, "#ffffff", 0)]), "none", 0))
    return s.document()


def background():
    from .screens import SCREEN_W, _sparkles, floor_rect, full_rect, screen_svg
    s = screen_svg()
    rng = random.Random(2)
    s.add(full_rect(s.linear([(0, "#c8f0ec"), (1, "#e8fbf6")])))
    for y in range(-90, 1000, 90):
        for x in range(-45 * ((y // 90) % 2), SCREEN_W, 90):
            s.add(rect(x + 4, y + 4, 82, 82, 14, "#ffffff", "none", 0, opacity=0.35))
    s.add(ellipse(360, 480, 250, 290, s.linear([(0, "#e8f8ff"), (1, "#bfe4f5")]), "#ffffff", 22),
          ellipse(360, 480, 250, 290, "none", p.MINT, 6),
          path("M 200 330 Q 260 280 330 300", "none", "#ffffff", 16, opacity=0.7))
    for side in (-1, 1):
        x = 360 + side * 290
        s.add(rect(x - 40, 180, 80, 14, 6, "#ffffff", p.OUTLINE, 4))
        for k, colour in enumerate((p.PINK, p.LILAC, p.SUN)):
            s.add(rect(x - 36 + k * 25, 130, 22, 50, 8, colour, p.OUTLINE, 3))
    s.add(floor_rect(1000, s.linear([(0, "#9fdcd2"), (1, "#7cc8bc")])),
          rect(0, 990, SCREEN_W, 20, 0, "#ffffff", "#bde8e0", 3))
    for _ in range(22):
        r = rng.uniform(12, 40)
        s.add(circle(rng.uniform(0, SCREEN_W), rng.uniform(80, 1300), r,
                     s.radial([(0, "#ffffff", 0.1), (0.85, "#ffffff", 0.35), (1, "#ffffff", 0.9)]), "#ffffff", 2))
    _sparkles(s, rng, 12, (20, 100, 700, 1000))
    return s.document()


# ---- the catalogue ------------------------------------------------------------------------

def pictures():
    table = {}
    for n in (1, 2, 3):
        table[ROOT + f"mess_hair_{n}.png"] = (stage.half_svg, (mess_hair, n))
        table[ROOT + f"wet_hair_{n}.png"] = (stage.half_svg, (wet_hair, n))
        table[ROOT + f"dry_hair_{n}.png"] = (stage.half_svg, (dry_hair, n))
    for frame in (1, 2, 3):
        table[ROOT + f"water_run_{frame}.png"] = (stage.half_svg, (water_run, frame))
    table.update({
        ROOT + "face_dirt.png": (stage.window_svg, (FACE, face_dirt)),
        ROOT + "face_mask.png": (stage.window_svg, (FACE, face_mask)),
        ROOT + "face_cream.png": (stage.window_svg, (FACE, face_cream)),
        ROOT + "eye_cream.png": (stage.window_svg, (EYES_UNDER, eye_cream)),
        ROOT + "hair_cream.png": (stage.window_svg, (HAIR_TOP, hair_cream)),
        ROOT + "bubble.png": (bubble, ()),
        ROOT + "brush_round.png": (brush, (70,)),
        ROOT + "brush_big.png": (brush, (120,)),
        ROOT + "brush_wipe.png": (brush, (110, 0.95)),
        ROOT + "tweezers_d.png": (stage.tool_use_svg, (tools.tweezers(False),)),
        ROOT + "tweezers_u.png": (stage.tool_use_svg, (tools.tweezers(True),)),
        ROOT + "swipe_hand.png": (swipe_hand, ()),
        "content/bg/bg2.png": (background, ()),
    })
    table.update(stage.tool_pictures(TOOL_DIR, ROWS))
    return table


def swipe_hand():
    """A white pointing hand, the hint that the shelf swipes: the index finger up at the left,
    the other fingers folded to its right with their knuckles showing, the thumb across the
    front, and a short motion trail to its right."""
    s = Svg(120, 150)
    O = p.OUTLINE
    for k, y in enumerate((52, 70, 88)):
        s.add(path(f"M {100 + 6 * k} {y} L {118 - 2 * k} {y}", "none", "#ffffff", 7, opacity=0.9),
              path(f"M {100 + 6 * k} {y} L {118 - 2 * k} {y}", "none", O, 2.5, opacity=0.6))
    s.add(rect(22, 6, 26, 84, 13, "#ffffff", O, 5),                      # the index finger
          ellipse(35, 18, 7, 5, "#ffe3ee", "none", 0))                      # its nail
    for x in (56, 72):                                                      # the folded fingers
        s.add(rect(x - 4, 58, 20, 34, 10, "#ffffff", O, 5))
    s.add(rect(82, 64, 16, 30, 8, "#ffffff", O, 5),
          path("M 18 80 L 100 80 L 100 112 Q 96 142 62 142 Q 26 142 20 116 Z", "#ffffff", O, 5),
          path("M 26 86 L 98 86", "none", "#ffffff", 8),                   # fingers meet the palm
          path("M 34 104 Q 52 96 74 106", "none", O, 4.5))                  # the thumb across
    return s.document()


def _framed(size, draw):
    s = Svg(*size)
    draw(s)
    return s


def frames():
    return {ATLASES[0]: {
        stage.PLACEHOLDER: _framed((2, 2), lambda s: None),
        "towel.png": _windowed((50, 30, 540, 290), towel),
        "water_drop.png": _windowed((60, 60, 520, 560), water_drops),
        "cucumber.png": _framed((132, 132), cucumber),
        "pimple.png": _framed((36, 36), pimple),
        "pimple_mark.png": _framed((26, 26), pimple_mark),
        "brow_hair.png": _framed((30, 38), brow_hair),
    }}


class _windowed:
    """A frame drawn on the half-body canvas and cut to a window (quacks like an Svg)."""

    def __init__(self, window, draw):
        self.window, self.draw = window, draw

    def document(self):
        return stage.window_svg(self.window, self.draw)


WINDOWS = {"towel_on_hair": (50, 30, 540, 290), "water_drop": (60, 60, 520, 560)}


def _image_bone(name, x, y, frame, z, display_index=0):
    return a.bone(name, round(x, 2), round(y, 2), [frame], z=z, display_index=display_index)


def _canvas_bone(name, window, z):
    x, y = stage.window_centre(window)
    record = a.bone(name, round(x, 2), round(y, 2), [], z=z, display_index=-1)
    record["displays"] = [{"type": "empty"}]
    return record


def export_document():
    cx, cy = stage.to_armature(*g.HALF_CENTRE)
    bones, z = [], 0
    for name in ("fur_1", "face_1"):
        bones.append(_image_bone(name, cx, cy, stage.PLACEHOLDER, z))
        z += 1
    for i, (x, y) in enumerate(PIMPLES, 1):
        bones.append(_image_bone(f"pimple_marks_{i}", *stage.to_armature(x, y), "pimple_mark.png", z))
        bones.append(_image_bone(f"pimple_{i}", *stage.to_armature(x, y), "pimple.png", z + 1))
    z += 2
    for name, window in (("face_dirt", FACE), ("face_mask", FACE), ("face_cream", FACE), ("eye_cream", EYES_UNDER)):
        bones.append(_canvas_bone(name, window, z))
        z += 1
    bones.append(_image_bone("face_3", cx, cy, stage.PLACEHOLDER, z))
    z += 1
    for i, (x, y, _) in enumerate(STRAY_BROWS, 1):
        bones.append(_image_bone(f"brow_hair_{i}", *stage.to_armature(x, y), "brow_hair.png", z))
    z += 1
    for i, (x, y) in enumerate(g.eye_centres(), 1):
        bones.append(_image_bone(f"eye_mask_{i}", *stage.to_armature(x, y), "cucumber.png", z))
    z += 1
    for name in ("fur_2", "mess_hair_1", "wet_hair_1", "dry_hair_1"):
        bones.append(_image_bone(name, cx, cy, stage.PLACEHOLDER, z))
        z += 1
    bones.append(_canvas_bone("hair_cream", HAIR_TOP, z))
    z += 1
    bones.append(_image_bone("towel_on_hair", *stage.window_centre(WINDOWS["towel_on_hair"]), "towel.png", z))
    bones.append(_image_bone("water_run_1", cx, cy, stage.PLACEHOLDER, z + 1))
    bones.append(_image_bone("water_drop", *stage.window_centre(WINDOWS["water_drop"]), "water_drop.png", z + 2))
    pulse = {f"pimple_{i}": [a.key(0), a.key(45, scaleX=1.12, scaleY=1.12), a.key(90)] for i in range(1, 5)}
    return a.export("spa", ATLASES, bones, [a.animation("idle", 90, pulse)])


# ---- tools --------------------------------------------------------------------------------

SHOWER = "particle/shower1.plist"
WATER, DRYER, BUBBLES, SPARKLE = ("sound/ui/water.mp3", "sound/ui/dryer.mp3", "sound/ui/bubbles.mp3",
                                  "sound/ui/sparkle.mp3")
ROWS = [
    dict(tool="shampoo", page=1, logic="Logic_3", boneName="mess_hair_1", targetPath=ROOT + "bubble.png",
         soundLoop=BUBBLES),
    dict(tool="shower", page=1, logic="Logic_4", particle=SHOWER, soundLoop=WATER),
    dict(tool="conditioner", page=2, logic="Logic_1", boneName="hair_cream", targetPath=ROOT + "hair_cream.png",
         brushPath=ROOT + "brush_big.png", soundLoop=SPARKLE),
    dict(tool="shower_rinse", page=2, logic="Logic_11", particle=SHOWER, boneName="{hair_cream}",
         brushPath=ROOT + "brush_big.png", soundLoop=WATER),
    dict(tool="dryer", page=3, logic="Logic_7", particle="particle/dryer_wind.plist", soundLoop=DRYER),
    dict(tool="comb", page=3, logic="Logic_5", boneName="dry_hair", soundLoop=SPARKLE),
    dict(tool="cleanser", page=4, logic="Logic_2", boneName="face_dirt", targetPath=ROOT + "face_dirt.png",
         brushPath=ROOT + "brush_wipe.png", soundLoop=WATER),
    dict(tool="face_cream", page=4, logic="Logic_9", boneName="face_cream", targetPath=ROOT + "face_cream.png",
         brushPath=ROOT + "brush_round.png", soundLoop=SPARKLE),
    dict(tool="mask_brush", page=5, logic="Logic_1", boneName="face_mask", targetPath=ROOT + "face_mask.png",
         brushPath=ROOT + "brush_big.png", soundLoop=SPARKLE),
    dict(tool="sponge", page=5, logic="Logic_11", boneName="{face_mask}", brushPath=ROOT + "brush_big.png",
         soundLoop=WATER),
    dict(tool="pimple_cream", page=6, logic="Logic_8", boneName="pimple_", particle="particle/pimple_pop.plist"),
    dict(tool="marks_cream", page=6, logic="Logic_6", boneName="pimple_marks", soundLoop=SPARKLE),
    dict(tool="roller", page=7, logic="Logic_7", particle="particle/sparkle.plist", soundLoop=SPARKLE),
    dict(tool="mist", page=7, logic="Logic_7", particle="particle/mist.plist", soundLoop=WATER),
    dict(tool="cucumbers", page=8, logic="Logic_5", boneName="eye_mask"),
    dict(tool="eye_cream", page=8, logic="Logic_9", boneName="eye_cream", targetPath=ROOT + "eye_cream.png",
         brushPath=ROOT + "brush_round.png", soundLoop=SPARKLE),
    dict(tool="brow_brush", page=9, logic="Logic_7", particle="particle/sparkle.plist", soundLoop=SPARKLE),
    dict(tool="tweezers", page=9, logic="Logic_6", boneName="brow_hair"),
    dict(tool="perfume", page=10, logic="Logic_7", particle="particle/perfume.plist", soundLoop=SPARKLE),
    dict(tool="puff", page=10, logic="Logic_7", particle="particle/sparkle.plist", soundLoop=SPARKLE),
]


def config_rows(rows, folder):
    out = []
    for row in rows:
        row = dict(row)
        name = row.pop("tool")
        drag, response, action = tools.TOOLS[name][2]
        row.update(defaultImg=folder + name + "_n.png", selectImg=folder + name + "_s.png",
                   useImg=folder + name + "_u.png", dragPoint=stage.point(*drag),
                   responsePoint=stage.point(*response), actionPoint=stage.point(*action),
                   soundClick="sound/ui/pop.mp3")
        out.append(row)
    return out


def config():
    return stage.config_text(config_rows(ROWS, TOOL_DIR))


# ---- particles ----------------------------------------------------------------------------

def _glow(size, colour):
    s = Svg(size, size)
    r = size / 2
    s.add(circle(r, r, r, s.radial([(0, "#ffffff"), (0.3, colour), (1, colour, 0)]), "none", 0))
    return s.document()


def _drop_texture(size, colour):
    """A water drop with a darker rim, so that it shows on the light tiles and on the hair."""
    s = Svg(size, size)
    r = size / 2
    s.add(circle(r, r, r - 1.5, s.radial([(0, "#ffffff"), (0.45, colour), (1, colour)], cx=0.35, cy=0.35),
                 p.OUTLINE, 1.5, opacity=0.95))
    return s.document()


def _wind_texture(size=48):
    """Two curling gusts of air, tinted by the emitter."""
    s = Svg(size, size)
    for y, length in ((size * 0.35, size * 0.8), (size * 0.68, size * 0.6)):
        d = f"M {size * 0.08} {y} L {length} {y} C {length + 8} {y} {length + 8} {y - 10} {length} {y - 10}"
        s.add(path(d, "none", p.OUTLINE, 6.5), path(d, "none", "#ffffff", 3.5))
    return s.document()


def star_texture(size=32):
    """A four-point star with a dark rim: tinted, it reads on light and dark backgrounds alike."""
    s = Svg(size, size)
    r = size / 2
    s.add(path(star_path(r, r, r - 2, r * 0.32, 4), "#ffffff", p.OUTLINE, 2),
          circle(r, r, r * 0.22, "#ffffff", "none", 0))
    return s.document()


def _heart_texture(size=32):
    from .svg import heart_path
    s = Svg(size, size)
    s.add(path(heart_path(size / 2, size / 2 + 1, size * 0.85), "#ffffff", p.OUTLINE, 2))
    return s.document()


PARTICLES = {
    "particle/shower1.plist": (dict(maxParticles=140, particleLifespan=0.55, particleLifespanVariance=0.15,
                                    startParticleSize=16, startParticleSizeVariance=6, finishParticleSize=9,
                                    angle=225, angleVariance=9, speed=300, speedVariance=40, gravityy=-260,
                                    sourcePositionVariancex=8, sourcePositionVariancey=8,
                                    start=(0.55, 0.8, 1.0, 1.0), finish=(0.7, 0.88, 1.0, 0.4)),
                               _drop_texture, (20, "#5fb0f0")),
    "particle/dryer_wind.plist": (dict(maxParticles=40, particleLifespan=0.7, startParticleSize=34, finishParticleSize=56,
                                       angle=180, angleVariance=14, speed=220, speedVariance=40,
                                       start=(0.8, 0.65, 1.0, 1.0), finish=(1.0, 0.7, 0.9, 0.0),
                                       startVariance=(0.1, 0.2, 0, 0)),
                                  _wind_texture, ()),
    "particle/pimple_pop.plist": (dict(maxParticles=24, duration=0.25, particleLifespan=0.5, startParticleSize=22,
                                       finishParticleSize=6, angleVariance=180, speed=120, speedVariance=30,
                                       start=(1.0, 0.45, 0.65, 1.0), finish=(1.0, 0.75, 0.3, 0.0),
                                       startVariance=(0, 0.15, 0.15, 0)),
                                  star_texture, ()),
    "particle/sparkle.plist": (dict(maxParticles=30, particleLifespan=0.8, particleLifespanVariance=0.3,
                                    startParticleSize=32, startParticleSizeVariance=8, finishParticleSize=8,
                                    angle=90, angleVariance=180, speed=40, speedVariance=20,
                                    sourcePositionVariancex=16, sourcePositionVariancey=16,
                                    start=(1.0, 0.78, 0.2, 1.0), finish=(1.0, 0.5, 0.8, 0.0),
                                    startVariance=(0, 0.1, 0.2, 0)),
                               star_texture, ()),
    "particle/mist.plist": (dict(maxParticles=80, particleLifespan=0.6, startParticleSize=14, finishParticleSize=30,
                                 angle=200, angleVariance=18, speed=200, speedVariance=40,
                                 start=(0.45, 0.72, 1.0, 0.95), finish=(0.6, 0.8, 1.0, 0.1)),
                            _glow, (24, "#3f98e8")),
    "particle/perfume.plist": (dict(maxParticles=36, particleLifespan=1.0, particleLifespanVariance=0.3,
                                    startParticleSize=28, startParticleSizeVariance=8, finishParticleSize=12,
                                    angle=150, angleVariance=30, speed=110, speedVariance=30, gravityy=30,
                                    start=(1.0, 0.4, 0.7, 1.0), finish=(0.7, 0.45, 1.0, 0.0),
                                    startVariance=(0, 0.15, 0.2, 0)),
                               _heart_texture, ()),
}

