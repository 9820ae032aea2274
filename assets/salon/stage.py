"""Pieces shared by the spa, make-up and dress-up stages: where the half-body canvas stands in
their armatures, cropped windows of the half-body canvas, the hair seen as one layer, tool
pictures, icons and the tool configuration file.

The spa and make-up armatures put the centre of the half-body canvas at (0, HALF_CENTRE_Y) of
the armature, unscaled, so a picture drawn on the half-body canvas shows at one pixel per point
and every layer lines up when its bone stands at the centre of its window.
"""

import copy

from . import geometry as g
from . import girls
from . import palette as p
from . import render
from . import tools
from .svg import Svg, circle, ellipse, heart_path, path, rect, star_path

HALF_CENTRE_Y = 120
PLACEHOLDER = "placeholder.png"  # the set-up skin of bones whose picture the scene puts on


def to_armature(x, y):
    """A half-body canvas point (y down) in the spa and make-up armature's space (y up)."""
    return x - g.HALF_CENTRE[0], HALF_CENTRE_Y + g.HALF_CENTRE[1] - y


def window_centre(window):
    x, y, w, h = window
    return to_armature(x + w / 2, y + h / 2)


def window_svg(window, draw, *args):
    """The part `window` (x, y, w, h) of the half-body canvas, drawn by draw(s, *args)."""
    x, y, w, h = window
    s = Svg(w, h)
    s.open_group(transform=f"translate({-x} {-y})")
    draw(s, *args)
    s.close_group()
    return s.document()


def half_svg(draw, *args):
    return window_svg((0, 0, g.HALF_W, g.HALF_H), draw, *args)


def whole_window(window, draw, *args):
    """The picture of window_svg, for pictures the girl wears: one whose drawing reaches the
    window's edge was cut there, and stops the build."""
    return render.whole(render.svg_to_image(window_svg(window, draw, *args)), f"{draw.__name__}{args}")


def whole_half(draw, *args):
    return whole_window((0, 0, g.HALF_W, g.HALF_H), draw, *args)


def placeholder():
    return Svg(2, 2).document()


# ---- the head and the hair as seen from the front ------------------------------------------

SHOULDERS = ("M 286 660 C 220 668 132 684 96 730 C 76 756 66 780 62 806 L 578 806 "
             "C 574 780 564 756 544 730 C 508 684 420 668 354 660 Z")


def head_silhouette(colour, grow=6):
    """Face, ears, neck and shoulders: where back hair is hidden behind the girl."""
    nx, ny, nw, nh = g.NECK
    shapes = [path(g.FACE_PATH, colour, colour, grow), path(SHOULDERS, colour, colour, grow),
              rect(nx, ny - 20, nw, nh + 40, 0, colour, colour, grow)]
    for side in (-1, 1):
        shapes.append(ellipse(g.FACE_X + side * g.EAR_DX, g.EAR_Y, 32, 44, colour, colour, grow))
    return shapes


def hair_layer(s, m, scale=1.0):
    """Back hair cut around the girl, then the front hair: the whole hair style as one layer
    that lies over the face picture. `scale` puffs the hair up about the crown."""
    back, front = girls.HAIR_STYLES[m["hair_style"]]
    puff = f"translate(320 330) scale({scale}) translate(-320 -330)"
    s.open_group(mask=s.mask(head_silhouette("#000")))
    s.open_group(transform=puff)
    back(s, m)
    s.close_group()
    s.close_group()
    s.open_group(transform=puff)
    front(s, m)
    s.close_group()


def hair_model(base, style, colours=None, accent=None):
    """A palette entry for drawing a hair style: base model colours with another style and
    optionally other hair colours (hair, light, shade, line)."""
    m = copy.deepcopy(p.MODELS[base])
    m["hair_style"] = style
    if colours:
        m["hair"], m["hair_light"], m["hair_shade"], m["hair_line"] = colours
    if accent:
        m["accent"] = accent
    m["skin_shade"] = "#c48a6c"
    return m


# ---- tools ---------------------------------------------------------------------------------

TOOL_BOX = 200  # use pictures are drawn in a 200 x 200 box, y down
PLATE = 150     # shelf pictures


def tool_use_svg(draw):
    s = Svg(TOOL_BOX, TOOL_BOX)
    draw(s)
    return s.document()


