"""The three girl models: half-body portrait parts, full-body parts and the standing home girls.

Every layer is drawn in the half-body coordinates of geometry.py; full-body pictures reuse the
same head layers through geometry.head_transform(), so a hair style, an eye or a make-up layer
drawn once fits every girl in both sizes. A new hair style is one entry in HAIR_STYLES.
"""

from . import geometry as g
from . import palette
from .svg import Svg, circle, ellipse, path

LASH = "#3a2230"
MOUTH = "#b8405a"
TONGUE = "#ff8fa3"


# ---- head layers (half-body coordinates) ---------------------------------------------------

def face_base(s, m):
    """Ears, face, nose, cheeks and brows: the skin of the head without eyes, mouth or hair."""
    for side in (-1, 1):
        x = g.FACE_X + side * g.EAR_DX
        s.add(ellipse(x, g.EAR_Y, 32, 44, m["skin"], m["skin_line"], 5),
              ellipse(x + side * 4, g.EAR_Y, 16, 26, m["skin_shade"], "none", 0))
    skin = s.radial([(0, m["skin"]), (0.72, m["skin"]), (1, m["skin_shade"])], cx=0.5, cy=0.42, r=0.62)
    s.add(path(g.FACE_PATH, skin, m["skin_line"], 5))
    blush = s.radial([(0, "#ff7f9e", 0.55), (1, "#ff7f9e", 0)])
    for side in (-1, 1):
        s.add(ellipse(g.FACE_X + side * g.CHEEK_DX, g.CHEEK_Y, 48, 30, blush, "none", 0))
    s.add(path(f"M {g.FACE_X - 9} {g.NOSE_Y} Q {g.FACE_X} {g.NOSE_Y + 9} {g.FACE_X + 9} {g.NOSE_Y}",
               "none", m["skin_line"], 5))
    for side in (-1, 1):
        x = g.FACE_X + side * g.EYE_DX
        s.add(path(f"M {x - side * 40} {g.BROW_Y + 8} Q {x + side * 2} {g.BROW_Y - 14} "
                   f"{x + side * 44} {g.BROW_Y + 4}", "none", m["brow"], 11))


def eyes_open(s, m):
    """Big shiny eyes looking at the player."""
    for x, y in g.eye_centres():
        outer = -1 if x < g.FACE_X else 1
        white = ellipse(x, y, g.EYE_RX, g.EYE_RY, "#ffffff", "none", 0)
        s.add(white)
        iris = s.radial([(0, m["iris"]), (0.55, m["iris"]), (1, m["iris_dark"])], cx=0.5, cy=0.62, r=0.6)
        s.open_group(clip_path=s.clip(white))
        s.add(circle(x, y + 8, 44, iris, m["iris_dark"], 4),
              ellipse(x, y + 30, 30, 14, "#ffffff", "none", 0, opacity=0.25),
              circle(x, y + 10, 21, "#2a1830", "none", 0))
        s.close_group()
        s.add(circle(x + 15, y - 10, 14, "#ffffff", "none", 0),
              circle(x - 17, y + 26, 7, "#ffffff", "none", 0),
              path(f"M {x - 56} {y - 4} C {x - 44} {y - 70} {x + 44} {y - 70} {x + 56} {y - 4}",
                   "none", LASH, 10),
              path(f"M {x + outer * 52} {y - 20} L {x + outer * 70} {y - 34}", "none", LASH, 8),
              path(f"M {x + outer * 56} {y - 4} L {x + outer * 72} {y - 12}", "none", LASH, 7),
              path(f"M {x - 30} {y + 56} Q {x} {y + 64} {x + 30} {y + 56}", "none", m["skin_line"], 4,
                   opacity=0.6))


def eyes_closed(s, m):
    """Happy closed eyes, the face of a girl enjoying her treatment."""
    for x, y in g.eye_centres():
        outer = -1 if x < g.FACE_X else 1
        s.add(path(f"M {x - 48} {y + 6} Q {x} {y - 40} {x + 48} {y + 6}", "none", LASH, 11),
              path(f"M {x + outer * 44} {y - 2} L {x + outer * 64} {y - 14}", "none", LASH, 8),
              path(f"M {x + outer * 48} {y + 8} L {x + outer * 66} {y + 4}", "none", LASH, 7))


