"""The three girl models: half-body portrait parts, full-body parts and the standing home girls.

Every layer is drawn in the half-body coordinates of geometry.py; full-body pictures reuse the
same head layers through geometry.head_transform(), so a hair style, an eye or a make-up layer
drawn once fits every girl in both sizes. A new shape of hair is a back and a front drawing and
one entry in HAIR_STYLES; the make-up offers it through makeup.HAIR.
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


def _fringe(s, m, d, fill):
    """The fringe, with the soft shadow it casts on the forehead."""
    s.open_group(clip_path=s.clip(path(g.FACE_PATH, "#000", "none", 0)))
    s.add(path(d, m["skin_shade"], "none", 0, opacity=0.7, transform="translate(0 14)", filter=s.blur(7)))
    s.close_group()
    s.add(path(d, fill, m["hair_line"], 6))


def _side_lock(s, m, fill, side, root_dx, top, bottom, width, pointed):
    """A lock of hair falling beside the cheek: a round top, a softly swelling outer edge and a
    pointed end flicking outwards or a rounded end."""
    x = lambda dx: g.FACE_X + side * dx  # noqa: E731
    inner, outer, r, length = root_dx - width / 2, root_dx + width / 2, width / 2, bottom - top
    d = (f"M {x(inner)} {top + r} C {x(inner)} {top - r / 3} {x(outer)} {top - r / 3} {x(outer)} {top + r} "
         f"C {x(outer + width * 0.3)} {top + length * 0.45} {x(outer + width * 0.2)} {bottom - length * 0.2} ")
    if pointed:
        d += (f"{x(outer + width * 0.35)} {bottom} C {x(root_dx + width * 0.1)} {bottom - length * 0.02} "
              f"{x(inner - width * 0.1)} {bottom - length * 0.12} ")
    else:
        d += (f"{x(outer + width * 0.1)} {bottom - r} C {x(outer + width * 0.1)} {bottom + r * 0.4} "
              f"{x(inner)} {bottom + r * 0.4} {x(inner - width * 0.05)} {bottom - r * 0.6} ")
    d += f"C {x(inner - width * 0.05)} {top + length * 0.55} {x(inner)} {top + length * 0.3} {x(inner)} {top + r} Z"
    s.add(path(d, fill, m["hair_line"], 6),
          path(f"M {x(root_dx + width * 0.05)} {top + width * 0.9} C {x(root_dx + width * 0.2)} {top + length * 0.4} "
               f"{x(root_dx + width * 0.2)} {top + length * 0.6} {x(root_dx + width * 0.05)} {bottom - length * 0.22}",
               "none", m["hair_shade"], 5, opacity=0.55),
          path(f"M {x(root_dx - r * 0.45)} {top + r * 0.5} Q {x(root_dx)} {top + r * 0.05} {x(root_dx + r * 0.45)} "
               f"{top + r * 0.5}", "none", "#ffffff", 7, opacity=0.4))


def waves_back(s, m):
    s.add(path("M 320 62 C 470 58 590 160 592 330 C 594 470 600 560 620 650 C 636 720 590 770 545 745 "
               "C 560 790 500 812 470 770 L 170 770 C 140 812 80 790 95 745 C 50 770 4 720 20 650 "
               "C 40 560 46 470 48 330 C 50 160 170 66 320 62 Z", _hair_fill(s, m), m["hair_line"], 6))


def waves_front(s, m):
    fill = _hair_fill(s, m)
    _fringe(s, m, "M 100 380 C 76 220 170 96 320 92 C 470 88 566 200 540 380 C 530 330 514 296 490 270 "
            "C 470 300 446 316 420 324 C 436 296 440 266 432 240 C 396 286 330 312 250 318 "
            "C 290 296 312 270 322 236 C 270 282 200 310 150 316 C 126 332 108 354 100 380 Z", fill)
    for side in (-1, 1):
        _side_lock(s, m, fill, side, 214, 286, 640, 60, pointed=True)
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
    _fringe(s, m, "M 106 360 C 90 200 180 100 320 96 C 460 100 550 200 534 360 C 520 320 500 290 470 276 "
            "C 462 300 446 316 424 324 C 426 300 420 280 410 268 C 380 300 350 312 320 314 "
            "C 290 312 260 300 230 268 C 220 280 214 300 216 324 C 194 316 178 300 170 276 "
            "C 140 290 120 320 106 360 Z", fill)
    _shine(s, m, "M 200 150 Q 320 110 440 150")


def bob_back(s, m):
    s.add(path("M 320 66 C 480 62 586 170 584 340 C 582 440 590 520 604 580 C 560 604 500 604 470 584 "
               "L 170 584 C 140 604 80 604 36 580 C 50 520 58 440 56 340 C 54 170 160 70 320 66 Z",
               _hair_fill(s, m), m["hair_line"], 6))


def bob_front(s, m):
    fill = _hair_fill(s, m)
    for side in (-1, 1):
        _side_lock(s, m, fill, side, 210, 272, 584, 58, pointed=False)
    _fringe(s, m, "M 104 380 C 86 210 180 98 320 96 C 460 98 554 210 536 380 C 530 340 522 312 510 294 "
            "Q 470 306 440 292 Q 400 306 360 292 Q 320 306 280 292 Q 240 306 200 292 Q 166 306 130 294 "
            "C 118 312 110 340 104 380 Z", fill)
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

BODY_LINE = 2.2  # outline width of the full-body pictures, close to the scaled head's outline


def _symmetric(top, segments):
    """Closed path symmetric about the body axis: the left half runs down from top through the
    cubic segments ((dx1, y1), (dx2, y2), (dx, y)), given as distances from the axis, and the
    right half returns up."""
    cx = g.BODY_X
    x = lambda dx, side: f"{cx + side * dx:.1f}"  # noqa: E731
    d = [f"M {x(top[0], -1)} {top[1]}"]
    for c1, c2, p in segments:
        d.append(f"C {x(c1[0], -1)} {c1[1]} {x(c2[0], -1)} {c2[1]} {x(p[0], -1)} {p[1]}")
    d.append(f"L {x(segments[-1][2][0], 1)} {segments[-1][2][1]}")
    points = [top] + [seg[2] for seg in segments]
    for i in range(len(segments) - 1, -1, -1):
        c1, c2, _ = segments[i]
        p = points[i]
        d.append(f"C {x(c2[0], 1)} {c2[1]} {x(c1[0], 1)} {c1[1]} {x(p[0], 1)} {p[1]}")
    return " ".join(d) + " Z"


SH, WA, HI, CR = g.SHOULDER_Y, g.WAIST_Y, g.HIP_Y, g.CROTCH_Y

TORSO = _symmetric((11, SH - 8), [
    ((22, SH - 6), (35, SH - 4), (g.SHOULDER_DX, SH + 8)),
    ((39, SH + 20), (33, WA - 22), (g.WAIST_DX, WA)),
    ((31, WA + 14), (g.HIP_DX + 1, HI - 14), (g.HIP_DX, HI + 4)),
    ((33, CR - 6), (22, CR + 2), (0, CR + 2)),
])


def _skin_across(s, m):
    """Round shading across a limb or the torso: lit in the middle, shaded at both edges."""
    return s.linear([(0, m["skin_shade"]), (0.32, m["skin"]), (0.7, m["skin"]), (1, m["skin_shade"])],
                    x1=0, y1=0, x2=1, y2=0)


def _foot(s, m, side):
    fx, fy = g.BODY_X + side * g.FOOT[0], g.FOOT[1]
    s.add(path(f"M {fx - side * 12} {fy - 6} C {fx - side * 13} {fy + 8} {fx + side * 2} {g.SOLE_Y} "
               f"{fx + side * 9} {g.SOLE_Y - 1} C {fx + side * 16} {g.SOLE_Y - 2} {fx + side * 15} {fy - 6} "
               f"{fx + side * 6} {fy - 10} Z", _skin_across(s, m), m["skin_line"], BODY_LINE))


def _legs(s, m):
    for side in (-1, 1):
        _foot(s, m, side)
        s.add(path(g.limb_path(g.mirrored(g.LEG, side)), _skin_across(s, m), m["skin_line"], BODY_LINE))


def _hand(s, m, side):
    """A small relaxed hand hanging from the wrist: palm and closed fingers, thumb to the front."""
    wx, wy = g.BODY_X + side * g.HAND[0], g.HAND[1]
    x = lambda dx: wx + side * dx  # noqa: E731
    s.add(path(f"M {x(-6)} {wy - 2} C {x(-10)} {wy + 6} {x(-9)} {wy + 17} {x(-2)} {wy + 21} "
               f"C {x(4)} {wy + 24} {x(10)} {wy + 18} {x(9)} {wy + 9} C {x(9)} {wy + 3} {x(7)} {wy - 1} "
               f"{x(5)} {wy - 3} Z", m["skin"], m["skin_line"], BODY_LINE),
          path(f"M {x(-5)} {wy + 6} C {x(-11)} {wy + 7} {x(-12)} {wy + 13} {x(-7)} {wy + 15}", m["skin"],
               m["skin_line"], BODY_LINE * 0.8),
          path(f"M {x(1)} {wy + 14} Q {x(3)} {wy + 19} {x(2)} {wy + 21}", "none", m["skin_line"], 1.1,
               opacity=0.5))


def arms(s, m):
    """Both arms, softly tapered, slightly bent, with small round hands."""
    for side in (-1, 1):
        _hand(s, m, side)
        s.add(path(g.limb_path(g.mirrored(g.ARM, side)), _skin_across(s, m), m["skin_line"], BODY_LINE))


def trunk(s, m):
    """Neck, legs and torso in simple white underwear: the full body without its arms."""
    cx = g.BODY_X
    s.add(path(f"M {cx - g.NECK_DX} {g.NECK_TOP} L {cx - g.NECK_DX - 1} {SH} L {cx + g.NECK_DX + 1} {SH} "
               f"L {cx + g.NECK_DX} {g.NECK_TOP} Z", m["skin"], m["skin_line"], BODY_LINE),
          path(f"M {cx - g.NECK_DX} {g.NECK_TOP + 8} Q {cx} {g.NECK_TOP + 22} {cx + g.NECK_DX} {g.NECK_TOP + 8} "
               f"L {cx + g.NECK_DX} {g.NECK_TOP} L {cx - g.NECK_DX} {g.NECK_TOP} Z", m["skin_shade"], "none", 0))
    _legs(s, m)
    s.add(path(TORSO, _skin_across(s, m), m["skin_line"], BODY_LINE))
    s.open_group(clip_path=s.clip(path(TORSO, "#000", "none", 0)))
    s.add(path(f"M {cx - 40} {SH + 16} Q {cx} {SH + 8} {cx + 40} {SH + 16} L {cx + 40} {WA - 10} "
               f"Q {cx} {WA - 4} {cx - 40} {WA - 10} Z",
               "#ffffff", "#d8b7c8", BODY_LINE))
    s.close_group()
    s.add(path(f"M {cx - 34} {HI - 12} Q {cx} {HI - 18} {cx + 34} {HI - 12} L {cx + 35} {HI + 12} "
               f"C {cx + 35} {CR} {cx + 30} {CR + 6} {cx + 20} {CR + 9} L {cx + 4} {CR + 9} Q {cx} {CR + 4} "
               f"{cx - 4} {CR + 9} L {cx - 20} {CR + 9} C {cx - 30} {CR + 6} {cx - 35} {CR} {cx - 35} {HI + 12} Z",
               "#ffffff", "#d8b7c8", BODY_LINE))


def body(s, m):
    """The whole full-body model in underwear, arms in front."""
    trunk(s, m)
    arms(s, m)


def _dress_fill(s, m):
    return s.linear([(0, m["dress_light"]), (0.5, m["dress"]), (1, m["dress_shade"])])


BODICE = _symmetric((12, SH - 4), [
    ((22, SH - 6), (35, SH - 4), (g.SHOULDER_DX + 1, SH + 8)),
    ((40, SH + 22), (33, WA - 20), (g.WAIST_DX + 1, WA + 2)),
])

def _skirt_path():
    cx, top, hem = g.BODY_X, g.WAIST_Y - 4, g.HEM_Y
    waves, half = 6, 70
    d = [f"M {cx - g.WAIST_DX - 1} {top} C {cx - 40} {top + 40} {cx - 60} {hem - 40} {cx - half} {hem}"]
    step = 2 * half / waves
    for i in range(waves):
        x0 = cx - half + i * step
        d.append(f"Q {x0 + step / 2:.1f} {hem + 14} {x0 + step:.1f} {hem}")
    d.append(f"C {cx + 60} {hem - 40} {cx + 40} {top + 40} {cx + g.WAIST_DX + 1} {top} Z")
    return " ".join(d)


def party_dress(s, m):
    """The dress the girls wear on the home screen: a fitted bodice, a bell skirt, a bow, shoes."""
    cx = g.BODY_X
    fill = _dress_fill(s, m)
    skirt = _skirt_path()
    s.add(path(skirt, fill, palette.OUTLINE, BODY_LINE))
    s.open_group(clip_path=s.clip(path(skirt, "#000", "none", 0)))
    for row, y in enumerate(range(WA + 14, g.HEM_Y + 16, 20)):
        for x in range(int(cx) - 90 + (row % 2) * 11, int(cx) + 96, 22):
            s.add(circle(x, y, 4, m["dress_dots"], "none", 0, opacity=0.9))
    s.add(path(f"M {cx - 80} {g.HEM_Y - 6} Q {cx} {g.HEM_Y + 6} {cx + 80} {g.HEM_Y - 6} L {cx + 80} {g.HEM_Y + 20} "
               f"L {cx - 80} {g.HEM_Y + 20} Z", m["dress_shade"], "none", 0, opacity=0.35))
    for side in (-1, 1):
        s.add(path(f"M {cx + side * 12} {g.WAIST_Y + 6} Q {cx + side * 24} {g.HEM_Y - 50} {cx + side * 30} {g.HEM_Y}",
                   "none", m["dress_shade"], 2.4, opacity=0.5))
    s.close_group()
    s.add(path(BODICE, s.linear([(0, m["dress_light"]), (1, m["dress"])]), palette.OUTLINE, BODY_LINE),
          path(f"M {cx - 14} {SH + 6} Q {cx} {SH} {cx + 14} {SH + 6}", "none", "#ffffff", 2.4, opacity=0.5))
    s.add(path(f"M {cx} {g.WAIST_Y} C {cx - 8} {g.WAIST_Y - 14} {cx - 24} {g.WAIST_Y - 10} {cx - 20} {g.WAIST_Y + 2} "
               f"C {cx - 24} {g.WAIST_Y + 14} {cx - 8} {g.WAIST_Y + 16} {cx} {g.WAIST_Y + 2} "
               f"C {cx + 8} {g.WAIST_Y + 16} {cx + 24} {g.WAIST_Y + 14} {cx + 20} {g.WAIST_Y + 2} "
               f"C {cx + 24} {g.WAIST_Y - 10} {cx + 8} {g.WAIST_Y - 14} {cx} {g.WAIST_Y} Z",
               m["accent"], palette.OUTLINE, 2),
          circle(cx, g.WAIST_Y + 1, 4.5, m["accent"], palette.OUTLINE, 2))
    for side in (-1, 1):
        fx, fy = cx + side * g.FOOT[0], g.FOOT[1]
        x = lambda dx: fx + side * dx  # noqa: E731
        strap = f"M {x(-9)} {fy - 9} Q {x(0)} {fy - 13} {x(9)} {fy - 10}"
        s.add(path(f"M {x(-14)} {fy - 2} C {x(-16)} {g.SOLE_Y + 4} {x(21)} {g.SOLE_Y + 5} {x(19)} {fy + 2} "
                   f"C {x(18)} {fy - 7} {x(9)} {fy - 11} {x(3)} {fy - 7} C {x(-1)} {fy - 4} {x(-9)} {fy - 8} "
                   f"{x(-14)} {fy - 2} Z", s.linear([(0, "#ffffff"), (0.25, m["shoes"]), (1, m["shoes"])]),
                   palette.OUTLINE, BODY_LINE),
              path(strap, "none", palette.OUTLINE, 5), path(strap, "none", m["shoes"], 2.6),
              circle(x(8), fy - 10, 2.2, "#ffffff", palette.OUTLINE, 1),
              ellipse(x(8), fy + 1, 4.5, 2.2, "#ffffff", "none", 0, opacity=0.55))


def party_sleeves(s, m):
    """Puffy sleeves over the tops of the arms."""
    fill = _dress_fill(s, m)
    for side in (-1, 1):
        x, y = g.BODY_X + side * (g.SHOULDER_DX + 2), g.SHOULDER_Y + 8
        s.add(path(f"M {x - 15} {y + 4} C {x - 18} {y - 16} {x + 18} {y - 16} {x + 15} {y + 4} "
                   f"C {x + 12} {y + 14} {x - 12} {y + 14} {x - 15} {y + 4} Z", fill, palette.OUTLINE, BODY_LINE),
              path(f"M {x - 7} {y - 7} Q {x} {y - 10} {x + 6} {y - 7}", "none", "#ffffff", 2.2, opacity=0.55),
              path(f"M {x - 12} {y + 9} Q {x} {y + 14} {x + 12} {y + 9}", "none", m["dress_shade"], 2, opacity=0.7))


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


STANDING = [("head", hair_back), ("body", trunk), ("body", party_dress), ("body", arms), ("body", party_sleeves),
            ("head", whole_head)]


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
