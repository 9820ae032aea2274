"""The dress-up stage: the full-body armature "dress", the clothes of the eight categories
(drawn on the shared full-body landmarks, so they fit every girl), their icons, the category
buttons and the boutique background.

Garments are drawn on the whole full-body canvas; each picture is then cut to the part around
its bone's centre that holds what is drawn (ITEM_CENTRES), and the bone's display stands at that
centre, so the garment shows where it was drawn, and an effect started at the picture's centre
starts on the garment. Clothes on the body are cut around the arms and hands, which are part of
the body picture, so the arms stay in front; sleeves are a second part drawn over the arms.
Gloves and bracelets are a pair of parts, one for each hand.
"""

import random

from . import armature as a
from . import geometry as g
from . import girls
from . import palette as p
from . import particle, render, spa, stage
from .svg import Svg, circle, ellipse, heart_path, path, rect, star_path

FOLDER = "studio/animation/dress/"
EXPORT = FOLDER + "dress.ExportJson"
ATLASES = ["dress0.json"]
ROOT = "content/dress/"
UI = "studio/ui/studio_ui/dress/"
CATEGORIES = ["hat", "top", "bottom", "suit", "shoes", "gloves", "bracelet", "handbag"]
O = p.OUTLINE
LINE = girls.BODY_LINE
CX = g.BODY_X
SH, WA, HI, CR = g.SHOULDER_Y, g.WAIST_Y, g.HIP_Y, g.CROTCH_Y

ROOT_X, BODY_SCALE = -100, 1.15   # the girl stands left of the item panel, a little enlarged
MAKEUP_SCALE = 0.185              # the scale the scene gives the make-up pictures
HEAD = (0, g.FULL_H / 2 - g.FULL_HEAD_AT[1])  # half-body canvas centre in the body bone's space


def _fill(s, colour, light="#ffffff"):
    return s.linear([(0, light), (0.35, colour), (1, colour)], x1=0, y1=0, x2=1, y2=1)


def _behind_arms(s):
    """Mask that keeps clothes on the body from covering the arms and hands."""
    hidden = []
    for side in (-1, 1):
        hidden.append(path(g.limb_path(g.mirrored(g.ARM, side)), "#000", "#000", 1.5))
        hidden.append(ellipse(CX + side * (g.HAND[0] + 1), g.HAND[1] + 11, 11, 13, "#000", "#000", 1))
    return s.mask(hidden)


def _on_body(s, draw):
    s.open_group(mask=_behind_arms(s))
    draw()
    s.close_group()


def _sleeves(s, colour, reach, puff=False):
    """Sleeves over the arms down to point `reach` of the arm's centre line."""
    for side in (-1, 1):
        if puff:
            x, y = CX + side * (g.SHOULDER_DX + 3), SH + 10
            s.add(path(f"M {x - 16} {y + 4} C {x - 20} {y - 18} {x + 20} {y - 18} {x + 16} {y + 4} "
                       f"C {x + 12} {y + 16} {x - 12} {y + 16} {x - 16} {y + 4} Z", _fill(s, colour), O, LINE))
            continue
        centre = [(dx, y, r + 2.4) for dx, y, r in g.ARM[:reach]]
        s.add(path(g.limb_path(g.mirrored(centre, side)), _fill(s, colour), O, LINE))


TOP = girls._symmetric((12, SH - 4), [
    ((22, SH - 6), (35, SH - 4), (g.SHOULDER_DX + 1, SH + 8)),
    ((40, SH + 22), (33, WA - 20), (g.WAIST_DX + 1, WA)),
    ((31, WA + 14), (g.HIP_DX + 3, HI - 24), (g.HIP_DX + 3, HI - 6)),
])
NECKLINE = f"M {CX - 11} {SH - 5} Q {CX} {SH + 6} {CX + 11} {SH - 5}"