def mouth_smile(s, m):
    x, y = g.FACE_X, g.MOUTH_Y
    d = f"M {x - 40} {y - 4} Q {x} {y + 52} {x + 40} {y - 4} Q {x} {y + 10} {x - 40} {y - 4} Z"
    shape = path(d, MOUTH, "#8a2c44", 5)
    s.add(shape)
    s.open_group(clip_path=s.clip(path(d, "#000", "none", 0)))
    s.add(ellipse(x, y + 30, 22, 12, TONGUE, "none", 0))
    s.close_group()
    s.add(path(f"M {x - 44} {y - 8} Q {x - 40} {y - 2} {x - 36} {y - 6}", "none", m["skin_line"], 4),
          path(f"M {x + 44} {y - 8} Q {x + 40} {y - 2} {x + 36} {y - 6}", "none", m["skin_line"], 4))


def mouth_open(s, m):
    x, y = g.FACE_X, g.MOUTH_Y + 12
    d = f"M {x - 24} {y} C {x - 24} {y - 30} {x + 24} {y - 30} {x + 24} {y} C {x + 24} {y + 34} {x - 24} {y + 34} {x - 24} {y} Z"
    s.add(path(d, MOUTH, "#8a2c44", 5))
    s.open_group(clip_path=s.clip(path(d, "#000", "none", 0)))
    s.add(ellipse(x, y + 22, 18, 12, TONGUE, "none", 0))
    s.close_group()


def neck_and_shoulders(s, m):
    """Neck, shoulders and a fluffy spa wrap; the half-body picture stands on these."""
    nx, ny, nw, nh = g.NECK
    s.add(path(f"M {nx} {ny} L {nx} {ny + nh} L {nx + nw} {ny + nh} L {nx + nw} {ny} Z", m["skin"],
               m["skin_line"], 5))
    shade = s.linear([(0, m["skin_shade"]), (1, m["skin"], 0)])
    s.add(path(f"M {nx} {ny + 30} Q {g.FACE_X} {ny + 70} {nx + nw} {ny + 30} L {nx + nw} {ny} L {nx} {ny} Z",
               shade, "none", 0))
    body = s.linear([(0, m["skin"]), (1, m["skin_shade"])])
    s.add(path("M 286 660 C 220 668 132 684 96 730 C 76 756 66 780 62 806 L 578 806 "
               "C 574 780 564 756 544 730 C 508 684 420 668 354 660 Z", body, m["skin_line"], 5))
    wrap = s.linear([(0, "#ffffff"), (1, palette.PINK_LIGHT)])
    s.add(path("M 120 760 C 220 736 420 736 520 760 L 540 806 L 100 806 Z", wrap, "#e8a3bd", 5))
    for x in range(150, 500, 44):
        s.add(path(f"M {x} 766 L {x + 8} 806", "none", "#f7c6d8", 5))


# ---- hair styles: a back piece (behind the head) and a front piece (fringe, locks, ties) ----

def _hair_fill(s, m):
    return s.linear([(0, m["hair_light"]), (0.45, m["hair"]), (1, m["hair_shade"])])


def _shine(s, m, d):
    s.add(path(d, "none", "#ffffff", 14, opacity=0.35))


def waves_back(s, m):
    s.add(path("M 320 62 C 470 58 590 160 592 330 C 594 470 600 560 620 650 C 636 720 590 770 545 745 "
               "C 560 790 500 812 470 770 L 170 770 C 140 812 80 790 95 745 C 50 770 4 720 20 650 "
               "C 40 560 46 470 48 330 C 50 160 170 66 320 62 Z", _hair_fill(s, m), m["hair_line"], 6))


