"""The one head and body geometry every girl, hair style, eye, make-up layer and garment is drawn on.

Half-body pictures share one canvas (HALF_W x HALF_H, y down in the SVG) and line up when
centred on the same point. Full-body pictures share another canvas; the head is the half-body
head scaled by HEAD_SCALE about the half-body canvas centre placed at FULL_HEAD_AT, so a
half-body item picture shown at HEAD_SCALE on a full-body bone fits the full-body head.
"""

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

HEAD_SCALE = 0.185
FULL_W, FULL_H = 260, 560
FULL_HEAD_AT = (130, 96)   # where the half-body canvas centre lands on the full-body canvas
HOME_SCALE = 1.2           # the standing girls of the home screen are the full body, enlarged


def head_transform():
    """SVG transform that maps half-body coordinates onto the full-body canvas."""
    hx, hy = FULL_HEAD_AT
    cx, cy = HALF_CENTRE
    return f"translate({hx} {hy}) scale({HEAD_SCALE}) translate({-cx} {-cy})"


def eye_centres():
    return [(FACE_X - EYE_DX, EYE_Y), (FACE_X + EYE_DX, EYE_Y)]
