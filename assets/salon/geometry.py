"""The one head and body geometry every girl, hair style, eye, make-up layer and garment is drawn on.

Half-body pictures share one canvas (HALF_W x HALF_H, y down in the SVG) and line up when
centred on the same point. Full-body pictures share another canvas; the head is the half-body
head scaled by HEAD_SCALE about the half-body canvas centre placed at FULL_HEAD_AT, so a
half-body item picture shown at HEAD_SCALE on a full-body bone fits the full-body head.

The full body is a young child's: a big head (about a third of the height up to the chin), a
short round torso and short legs. Garments are drawn from the body landmarks below, so they fit
every girl.
"""

import math

HALF_W, HALF_H = 640, 800
HALF_CENTRE = (HALF_W / 2, HALF_H / 2)

FACE_X = 320           # vertical axis of the face
EYE_Y = 410            # eye centres
EYE_DX = 88            # distance of each eye from the axis
EYE_RX, EYE_RY = 50, 60
BROW_Y = 318
NOSE_Y = 478
MOUTH_Y = 530
CHEEK_Y, CHEEK_DX = 496, 120
EAR_Y, EAR_DX = 410, 212
FACE_PATH = ("M 320 132 C 446 132 532 206 536 336 C 540 458 470 566 320 604 "
             "C 170 566 100 458 104 336 C 108 206 194 132 320 132 Z")
NECK = (284, 560, 72, 140)  # x, y, w, h

HEAD_SCALE = 0.29
FULL_W, FULL_H = 260, 560
FULL_HEAD_AT = (130, 126)  # where the half-body canvas centre lands on the full-body canvas
HOME_SCALE = 1.2           # the standing girls of the home screen are the full body, enlarged

# Full-body landmarks (full-body canvas, y down). Horizontal values are distances from BODY_X.
BODY_X = FULL_W / 2
NECK_TOP, NECK_DX = 170, 9
SHOULDER_Y, SHOULDER_DX = 200, 37
WAIST_Y, WAIST_DX = 268, 29
HIP_Y, HIP_DX = 306, 34
CROTCH_Y = 328
HEM_Y = 398               # where a knee-length skirt ends

# Centre lines of the limbs of the right-hand side (x offset from BODY_X, y, half thickness);
# the left side is the mirror image. The arms hang relaxed, slightly bent, hands beside the hips.
ARM = [(34, 204, 11), (43, 238, 9.4), (50, 270, 8.2), (56, 300, 7.4), (60, 324, 6.6)]
HAND = (62, 326)          # the wrist; the hand hangs below it          # centre of the hand
LEG = [(16, 312, 18), (17, 360, 15), (17, 414, 11.5), (17.5, 450, 12), (18, 502, 8.5)]
FOOT = (22, 516)          # centre of the foot
SOLE_Y = 528


def head_transform():
    """SVG transform that maps half-body coordinates onto the full-body canvas."""
    hx, hy = FULL_HEAD_AT
    cx, cy = HALF_CENTRE
    return f"translate({hx} {hy}) scale({HEAD_SCALE}) translate({-cx} {-cy})"


def eye_centres():
    return [(FACE_X - EYE_DX, EYE_Y), (FACE_X + EYE_DX, EYE_Y)]


def mirrored(points, side):
    """A limb centre line of the right-hand side placed on side +1 (right) or -1 (left)."""
    return [(BODY_X + side * dx, y, r) for dx, y, r in points]


def _smooth(points):
    """Cubic Bezier segments (Catmull-Rom) through points, as SVG commands after the first point."""
    padded = [points[0]] + points + [points[-1]]
    out = []
    for i in range(1, len(padded) - 2):
        p0, p1, p2, p3 = padded[i - 1], padded[i], padded[i + 1], padded[i + 2]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        out.append(f"C {c1[0]:.1f} {c1[1]:.1f} {c2[0]:.1f} {c2[1]:.1f} {p2[0]:.1f} {p2[1]:.1f}")
    return " ".join(out)


def _cap(end, direction, radius):
    """A round cap from one side of a limb end to the other, bulging along direction."""
    (ax, ay), (bx, by) = end
    k = radius * 1.33
    dx, dy = direction
    return f"C {ax + dx * k:.1f} {ay + dy * k:.1f} {bx + dx * k:.1f} {by + dy * k:.1f} {bx:.1f} {by:.1f}"


def limb_path(centre):
    """Outline of a soft, tapering limb around a centre line of (x, y, half thickness)."""
    left, right, tangents = [], [], []
    for i, (x, y, r) in enumerate(centre):
        before, after = centre[max(i - 1, 0)], centre[min(i + 1, len(centre) - 1)]
        tx, ty = after[0] - before[0], after[1] - before[1]
        length = math.hypot(tx, ty) or 1
        tx, ty = tx / length, ty / length
        tangents.append((tx, ty))
        left.append((x - ty * r, y + tx * r))
        right.append((x + ty * r, y - tx * r))
    end_t, start_t = tangents[-1], tangents[0]
    return (f"M {left[0][0]:.1f} {left[0][1]:.1f} {_smooth(left)} "
            f"{_cap((left[-1], right[-1]), end_t, centre[-1][2])} {_smooth(right[::-1])} "
            f"{_cap((right[0], left[0]), (-start_t[0], -start_t[1]), centre[0][2])} Z")