def waves_front(s, m):
    fill = _hair_fill(s, m)
    s.add(path("M 100 380 C 76 220 170 96 320 92 C 470 88 566 200 540 380 C 530 330 514 296 490 270 "
               "C 470 300 446 316 420 324 C 436 296 440 266 432 240 C 396 286 330 312 250 318 "
               "C 290 296 312 270 322 236 C 270 282 200 310 150 316 C 126 332 108 354 100 380 Z",
               fill, m["hair_line"], 6))
    for side in (-1, 1):
        x = lambda v: g.FACE_X + side * v  # noqa: E731
        s.add(path(f"M {x(216)} 330 C {x(236)} 430 {x(226)} 530 {x(258)} 620 C {x(232)} 640 {x(206)} 600 "
                   f"{x(196)} 560 C {x(186)} 480 {x(192)} 400 {x(190)} 340 Z", fill, m["hair_line"], 6))
    _shine(s, m, "M 196 150 Q 300 112 420 142")


def pigtails_back(s, m):
    s.add(path("M 320 70 C 470 66 570 170 566 340 C 560 420 540 460 520 470 L 120 470 "
               "C 100 460 80 420 74 340 C 70 170 170 74 320 70 Z", _hair_fill(s, m), m["hair_line"], 6))


def pigtails_front(s, m):
    fill = _hair_fill(s, m)
    for side in (-1, 1):
        x = lambda v: g.FACE_X + side * v  # noqa: E731
        s.add(path(f"M {x(226)} 250 C {x(320)} 260 {x(330)} 380 {x(300)} 470 C {x(282)} 540 {x(320)} 610 "
                   f"{x(280)} 690 C {x(250)} 640 {x(230)} 600 {x(236)} 530 C {x(242)} 450 {x(220)} 360 "
                   f"{x(206)} 290 Z", fill, m["hair_line"], 6))
        s.add(circle(x(226), 262, 24, m["accent"], palette.OUTLINE, 5),
              circle(x(232), 254, 8, "#ffffff", "none", 0, opacity=0.7))
    s.add(path("M 106 360 C 90 200 180 100 320 96 C 460 100 550 200 534 360 C 520 320 500 290 470 276 "
               "C 462 300 446 316 424 324 C 426 300 420 280 410 268 C 380 300 350 312 320 314 "
               "C 290 312 260 300 230 268 C 220 280 214 300 216 324 C 194 316 178 300 170 276 "
               "C 140 290 120 320 106 360 Z", fill, m["hair_line"], 6))
    _shine(s, m, "M 200 150 Q 320 110 440 150")


def bob_back(s, m):
    s.add(path("M 320 66 C 480 62 586 170 584 340 C 582 440 590 520 604 580 C 560 604 500 604 470 584 "
               "L 170 584 C 140 604 80 604 36 580 C 50 520 58 440 56 340 C 54 170 160 70 320 66 Z",
               _hair_fill(s, m), m["hair_line"], 6))


def bob_front(s, m):
    fill = _hair_fill(s, m)
    for side in (-1, 1):
        x = lambda v: g.FACE_X + side * v  # noqa: E731
        s.add(path(f"M {x(216)} 320 C {x(226)} 420 {x(236)} 510 {x(256)} 586 C {x(216)} 600 {x(186)} 590 "
                   f"{x(170)} 566 C {x(180)} 480 {x(184)} 400 {x(190)} 310 Z", fill, m["hair_line"], 6))
    s.add(path("M 104 380 C 86 210 180 98 320 96 C 460 98 554 210 536 380 C 530 340 522 312 510 294 "
               "Q 470 306 440 292 Q 400 306 360 292 Q 320 306 280 292 Q 240 306 200 292 Q 166 306 130 294 "
               "C 118 312 110 340 104 380 Z", fill, m["hair_line"], 6))
    _shine(s, m, "M 200 150 Q 320 110 440 150")
    bow = m["accent"]
    s.add(path("M 452 150 C 420 96 380 110 392 150 C 380 190 420 204 452 150 Z", bow, palette.OUTLINE, 5),
          path("M 452 150 C 484 96 524 110 512 150 C 524 190 484 204 452 150 Z", bow, palette.OUTLINE, 5),
          circle(452, 150, 16, bow, palette.OUTLINE, 5),
          circle(440, 130, 6, "#ffffff", "none", 0, opacity=0.6))


