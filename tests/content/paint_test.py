#!/usr/bin/env python3
"""Every make-up colour, painted over the whole of its picture, must stand out plainly on every
girl's face: its pixels differ from the face under them by a clear colour distance.

    paint_test.py <Resources folder> <assets folder>
"""

import os
import sys
import unittest

from PIL import Image

RESOURCES = None
makeup = None

# Mean CIE76 colour distance between the painted and the bare face over the painted pixels.
# Around 2 is just noticeable; a make-up colour a child can see at a glance is far above.
PLAINLY_VISIBLE = 18.0
MODELS = (1, 2, 3)


def _linear(v):
    v /= 255
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def lab(pixel):
    r, g, b = map(_linear, pixel[:3])
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.9505
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.089

    def f(t):
        return t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    return 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))


def picture(relative):
    return Image.open(os.path.join(RESOURCES, relative)).convert("RGBA")


def bare_face(model, category):
    face = picture(f"content/model/model{model}/half_body/1.png")
    face.alpha_composite(picture("content/makeup/eye/1.png"))
    if category in ("rouge", "gloss"):
        face.alpha_composite(picture(f"content/model/model{model}/half_body/mouth{model}.png"))
    return face


def colour_distance(base, paint):
    """The mean distance over the pixels the paint covers (alpha above a tenth)."""
    painted = base.copy()
    painted.alpha_composite(paint)
    distances = [sum((u - v) ** 2 for u, v in zip(lab(a), lab(b))) ** 0.5
                 for a, b, p in zip(base.getdata(), painted.getdata(), paint.getdata()) if p[3] > 25]
    return sum(distances) / len(distances) if distances else 0.0


class PaintVisibility(unittest.TestCase):
    def test_every_colour_stands_out_on_every_face(self):
        for category, colours in makeup.COLOURS.items():
            x, y, w, h = makeup.WINDOWS[makeup.GLOSS_BONE if category == "gloss" else category]
            faces = {model: bare_face(model, category).crop((x, y, x + w, y + h)) for model in MODELS}
            for n in range(1, len(colours) + 1):
                paint = picture(f"content/makeup/{category}/{n}.png")
                for model, face in faces.items():
                    with self.subTest(category=category, colour=n, model=model):
                        self.assertEqual(paint.size, face.size)
                        self.assertGreaterEqual(colour_distance(face, paint), PLAINLY_VISIBLE)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    RESOURCES = sys.argv[1]
    sys.path.insert(0, sys.argv[2])
    from salon import makeup  # noqa: E402
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:])