def _plate(s, colour, glow=False):
    r = PLATE / 2
    s.add(circle(r, r + 4, r - 8, p.OUTLINE, "none", 0, opacity=0.25))
    if glow:
        s.add(circle(r, r, r - 2, s.radial([(0.6, "#fff6a8", 0.9), (1, "#fff6a8", 0)]), "none", 0))
    s.add(circle(r, r, r - 10, s.radial([(0, "#ffffff"), (0.6, colour), (1, colour)], cy=0.35), "#ffffff", 5))
    s.add(ellipse(r, r * 0.55, r * 0.5, r * 0.18, "#ffffff", "none", 0, opacity=0.4))


def tool_normal_svg(draw, colour):
    """The tool lying on its round plate on the shelf."""
    s = Svg(PLATE, PLATE)
    _plate(s, colour)
    k = 0.64
    off = (PLATE - TOOL_BOX * k) / 2
    s.open_group(transform=f"translate({off} {off}) scale({k})")
    draw(s)
    s.close_group()
    return s.document()


def tool_select_svg(colour):
    """The empty plate, glowing, while its tool is in the hand."""
    s = Svg(PLATE, PLATE)
    _plate(s, colour, glow=True)
    for x, y, r in ((40, 42, 12), (112, 50, 9), (102, 110, 11), (46, 104, 7)):
        s.add(path(star_path(x, y, r, r * 0.35, 4), "#ffffff", "none", 0, opacity=0.9))
    return s.document()


def tool_pictures(tool_dir, rows):
    """The shelf, selected and in-hand pictures of every tool the configuration rows name,
    each with its draw function and colour from `tools.TOOLS`."""
    table = {}
    for name in {row["tool"] for row in rows}:
        draw, colour, _ = tools.TOOLS[name]
        table[tool_dir + name + "_n.png"] = (tool_normal_svg, (draw, colour))
        table[tool_dir + name + "_s.png"] = (tool_select_svg, (colour,))
        table[tool_dir + name + "_u.png"] = (tool_use_svg, (draw,))
    return table


def point(x, y):
    """A point of a use picture (box coordinates, y down) in the file's normalised brace form."""
    return "{%g,%g}" % (round(x / TOOL_BOX, 3), round(1 - y / TOOL_BOX, 3))


COLUMNS = ["defaultImg", "selectImg", "useImg", "page", "defaultEffect", "beforeEffect", "usingEffect",
           "afterEffect", "clickEffect", "logic", "particle", "boneName", "soundLoop", "soundClick",
           "dragPoint", "responsePoint", "actionPoint", "targetPath", "brushPath"]
# The effects of every tool (a row may name its own): it rests in its bubble, dims while the
# finger presses it, leaves the bubble for the finger only once the use starts, glides back into
# the bubble when the use ends, and after a tap simply lights up in the bubble again.
EFFECTS = {"defaultEffect": "Default_1", "beforeEffect": "Before_3", "usingEffect": "Using_1",
           "afterEffect": "After_6", "clickEffect": "Click_3"}


def config_text(rows):
    """The tool configuration file: a header and one row per tool, CR LF line ends, every
    value that holds a comma or brace quoted."""
    lines = [",".join(COLUMNS)]
    for row in rows:
        cells = []
        for column in COLUMNS:
            value = str(row.get(column, EFFECTS.get(column, "")))
            assert '"' not in value, value
            cells.append(f'"{value}"' if ("," in value or "{" in value) else value)
        lines.append(",".join(cells))
    return "\r\n".join(lines) + "\r\n"


# ---- icons ---------------------------------------------------------------------------------

ICON = 110


def none_icon():
    """Item 1 of the optional categories: wear nothing."""
    s = Svg(ICON, ICON)
    c = ICON / 2
    s.add(circle(c, c, 34, "none", "#ffffff", 14), circle(c, c, 34, "none", p.PINK, 8),
          path(f"M {c - 24} {c + 24} L {c + 24} {c - 24}", "none", "#ffffff", 14),
          path(f"M {c - 24} {c + 24} L {c + 24} {c - 24}", "none", p.PINK, 8))
    return s.document()