HAIR_STYLES = {
    "waves": (waves_back, waves_front),
    "pigtails": (pigtails_back, pigtails_front),
    "bob": (bob_back, bob_front),
}


def hair_back(s, m):
    HAIR_STYLES[m["hair_style"]][0](s, m)


def hair_front(s, m):
    HAIR_STYLES[m["hair_style"]][1](s, m)


def whole_head(s, m, eyes=eyes_open, mouth=mouth_smile):
    face_base(s, m)
    eyes(s, m)
    mouth(s, m)
    hair_front(s, m)


# ---- full body (full-body coordinates) -----------------------------------------------------

def _limb(s, m, d, width):
    s.add(path(d, "none", m["skin_line"], width + 5), path(d, "none", m["skin"], width))


def body(s, m):
    """Neck, arms, legs and torso of the full-body model, in simple white underwear."""
    cx = g.FULL_W / 2
    s.add(path(f"M {cx - 7} 126 L {cx - 7} 156 L {cx + 7} 156 L {cx + 7} 126 Z", m["skin"], m["skin_line"], 2.5))
    for side in (-1, 1):
        _limb(s, m, f"M {cx + side * 26} 162 C {cx + side * 40} 200 {cx + side * 44} 240 {cx + side * 46} 282", 15)
        s.add(circle(cx + side * 46, 288, 9, m["skin"], m["skin_line"], 2.5))
        _limb(s, m, f"M {cx + side * 14} 280 C {cx + side * 15} 360 {cx + side * 14} 440 {cx + side * 13} 514", 21)
        s.add(path(f"M {cx + side * 4} 520 C {cx + side * 4} 506 {cx + side * 28} 506 {cx + side * 30} 520 "
                   f"C {cx + side * 30} 530 {cx + side * 4} 530 {cx + side * 4} 520 Z", m["skin"], m["skin_line"], 2.5))
    torso = s.linear([(0, m["skin"]), (1, m["skin_shade"])], x1=0, y1=0, x2=1, y2=0)
    s.add(path(f"M {cx - 10} 152 C {cx - 22} 154 {cx - 30} 160 {cx - 30} 174 L {cx - 25} 250 "
               f"C {cx - 30} 270 {cx - 30} 290 {cx - 26} 300 L {cx + 26} 300 C {cx + 30} 290 {cx + 30} 270 "
               f"{cx + 25} 250 L {cx + 30} 174 C {cx + 30} 160 {cx + 22} 154 {cx + 10} 152 Z",
               torso, m["skin_line"], 2.5))
    s.add(path(f"M {cx - 27} 186 Q {cx} 180 {cx + 27} 186 L {cx + 25} 236 Q {cx} 240 {cx - 25} 236 Z",
               "#ffffff", "#d8b7c8", 2.5),
          path(f"M {cx - 27} 262 Q {cx} 256 {cx + 27} 262 L {cx + 28} 300 L {cx + 4} 304 L {cx} 296 "
               f"L {cx - 4} 304 L {cx - 28} 300 Z", "#ffffff", "#d8b7c8", 2.5))


