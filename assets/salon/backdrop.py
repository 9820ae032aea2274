"""The animated backdrop "20974_bg": decorations that float over the home and photo backgrounds.

Animation "bg1" belongs to the home screen, "bg5" and "bg6" to the two photo backdrops; each
shows its own bones and hides the others. Home decorations live in the first atlas, photo
decorations in the second.
"""

import math

from . import armature as a
from . import palette as p
from .render import svg_to_image
from .svg import Svg, circle, ellipse, heart_path, path, star_path

FOLDER = "studio/animation/bg/"
EXPORT = FOLDER + "20974_bg.ExportJson"
ATLASES = ["20974_bg0.json", "20974_bg1.json"]
ANIMATIONS = ["bg1", "bg5", "bg6"]
DURATION = 240  # frames at 60 per second


def _bubble():
    s = Svg(90, 90)
    s.add(circle(45, 45, 40, s.radial([(0, "#ffffff", 0.1), (0.8, "#dff2ff", 0.35), (1, "#ffffff", 0.9)]), "#ffffff", 3),
          ellipse(32, 30, 12, 7, "#ffffff", "none", 0, opacity=0.9))
    return s


def _heart(colour):
    s = Svg(80, 80)
    s.add(path(heart_path(40, 42, 90), s.linear([(0, "#ffffff"), (0.35, colour), (1, colour)]), p.OUTLINE, 3))
    return s


def _sparkle(colour):
    s = Svg(60, 60)
    s.add(path(star_path(30, 30, 28, 8, 4), colour, "#ffffff", 2), circle(30, 30, 6, "#ffffff", "none", 0))
    return s


def _cloud():
    s = Svg(220, 110)
    s.add(path("M 30 90 C 0 90 0 50 34 50 C 34 14 90 6 106 36 C 122 6 180 10 180 50 C 214 48 218 90 190 90 Z",
               s.linear([(0, "#ffffff"), (1, "#eaf4ff")]), "#c9def5", 4))
    return s


def _butterfly():
    s = Svg(90, 70)
    for side in (-1, 1):
        s.add(ellipse(45 + side * 20, 24, 20, 18, p.LILAC, p.OUTLINE, 3),
              ellipse(45 + side * 16, 48, 14, 13, p.PINK, p.OUTLINE, 3))
    s.add(ellipse(45, 36, 5, 22, p.OUTLINE, "none", 0))
    return s


def _balloon(colour):
    s = Svg(80, 150)
    s.add(path("M 40 96 Q 30 120 44 148", "none", "#ffffff", 3),
          ellipse(40, 50, 34, 44, s.radial([(0, "#ffffff"), (0.3, colour), (1, colour)], cx=0.35, cy=0.3), p.OUTLINE, 3),
          path("M 34 94 L 46 94 L 40 102 Z", colour, p.OUTLINE, 2))
    return s


def _flower(colour):
    s = Svg(90, 90)
    for i in range(5):
        angle = math.radians(i * 72)
        s.add(ellipse(45 + 20 * math.cos(angle), 45 + 20 * math.sin(angle), 17, 17, colour, p.OUTLINE, 3))
    s.add(circle(45, 45, 14, p.SUN, p.OUTLINE, 3))
    return s


def _star():
    s = Svg(70, 70)
    s.add(path(star_path(35, 36, 32, 14), s.radial([(0, "#ffffff"), (1, p.SUN)]), "#e9a93a", 3))
    return s


def _moon_glow():
    s = Svg(260, 260)
    s.add(circle(130, 130, 128, s.radial([(0, "#fff6c8", 0.7), (1, "#fff6c8", 0)]), "none", 0))
    return s


def frames():
    """Atlas file name -> {frame name: SVG document}."""
    return {
        ATLASES[0]: {"bubble.png": _bubble(), "heart_pink.png": _heart(p.PINK), "heart_lilac.png": _heart(p.LILAC),
                     "sparkle_gold.png": _sparkle(p.GOLD), "cloud.png": _cloud(), "butterfly.png": _butterfly()},
        ATLASES[1]: {"balloon_pink.png": _balloon(p.PINK), "balloon_mint.png": _balloon(p.MINT),
                     "balloon_sun.png": _balloon(p.SUN), "flower_pink.png": _flower(p.PINK),
                     "flower_lilac.png": _flower(p.LILAC), "star.png": _star(), "moon_glow.png": _moon_glow(),
                     "sparkle_white.png": _sparkle("#ffffff")},
    }


def atlas_images():
    return {atlas: {name: svg_to_image(doc.document()) for name, doc in sorted(docs.items())}
            for atlas, docs in frames().items()}