def icon_from(window, draw, *args, margin=6):
    """An icon showing the part `window` of a drawing, fitted into the icon square."""
    x, y, w, h = window
    k = (ICON - 2 * margin) / max(w, h)
    s = Svg(ICON, ICON)
    s.open_group(transform=f"translate({(ICON - w * k) / 2} {(ICON - h * k) / 2}) scale({k}) translate({-x} {-y})")
    draw(s, *args)
    s.close_group()
    return s.document()


def swatch_icon(colour, kind="pan"):
    """A colour choice, drawn as what it paints: an eye-shadow pan, a blush compact, lips,
    glossy lips, a brow, a lined eye or a lashed eye."""
    s = Svg(ICON, ICON)
    c = ICON / 2
    light = s.radial([(0, "#ffffff"), (0.35, colour), (1, colour)], cx=0.35, cy=0.3)
    lips = (f"M {c - 34} {c} Q {c - 18} {c - 24} {c} {c - 10} Q {c + 18} {c - 24} {c + 34} {c} "
            f"Q {c} {c + 34} {c - 34} {c} Z")
    if kind == "pan":
        s.add(circle(c, c, 42, "#e9e2ea", p.OUTLINE, 4), circle(c, c, 33, light, "#ffffff", 3))
    elif kind == "blush":
        s.add(rect(c - 42, c - 42, 84, 84, 22, "#e9e2ea", p.OUTLINE, 4), circle(c, c, 30, "#fff4f6", "#ffffff", 3),
              circle(c, c, 26, s.radial([(0, colour), (0.6, colour, 0.8), (1, colour, 0.15)]), "none", 0),
              path(heart_path(c, c + 4, 20), "#ffffff", "none", 0, opacity=0.55))
    elif kind in ("lips", "gloss"):
        s.add(path(lips, light, p.OUTLINE, 4),
              path(f"M {c - 30} {c} Q {c} {c + 8} {c + 30} {c}", "none", p.OUTLINE, 3, opacity=0.5))
        if kind == "gloss":
            s.add(path(f"M {c - 12} {c + 12} Q {c} {c + 18} {c + 14} {c + 11}", "none", "#ffffff", 5),
                  path(star_path(c - 22, c - 20, 8, 3, 4), "#ffffff", p.OUTLINE, 1.5))
    else:
        _eye_icon(s, c, colour, kind)
    s.add(path(star_path(c + 28, c - 28, 9, 3, 4), "#ffffff", "none", 0, opacity=0.9))
    return s.document()


def _eye_icon(s, c, colour, kind):
    """A brow over an eye, an eye with a winged liner or an eye with long lashes, in colour."""
    eye = f"M {c - 34} {c + 10} Q {c} {c - 22} {c + 34} {c + 10} Q {c} {c + 34} {c - 34} {c + 10} Z"
    if kind == "brow":
        s.add(path(f"M {c - 36} {c - 2} Q {c - 4} {c - 40} {c + 38} {c - 14} Q {c} {c - 22} {c - 36} {c - 2} Z",
                   colour, p.OUTLINE, 3.5),
              path(f"M {c - 28} {c + 22} Q {c} {c + 6} {c + 28} {c + 22}", "none", p.OUTLINE, 3, opacity=0.45))
        return
    s.add(path(eye, "#ffffff", p.OUTLINE, 3), circle(c, c + 10, 11, "#6a4a8a", "none", 0),
          circle(c + 4, c + 6, 4, "#ffffff", "none", 0))
    lid = f"M {c - 34} {c + 10} Q {c} {c - 22} {c + 34} {c + 10}"
    if kind == "liner":
        s.add(path(lid, "none", p.OUTLINE, 13), path(lid, "none", colour, 8),
              path(f"M {c + 30} {c + 6} L {c + 46} {c - 8}", "none", p.OUTLINE, 10),
              path(f"M {c + 30} {c + 6} L {c + 46} {c - 8}", "none", colour, 5))
    else:
        for k in range(6):
            t = (k + 0.5) / 6
            bx = c - 30 + 60 * t
            by = c + 10 - 30 * 4 * t * (1 - t) * 0.6
            tip_x, tip_y = bx + (bx - c) * 0.5, by - 22
            s.add(path(f"M {bx:.1f} {by:.1f} Q {bx + 2:.1f} {by - 14:.1f} {tip_x:.1f} {tip_y:.1f}", "none", colour, 5))
        s.add(path(lid, "none", colour, 4))