def party_dress(s, m):
    """The dress the girls wear on the home screen: puffy sleeves, a bell skirt, a bow, shoes."""
    cx = g.FULL_W / 2
    fill = s.linear([(0, m["dress_light"]), (0.5, m["dress"]), (1, m["dress_shade"])])
    s.add(path(f"M {cx - 28} 176 Q {cx} 168 {cx + 28} 176 L {cx + 26} 246 L {cx - 26} 246 Z", fill, palette.OUTLINE, 2.5))
    skirt = (f"M {cx - 26} 240 C {cx - 50} 290 {cx - 74} 330 {cx - 84} 372 Q {cx - 63} 386 {cx - 42} 374 "
             f"Q {cx - 21} 388 {cx} 376 Q {cx + 21} 388 {cx + 42} 374 Q {cx + 63} 386 {cx + 84} 372 "
             f"C {cx + 74} 330 {cx + 50} 290 {cx + 26} 240 Z")
    s.add(path(skirt, fill, palette.OUTLINE, 2.5))
    s.open_group(clip_path=s.clip(path(skirt, "#000", "none", 0)))
    for row, y in enumerate(range(262, 380, 22)):
        for x in range(int(cx) - 90 + (row % 2) * 12, int(cx) + 96, 24):
            s.add(circle(x, y, 4.5, m["dress_dots"], "none", 0, opacity=0.9))
    s.close_group()
    for side in (-1, 1):
        s.add(ellipse(cx + side * 30, 178, 15, 13, fill, palette.OUTLINE, 2.5))
    s.add(path(f"M {cx} 246 C {cx - 8} 232 {cx - 24} 236 {cx - 20} 248 C {cx - 24} 260 {cx - 8} 262 {cx} 248 "
               f"C {cx + 8} 262 {cx + 24} 260 {cx + 20} 248 C {cx + 24} 236 {cx + 8} 232 {cx} 246 Z",
               m["accent"], palette.OUTLINE, 2),
          circle(cx, 247, 4.5, m["accent"], palette.OUTLINE, 2))
    for side in (-1, 1):
        s.add(path(f"M {cx + side * 2} 520 C {cx + side * 2} 502 {cx + side * 32} 502 {cx + side * 34} 522 "
                   f"C {cx + side * 34} 534 {cx + side * 2} 534 {cx + side * 2} 520 Z", m["shoes"], palette.OUTLINE, 2.5),
              path(f"M {cx + side * 8} 510 L {cx + side * 26} 508", "none", m["shoes"], 3),
              circle(cx + side * 24, 514, 2.5, "#ffffff", "none", 0, opacity=0.8))


def _head_group(s, draw):
    s.open_group(transform=g.head_transform())
    draw()
    s.close_group()


# ---- the pictures --------------------------------------------------------------------------

def half_body_svg(n, layers):
    m = palette.MODELS[n]
    s = Svg(g.HALF_W, g.HALF_H)
    for layer in layers:
        layer(s, m)
    return s.document()


def draw_full_body(s, n, layers, scale=1.0, x=0, y=0):
    """Draws full-body layers ("body" or "head" kind) into s, scaled and moved."""
    m = palette.MODELS[n]
    s.open_group(transform=f"translate({x} {y}) scale({scale})")
    for kind, layer in layers:
        if kind == "head":
            _head_group(s, lambda: layer(s, m))
        else:
            layer(s, m)
    s.close_group()


def full_body_svg(n, layers, scale=1.0):
    s = Svg(round(g.FULL_W * scale), round(g.FULL_H * scale))
    draw_full_body(s, n, layers, scale)
    return s.document()


STANDING = [("head", hair_back), ("body", body), ("body", party_dress), ("head", whole_head)]


def half_body_parts(n):
    """(relative path, SVG) of the half-body portrait parts of model n."""
    base = f"content/model/model{n}/half_body/"
    return [
        (base + "1.png", half_body_svg(n, [neck_and_shoulders, face_base])),
        (base + f"model{n}_1.png", half_body_svg(n, [eyes_closed, mouth_open])),
        (base + f"model{n}_2.png", half_body_svg(n, [eyes_open, mouth_smile])),
        (base + f"mouth{n}.png", half_body_svg(n, [mouth_smile])),
        (base + f"fur{n}_1.png", half_body_svg(n, [hair_back])),
        (base + f"fur{n}_2.png", half_body_svg(n, [hair_front])),
    ]


def full_body_parts(n):
    base = f"content/model/model{n}/"
    return [
        (base + f"model{n}_1.png", full_body_svg(n, [("body", body)])),
        (base + f"model{n}_2.png", full_body_svg(n, [("head", face_base), ("head", mouth_smile)])),
    ]


def standing_girl_svg(n, scale=g.HOME_SCALE):
    return full_body_svg(n, STANDING, scale)


def portrait_preview_svg(n):
    """All half-body parts stacked, for the contact sheet."""
    return half_body_svg(n, [hair_back, neck_and_shoulders, face_base, eyes_open, mouth_smile, hair_front])