def _print(s, kind, colour, area):
    x0, y0, x1, y1 = area
    rng = random.Random(len(kind) * 7 + y0)
    if kind == "stripes":
        for y in range(int(y0), int(y1), 9):
            s.add(rect(x0, y, x1 - x0, 4, 0, colour, "none", 0, opacity=0.8))
    elif kind == "dots":
        for row, y in enumerate(range(int(y0) + 4, int(y1), 11)):
            for x in range(int(x0) + (row % 2) * 5, int(x1), 11):
                s.add(circle(x, y, 2.2, colour, "none", 0))
    elif kind in ("stars", "hearts"):
        for _ in range(int((x1 - x0) * (y1 - y0) / 260)):
            x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
            shape = star_path(x, y, 4.5, 2) if kind == "stars" else heart_path(x, y, 9)
            s.add(path(shape, colour, "none", 0))


def top(style, colour, pattern=None, pattern_colour="#ffffff", collar=None):
    def body(s):
        def draw():
            s.add(path(TOP, _fill(s, colour), O, LINE))
            if pattern:
                s.open_group(clip_path=s.clip(path(TOP, "#000", "none", 0)))
                _print(s, pattern, pattern_colour, (CX - 45, SH - 6, CX + 45, HI))
                s.close_group()
            if collar:
                s.add(path(f"M {CX - 20} {SH - 6} L {CX} {SH + 22} L {CX + 20} {SH - 6} Q {CX} {SH + 2} {CX - 20} {SH - 6} Z",
                           collar, O, LINE))
            else:
                s.add(path(NECKLINE, "none", O, LINE * 1.4))
            if style == "hoodie":
                s.add(rect(CX - 18, WA + 4, 36, 20, 6, _fill(s, colour), O, LINE))
        _on_body(s, draw)

    def sleeves(s):
        _sleeves(s, colour, {"short": 2, "long": 5, "puff": 0}[style if style != "hoodie" else "long"],
                 puff=style == "puff")
    return body, (None if style == "tank" else sleeves)


def _legs(colour, length, top=HI - 8):
    """Trouser legs down to point `length` of the leg centre line, joined at the hips (or
    from `top`, for a one-piece)."""
    def draw(s):
        for side in (-1, 1):
            centre = [(dx, y, r + 2.6) for dx, y, r in g.LEG[:length]]
            s.add(path(g.limb_path(g.mirrored(centre, side)), _fill(s, colour), O, LINE))
        s.add(path(f"M {CX - g.HIP_DX - 2} {top} L {CX + g.HIP_DX + 2} {top} L {CX + g.HIP_DX + 1} {CR + 4} "
                   f"L {CX - g.HIP_DX - 1} {CR + 4} Z", _fill(s, colour), O, LINE))
    return draw


def _skirt(colour, hem, flare, waves=6, pattern=None, pattern_colour="#ffffff", layers=1):
    def draw(s):
        for layer in range(layers, 0, -1):
            h, f = hem - (layer - 1) * 8, flare + (layer - 1) * 6
            d = [f"M {CX - g.WAIST_DX - 2} {WA - 4} C {CX - 40} {WA + 20} {CX - f + 10} {h - 30} {CX - f} {h}"]
            step = 2 * f / waves
            for i in range(waves):
                x0 = CX - f + i * step
                d.append(f"Q {x0 + step / 2:.1f} {h + 10} {x0 + step:.1f} {h}")
            d.append(f"C {CX + f - 10} {h - 30} {CX + 40} {WA + 20} {CX + g.WAIST_DX + 2} {WA - 4} Z")
            shape = " ".join(d)
            s.add(path(shape, _fill(s, colour), O, LINE))
            if pattern and layer == 1:
                s.open_group(clip_path=s.clip(path(shape, "#000", "none", 0)))
                _print(s, pattern, pattern_colour, (CX - f, WA, CX + f, h + 10))
                s.close_group()
        s.add(rect(CX - g.WAIST_DX - 2, WA - 8, 2 * g.WAIST_DX + 4, 9, 4, colour, O, LINE))
    return draw