# Bones: (name, display, x, y, scale, owner animation). Positions relative to the screen centre.
BONES = [
    ("cloud_1", "cloud.png", -200, 330, 0.9, "bg1"), ("cloud_2", "cloud.png", 210, 250, 0.7, "bg1"),
    ("bubble_1", "bubble.png", -250, -200, 0.8, "bg1"), ("bubble_2", "bubble.png", 250, -120, 0.6, "bg1"),
    ("bubble_3", "bubble.png", -120, 100, 0.5, "bg1"), ("bubble_4", "bubble.png", 180, 40, 0.9, "bg1"),
    ("heart_1", "heart_pink.png", -260, 160, 0.7, "bg1"), ("heart_2", "heart_lilac.png", 260, 400, 0.6, "bg1"),
    ("butterfly_1", "butterfly.png", 200, 150, 0.8, "bg1"),
    ("sparkle_1", "sparkle_gold.png", -150, 380, 0.8, "bg1"), ("sparkle_2", "sparkle_gold.png", 120, 320, 0.6, "bg1"),
    ("balloon_1", "balloon_pink.png", -250, 150, 1.0, "bg5"), ("balloon_2", "balloon_mint.png", 250, 220, 0.9, "bg5"),
    ("balloon_3", "balloon_sun.png", 200, 60, 0.8, "bg5"),
    ("flower_1", "flower_pink.png", -270, -380, 0.9, "bg5"), ("flower_2", "flower_lilac.png", 270, -400, 0.8, "bg5"),
    ("flower_3", "flower_pink.png", 140, -430, 0.6, "bg5"),
    ("moon_glow", "moon_glow.png", -150, 200, 1.4, "bg6"),
    ("star_1", "star.png", 200, 380, 0.8, "bg6"), ("star_2", "star.png", -60, 330, 0.5, "bg6"),
    ("star_3", "star.png", 260, 140, 0.6, "bg6"), ("star_4", "star.png", -260, 0, 0.5, "bg6"),
    ("twinkle_1", "sparkle_white.png", 80, 420, 0.7, "bg6"), ("twinkle_2", "sparkle_white.png", -230, 420, 0.5, "bg6"),
]


def _motion(name, index):
    """Key frames of one visible bone: a gentle loop whose last frame equals its first."""
    d, half = DURATION, DURATION // 2
    if name.startswith("bubble"):
        rise = 60 + 20 * index
        return [a.key(0, y=0, x=0, opacity=255), a.key(half, y=rise, x=12, opacity=230), a.key(d, y=0, x=0, opacity=255)]
    if name.startswith(("heart", "moon")):
        return [a.key(0, scaleX=1, scaleY=1), a.key(half, scaleX=1.15, scaleY=1.15), a.key(d, scaleX=1, scaleY=1)]
    if name.startswith(("sparkle", "twinkle", "star")):
        phase = (index * 37) % half
        return [a.key(0, opacity=255), a.key(phase + 30, opacity=90, scaleX=0.7, scaleY=0.7), a.key(d, opacity=255)]
    if name.startswith("cloud"):
        return [a.key(0, x=0), a.key(half, x=30 if index % 2 else -30), a.key(d, x=0)]
    if name.startswith("butterfly"):
        return [a.key(0, x=0, y=0, skewX=0), a.key(half // 2, x=-30, y=20, skewX=0.15), a.key(half, x=-60, y=0, skewX=0),
                a.key(half + half // 2, x=-30, y=-20, skewX=-0.15), a.key(d, x=0, y=0, skewX=0)]
    if name.startswith("balloon"):
        return [a.key(0, y=0, skewX=0), a.key(half, y=25, skewX=0.06), a.key(d, y=0, skewX=0)]
    return [a.key(0, skewX=0), a.key(half, skewX=0.12), a.key(d, skewX=0)]  # flowers sway


def export_document():
    bones = [a.bone(name, x, y, [display], z=i, scale=scale, display_index=-1)
             for i, (name, display, x, y, scale, _) in enumerate(BONES)]
    animations = []
    for anim in ANIMATIONS:
        tracks = {}
        for index, (name, _, _, _, _, owner) in enumerate(BONES):
            if owner == anim:
                tracks[name] = [dict(k, displayIndex=0) for k in _motion(name, index)]
            else:
                tracks[name] = [a.key(0, displayIndex=-1, opacity=0)]
        animations.append(a.animation(anim, DURATION, tracks))
    return a.export("20974_bg", ATLASES, bones, animations)