def _bodice(colour, straps=False):
    def draw(s):
        if straps:
            for side in (-1, 1):
                s.add(path(f"M {CX + side * 14} {SH + 14} L {CX + side * 18} {SH - 3}", "none", colour, 4))
            s.add(path(girls._symmetric((14, SH + 12), [((24, SH + 10), (33, SH + 10), (g.SHOULDER_DX, SH + 16)),
                                                        ((38, SH + 30), (33, WA - 20), (g.WAIST_DX + 1, WA + 2))]),
                       _fill(s, colour), O, LINE))
        else:
            s.add(path(girls.BODICE, _fill(s, colour), O, LINE), path(NECKLINE, "none", O, LINE * 1.4))
    return draw


def _bottom(kind, colour, pattern=None, pattern_colour="#ffffff"):
    draws = {
        "shorts": _legs(colour, 2), "jeans": _legs(colour, 5), "leggings": _legs(colour, 5),
        "skirt": _skirt(colour, 372, 52, pattern=pattern, pattern_colour=pattern_colour),
        "flared": _skirt(colour, 390, 64, 8, pattern, pattern_colour),
        "tutu": _skirt(colour, 360, 62, 10, layers=3),
        "mini": _skirt(colour, 350, 46, 5, pattern, pattern_colour),
    }

    def draw(s):
        def inner():
            draws[kind](s)
            if pattern and kind in ("leggings",):
                s.open_group(clip_path=s.clip(path(g.limb_path(g.mirrored(g.LEG, 1)), "#000", "none", 0)
                                              + path(g.limb_path(g.mirrored(g.LEG, -1)), "#000", "none", 0)))
                _print(s, pattern, pattern_colour, (CX - 40, HI, CX + 40, 510))
                s.close_group()
        _on_body(s, inner)
    return draw


def suit(kind, colour, sleeves=None, pattern=None, pattern_colour="#ffffff"):
    """A one-piece outfit in one picture (sleeves included), so taking it off is one bone."""
    skirts = {"gown": _skirt(colour, 500, 86, 9, pattern, pattern_colour),
              "party": _skirt(colour, 398, 70, 6, pattern, pattern_colour),
              "sundress": _skirt(colour, 392, 62, 6, pattern, pattern_colour),
              "ballerina": _skirt(colour, 350, 70, 12, layers=3),
              "jumpsuit": _legs(colour, 5, WA - 6)}

    def draw(s):
        def on_body():
            skirts[kind](s)
            _bodice(colour, straps=kind in ("sundress", "ballerina"))(s)
            s.add(path(f"M {CX - g.WAIST_DX - 1} {WA} Q {CX} {WA + 5} {CX + g.WAIST_DX + 1} {WA}", "none",
                       "#ffffff", 3, opacity=0.8))
        _on_body(s, on_body)
        if sleeves:
            _sleeves(s, colour, {"short": 2, "long": 5}.get(sleeves, 0), puff=sleeves == "puff")
    return draw, None


def shoes(colour, kind="shoe", trim="#ffffff"):
    def draw(s):
        for side in (-1, 1):
            fx, fy = CX + side * g.FOOT[0], g.FOOT[1]
            x = lambda dx: fx + side * dx  # noqa: E731
            top = {"boot": fy - 50, "rain": fy - 44}.get(kind)
            if top:
                leg = CX + side * g.LEG[-1][0]
                s.add(rect(leg - 11, top, 22, fy - top + 2, 6, _fill(s, colour), O, LINE))
            s.add(path(f"M {x(-14)} {fy - 4} C {x(-16)} {g.SOLE_Y + 4} {x(21)} {g.SOLE_Y + 5} {x(19)} {fy + 2} "
                       f"C {x(18)} {fy - 7} {x(9)} {fy - 11} {x(3)} {fy - 7} C {x(-1)} {fy - 4} {x(-9)} {fy - 8} "
                       f"{x(-14)} {fy - 4} Z", _fill(s, colour), O, LINE),
                  path(f"M {x(-14)} {g.SOLE_Y - 1} L {x(19)} {g.SOLE_Y}", "none", trim, 2.4))
            if kind == "sneaker":
                s.add(path(f"M {x(-2)} {fy - 6} L {x(8)} {fy - 2} M {x(0)} {fy - 1} L {x(10)} {fy + 2}", "none", trim, 1.6))
            elif kind == "bunny":
                for dx in (-4, 6):
                    s.add(ellipse(x(dx), fy - 16, 3.5, 9, "#ffffff", O, 1.6))
                s.add(circle(x(10), fy - 2, 1.4, O, "none", 0))
            elif kind in ("flat", "party"):
                s.add(circle(x(6), fy - 7, 3, trim, O, 1.2))
    return draw


def _pair(draw_side):
    """A pair worn on both hands as two parts, the right-hand side's first (the one the icons
    show), so each part's picture is centred on its own hand."""
    return (lambda s: draw_side(s, 1)), (lambda s: draw_side(s, -1))


def gloves(colour, long_=False, pattern=None):
    glove = dict(skin=colour, skin_line=O, skin_shade=colour)

    def draw(s, side):
        if long_:
            centre = [(dx, y, r + 1.6) for dx, y, r in g.ARM[2:]]
            s.add(path(g.limb_path(g.mirrored(centre, side)), _fill(s, colour), O, LINE))
        girls._hand(s, glove, side)
        wx = CX + side * g.HAND[0]
        s.add(ellipse(wx - side * 1, g.HAND[1] - 1, 8.5, 3.6, "#ffffff" if not pattern else pattern, O, 1.4))
    return _pair(draw)


def bracelet(kind, colour):
    def draw(s, side):
        dx, y, r = g.ARM[-1]
        x = CX + side * dx
        if kind == "beads":
            for k, c in enumerate((p.PINK, p.SUN, p.MINT, p.SKY, p.LILAC)):
                s.add(circle(x - 7 + k * 3.5, y + (1 if k % 2 else -1), 2.6, c, O, 0.9))
        else:
            s.add(ellipse(x, y, r + 2.6, 3.4, "none", O, 4.2), ellipse(x, y, r + 2.6, 3.4, "none", colour, 2.4))
            if kind == "charm":
                s.add(path(heart_path(x, y + 6, 8), p.PINK_DEEP, O, 0.8))
    return _pair(draw)


def handbag(kind, colour):
    def draw(s):
        hx, hy = CX + g.HAND[0] + 2, g.HAND[1] + 16
        s.add(path(f"M {hx - 8} {hy + 20} Q {hx} {hy - 10} {hx + 8} {hy + 20}", "none", O, 3.4),
              path(f"M {hx - 8} {hy + 20} Q {hx} {hy - 10} {hx + 8} {hy + 20}", "none", p.GOLD, 1.8))
        if kind == "heart":
            s.add(path(heart_path(hx, hy + 34, 46), _fill(s, colour), O, LINE))
        elif kind == "round":
            s.add(circle(hx, hy + 32, 15, _fill(s, colour), O, LINE), circle(hx, hy + 32, 5, p.GOLD, O, 1))
        elif kind == "star":
            s.add(path(star_path(hx, hy + 34, 19, 9), _fill(s, colour), O, LINE))
        else:  # a little square bag with a bow
            s.add(rect(hx - 15, hy + 18, 30, 26, 6, _fill(s, colour), O, LINE),
                  path(f"M {hx} {hy + 26} L {hx - 7} {hy + 21} L {hx - 7} {hy + 31} Z M {hx} {hy + 26} L {hx + 7} {hy + 21} "
                       f"L {hx + 7} {hy + 31} Z", "#ffffff", O, 1))
    return draw


def hat(kind, colour, trim="#ffffff"):
    def draw(s):
        if kind == "sun":
            s.add(ellipse(CX, 56, 100, 16, _fill(s, colour), O, LINE), path(f"M {CX - 52} 56 C {CX - 50} 4 {CX + 50} 4 {CX + 52} 56 Z",
                                                                             _fill(s, colour), O, LINE),
                  path(f"M {CX - 51} 46 Q {CX} 52 {CX + 51} 46", "none", trim, 7), circle(CX + 40, 44, 8, p.PINK, O, 1.5))
        elif kind == "beret":
            s.add(ellipse(CX + 10, 30, 70, 24, _fill(s, colour), O, LINE, transform=f"rotate(-10 {CX + 10} 30)"),
                  circle(CX + 16, 8, 5, colour, O, 1.5))
        elif kind == "cone":
            s.add(path(f"M {CX - 36} 44 L {CX + 4} -30 L {CX + 40} 44 Q {CX} 54 {CX - 36} 44 Z", _fill(s, colour), O, LINE),
                  circle(CX + 4, -30, 9, trim, O, 1.5))
            _print(s, "stars", trim, (CX - 26, -10, CX + 30, 42))
        elif kind == "beanie":
            s.add(path(f"M {CX - 70} 62 C {CX - 74} -10 {CX + 74} -10 {CX + 70} 62 Z", _fill(s, colour), O, LINE),
                  rect(CX - 74, 48, 148, 18, 8, trim, O, LINE), circle(CX, -6, 14, trim, O, LINE))
        elif kind == "crown":
            s.add(path(f"M {CX - 40} 40 L {CX - 46} 4 L {CX - 20} 24 L {CX} -8 L {CX + 20} 24 L {CX + 46} 4 L {CX + 40} 40 Z",
                       _fill(s, p.GOLD, "#fff6c0"), O, LINE), circle(CX, 26, 6, colour, O, 1.5))
        elif kind == "cowgirl":
            s.add(path(f"M {CX - 96} 36 Q {CX - 70} 62 {CX} 62 Q {CX + 70} 62 {CX + 96} 36 Q {CX + 60} 48 {CX} 48 "
                       f"Q {CX - 60} 48 {CX - 96} 36 Z", _fill(s, colour), O, LINE),
                  path(f"M {CX - 50} 52 C {CX - 56} -4 {CX - 10} 10 {CX} 0 C {CX + 10} 10 {CX + 56} -4 {CX + 50} 52 Z",
                       _fill(s, colour), O, LINE),
                  path(f"M {CX - 50} 44 Q {CX} 54 {CX + 50} 44", "none", trim, 6))
    return draw


# category -> list of items; an item is (first piece, second piece or None) drawing functions, None for "nothing"
ITEMS = {
    "hat": [None, (hat("sun", p.SUN_LIGHT, p.PINK), None), (hat("beret", p.PINK_DEEP), None),
            (hat("cone", p.LILAC, p.SUN), None), (hat("beanie", p.SKY, "#ffffff"), None),
            (hat("crown", p.PINK), None), (hat("cowgirl", p.PINK, "#ffffff"), None)],
    "top": [top("short", p.MINT), top("puff", "#ffffff", "dots", p.PINK_LIGHT), top("long", p.LILAC, "stripes", "#ffffff"),
            top("tank", p.SUN), top("hoodie", p.PINK), top("short", "#ffffff", collar="#5a78d8"),
            top("short", p.SKY, "stars", "#ffffff")],
    "bottom": [(_bottom("shorts", "#7fa8e8"), None), (_bottom("skirt", p.PINK), None), (_bottom("jeans", "#5a78c8"), None),
               (_bottom("tutu", p.LILAC), None), (_bottom("leggings", p.PINK_DEEP, "dots", "#ffffff"), None),
               (_bottom("flared", "#ff6f8f", "hearts", "#ffffff"), None), (_bottom("mini", p.MINT, "stars", "#ffffff"), None)],
    "suit": [None, suit("gown", p.PINK, "puff", "stars", "#ffffff"), suit("party", p.LILAC, "puff", "dots", "#ffffff"),
             suit("sundress", p.SUN, None, "hearts", "#ffffff"), suit("jumpsuit", p.MINT, "short"),
             suit("ballerina", p.PINK_LIGHT), suit("gown", "#5a4aa8", "long", "stars", p.SUN)],
    "shoes": [(shoes("#ffffff", "sneaker", p.PINK), None), (shoes(p.PINK, "flat"), None), (shoes("#b8784a", "boot"), None),
              (shoes(p.SKY, "sandal"), None), (shoes(p.GOLD, "party", p.PINK), None), (shoes(p.SUN, "rain"), None),
              (shoes(p.PINK_LIGHT, "bunny"), None)],
    "gloves": [None, gloves("#ffffff"), gloves(p.PINK), gloves(p.LILAC, long_=True), gloves(p.MINT, pattern=p.SUN),
               gloves(p.SUN)],
    "bracelet": [None, bracelet("bangle", p.GOLD), bracelet("bangle", "#f3eef5"), bracelet("beads", p.PINK),
                 bracelet("charm", p.GOLD), bracelet("bangle", p.PINK)],
    "handbag": [None, (handbag("heart", p.PINK), None), (handbag("round", p.SKY), None), (handbag("star", p.SUN), None),
                (handbag("square", p.LILAC), None), (handbag("square", p.MINT), None)],
}
ICON_WINDOWS = {"hat": (20, -40, 220, 120), "top": (60, 160, 140, 160), "bottom": (50, 250, 160, 270),
                "suit": (30, 160, 200, 350), "shoes": (90, 470, 80, 70), "gloves": (170, 300, 50, 60),
                "bracelet": (174, 306, 40, 40), "handbag": (170, 320, 50, 70)}


# The centre of each item bone's pictures on the full-body canvas (y down, whole pixels): the
# middle of the region the bone's items cover; the suit's is the girl's middle, where its
# sparkle covers her from head to toe. A centre away from that middle only leaves more clear
# pixels in the pictures; the garments show where they are drawn either way.
AXIS = round(CX)
ITEM_CENTRES = {"hat_1": (AXIS, 37), "top_1": (AXIS, 247), "top_2": (AXIS, 262), "bottom_1": (AXIS, 386),
                "suit_1": (AXIS, g.FULL_H // 2), "shoes_1": (AXIS, 497),
                "gloves_1": (AXIS + 62, 334), "gloves_2": (AXIS - 62, 334),
                "bracelet_1": (AXIS + 60, 326), "bracelet_2": (AXIS - 60, 326),
                "handbag_1": (AXIS + g.HAND[0] + 2, 370)}
TRIM_MARGIN = 2  # clear pixels kept around a garment, so filtering at its edge reads no cut-off colour
DRAW_MARGIN = 80  # the full-body canvas grows by this on every side while an item is drawn (a hat's crown rises above it)


def trimmed(image, centre, margin=TRIM_MARGIN):
    """The smallest part of `image` centred on the pixel corner `centre` that holds its visible
    pixels and `margin` clear pixels around them (clear pixels are added where it reaches past
    the picture)."""
    cx, cy = centre
    x0, y0, x1, y1 = image.getchannel("A").getbbox() or (cx, cy, cx, cy)
    half_w = max(cx - x0, x1 - cx) + margin
    half_h = max(cy - y0, y1 - cy) + margin
    return image.crop((cx - half_w, cy - half_h, cx + half_w, cy + half_h))


def item_picture(bone, draw):
    """A garment drawn on the grown full-body canvas, cut about the centre of the bone it goes on.
    A garment that reaches the grown canvas's edge was cut there, and stops the build."""
    s = Svg(g.FULL_W + 2 * DRAW_MARGIN, g.FULL_H + 2 * DRAW_MARGIN)
    s.open_group(transform=f"translate({DRAW_MARGIN} {DRAW_MARGIN})")
    draw(s)
    s.close_group()
    image = render.whole(render.svg_to_image(s.document()), bone)
    cx, cy = ITEM_CENTRES[bone]
    return trimmed(image, (cx + DRAW_MARGIN, cy + DRAW_MARGIN))


def _display_offset(bone):
    """Where the bone's pictures are centred in its space (y up): their centre on the full-body
    canvas, seen from the canvas centre, which is the bone's origin."""
    cx, cy = ITEM_CENTRES[bone]
    return cx - g.FULL_W / 2, g.FULL_H / 2 - cy


def _icon_draw(s, parts):
    for part in parts:
        if part:
            part(s)


def pictures():
    table = {}
    for category, items in ITEMS.items():
        for n, item in enumerate(items, 1):
            icon = ROOT + f"{category}/icon/{n}.png"
            if item is None:
                table[icon] = (stage.none_icon, ())
                continue
            first, second = item
            if second:
                table[ROOT + f"{category}/{n}_1.png"] = (item_picture, (f"{category}_1", first))
                table[ROOT + f"{category}/{n}_2.png"] = (item_picture, (f"{category}_2", second))
            else:
                table[ROOT + f"{category}/{n}.png"] = (item_picture, (f"{category}_1", first))
            table[icon] = (stage.icon_from, (ICON_WINDOWS[category], _icon_draw, item))
    for category in CATEGORIES:
        sample = ITEMS[category][1]
        table[UI + f"btn_{category}.png"] = (category_button, (category, sample, False))
        table[UI + f"btn_{category}_pressed.png"] = (category_button, (category, sample, True))
    table.update({
        UI + "item_bg.png": (panel, (210, 700)),
        "studio/ui/studio_ui/makeup/item_bg.png": (panel, (190, 540)),
        "content/bg/bg_dress.jpg": (background, ()),
    })
    return table


def category_button(category, item, pressed, w=150, h=118):
    s = Svg(w, h)
    inset = 4 if pressed else 0
    s.add(rect(6, 8, w - 12, h - 12, 26, O, "none", 0, opacity=0.25),
          rect(4 + inset, 4 + inset, w - 8 - 2 * inset, h - 12 - 2 * inset, 26,
               s.linear([(0, "#ffffff"), (1, p.PINK_LIGHT if not pressed else "#ffc0da")]), p.PINK, 5))
    x, y, ww, hh = ICON_WINDOWS[category]
    k = min((w - 34) / ww, (h - 36) / hh)
    s.open_group(transform=f"translate({(w - ww * k) / 2} {(h - 8 - hh * k) / 2}) scale({k}) translate({-x} {-y})")
    _icon_draw(s, item)
    s.close_group()
    return s.document()


def panel(w, h):
    s = Svg(w, h)
    s.add(rect(8, 12, w - 16, h - 16, 36, O, "none", 0, opacity=0.25),
          rect(6, 6, w - 12, h - 16, 36, s.linear([(0, "#fff7fb"), (1, "#ffe0ee")]), p.PINK, 6),
          rect(18, 18, w - 36, h - 40, 26, "none", "#ffffff", 4, stroke_dasharray="10 10"))
    return s.document()


def background():
    from .screens import SCREEN_W, _sparkles, floor_rect, screen_svg, striped_wall
    s = screen_svg()
    rng = random.Random(9)
    striped_wall(s, [(0, "#ffe6c8"), (1, "#ffeede")], 80, 1040, 0.3)
    s.add(rect(380, 180, 320, 800, 30, s.linear([(0, "#f7c6a8"), (1, "#e8a887")]), O, 6),
          rect(400, 200, 280, 760, 20, "#fff4ea", "#e8a887", 4), path("M 400 270 L 680 270", "none", "#c8906a", 8))
    for i, colour in enumerate((p.PINK, p.LILAC, p.MINT, p.SUN, p.SKY)):
        x = 430 + i * 52
        s.add(path(f"M {x} 270 L {x} 286", "none", "#9a7a6a", 3),
              path(f"M {x - 22} 300 Q {x} 280 {x + 22} 300 L {x + 18} 400 L {x - 18} 400 Z", colour, O, 4))
    for k in range(3):
        s.add(rect(410, 600 + k * 110, 260, 10, 4, "#e8a887", "none", 0))
        for i in range(4):
            s.add(ellipse(450 + i * 60, 585 + k * 110, 20, 12, rng.choice([p.PINK, p.SUN, p.LILAC, p.SKY]), O, 3))
    s.add(ellipse(180, 1040, 170, 40, s.radial([(0, "#ffffff", 0.9), (1, "#ffffff", 0)]), "none", 0),
          floor_rect(1040, s.linear([(0, "#f3b8c8"), (1, "#e09ab0")])),
          rect(0, 1025, SCREEN_W, 24, 8, "#ffffff", "#e6b9c9", 3))
    _sparkles(s, rng, 16, (20, 100, 700, 1000))
    return s.document()


# ---- the armature -------------------------------------------------------------------------

def frames():
    return {ATLASES[0]: {stage.PLACEHOLDER: Svg(2, 2)}}


def _scaled_bone_position(target):
    """Set-up position of an item bone so a picture put on with the scene's scaled placement
    (offset by its own position times (1 - scale), bone scale ITEM_SCALE) is centred on target."""
    factor = 1 + ITEM_SCALE * (1 - MAKEUP_SCALE)
    return round(target[0] / factor, 3), round(target[1] / factor, 3)


ITEM_SCALE = g.HEAD_SCALE / MAKEUP_SCALE   # item pictures end up at the head's scale
MAKEUP_LIFT = (256 - 105) - (stage.HALF_CENTRE_Y)  # flattened make-up: its centre above the canvas centre


def export_document():
    bones = [a.bone("dress_root", ROOT_X, 0, [], scale=BODY_SCALE, display_index=-1)]
    bones[0]["displays"] = []
    z = 0

    def add(name, position=(0, 0), scale=1.0, display_index=0, offset=(0, 0)):
        nonlocal z
        record = a.bone(name, position[0], position[1], [stage.PLACEHOLDER], parent="dress_root", z=z,
                        scale=scale, display_index=display_index, offset=offset)
        bones.append(record)
        z += 1

    add("model1_1")
    for name in ("bottom_1", "shoes_1", "top_1", "top_2", "suit_1", "gloves_1", "gloves_2", "bracelet_1", "bracelet_2",
                 "handbag_1"):
        add(name, offset=_display_offset(name))
    add("model1_2")
    head = (HEAD[0], HEAD[1])
    add("eye", _scaled_bone_position(head), ITEM_SCALE)
    add("makeup", _scaled_bone_position((head[0], head[1] + MAKEUP_LIFT * g.HEAD_SCALE)), ITEM_SCALE)
    add("hair_1", _scaled_bone_position(head), ITEM_SCALE)
    add("earings_1", _scaled_bone_position(head), ITEM_SCALE)
    add("necklace_1", _scaled_bone_position(head), ITEM_SCALE)
    add("headwear_1", _scaled_bone_position(head), ITEM_SCALE)
    add("hat_1", offset=_display_offset("hat_1"))
    breathe = {"dress_root": [a.key(0), a.key(60, scaleY=1.008, y=1.5), a.key(120)]}
    return a.export("dress", ATLASES, bones, [a.animation("idle", 120, breathe)])


# ---- sparkles when an item is put on ------------------------------------------------------

def particles():
    rainbow = dict(start=(1.0, 0.55, 0.75, 1.0), startVariance=(0.0, 0.3, 0.3, 0.0), finish=(1.0, 0.85, 0.3, 0.0),
                   angle=90, angleVariance=180, gravityy=40)
    whole = particle.emitter(maxParticles=160, duration=0.7, particleLifespan=1.1, particleLifespanVariance=0.4,
                             startParticleSize=30, startParticleSizeVariance=12, finishParticleSize=6, speed=50,
                             speedVariance=30, sourcePositionVariancex=110, sourcePositionVariancey=240,
                             rotationEnd=180, rotationEndVariance=90, **rainbow)
    part = particle.emitter(maxParticles=60, duration=0.45, particleLifespan=0.8, particleLifespanVariance=0.3,
                            startParticleSize=26, startParticleSizeVariance=10, finishParticleSize=4, speed=45,
                            speedVariance=20, sourcePositionVariancex=45, sourcePositionVariancey=45,
                            rotationEnd=180, rotationEndVariance=90, **rainbow)
    return {"particle/magic_dress_fullbody.plist": (whole, spa.star_texture, ()),
            "particle/magic_dress_partarea.plist": (part, spa.star_texture, ())}
