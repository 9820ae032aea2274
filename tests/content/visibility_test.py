#!/usr/bin/env python3
"""Every make-up colour, painted over the whole of its picture, must stand out plainly on every
girl's face, and every particle effect on the light scene backgrounds: their pixels differ from
what is under them by a clear colour distance.

    visibility_test.py <Resources folder> <assets folder>
"""

import os
import plistlib
import sys
import unittest

from PIL import Image

RESOURCES = None
makeup = None

# Mean CIE76 colour distance between the painted and the bare face over the painted pixels.
# Around 2 is just noticeable; a make-up colour a child can see at a glance is far above.
PLAINLY_VISIBLE = 18.0
# Particles are small and short-lived: they need far more contrast to be seen in flight.
PARTICLE_PLAINLY_VISIBLE = 40.0
MODELS = (1, 2, 3)
BACKGROUNDS = ("content/bg/bg2.png", "content/bg/bg3.png", "content/bg/bg_dress.jpg")
GL_ONE = 1
# The photo scene's fireflies are a soft additive glow meant for its evening sky.
NOT_ON_LIGHT_BACKGROUNDS = {"firefly.plist"}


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
            x, y, w, h = makeup.WINDOWS[category]
            faces = {model: bare_face(model, category).crop((x, y, x + w, y + h)) for model in MODELS}
            for n in range(1, len(colours) + 1):
                paint = picture(f"content/makeup/{category}/{n}.png")
                for model, face in faces.items():
                    with self.subTest(category=category, colour=n, model=model):
                        self.assertEqual(paint.size, face.size)
                        self.assertGreaterEqual(colour_distance(face, paint), PLAINLY_VISIBLE)


def particle_over(background, texture, emitter):
    """The texture tinted with the emitter's start colour and blended onto a plain background as
    the emitter's blend function does (additive or alpha), kept where the texture is solid."""
    tint = [emitter[f"startColor{c}"] for c in ("Red", "Green", "Blue", "Alpha")]
    additive = emitter["blendFuncDestination"] == GL_ONE
    pixels = []
    for tex in texture.getdata():
        alpha = tex[3] / 255 * tint[3]
        colour = [t * k for t, k in zip(tex[:3], tint[:3])]
        if additive:
            mixed = [min(255, b + c * alpha) for b, c in zip(background, colour)]
        else:
            mixed = [b * (1 - alpha) + c * alpha for b, c in zip(background, colour)]
        pixels.append(tuple(round(v) for v in mixed) + (255 if tex[3] > 64 else 0,))
    blended = Image.new("RGBA", texture.size)
    blended.putdata(pixels)
    return blended


def mean_colour(relative):
    return picture(relative).convert("RGB").resize((1, 1), Image.BOX).getpixel((0, 0))


class ParticleVisibility(unittest.TestCase):
    def test_every_effect_stands_out_on_the_light_backgrounds(self):
        backgrounds = [(255, 255, 255)] + [mean_colour(relative) for relative in BACKGROUNDS]
        folder = os.path.join(RESOURCES, "particle")
        names = sorted(f for f in os.listdir(folder) if f.endswith(".plist") and f not in NOT_ON_LIGHT_BACKGROUNDS)
        self.assertTrue(names)
        for name in names:
            with open(os.path.join(folder, name), "rb") as stream:
                emitter = plistlib.load(stream)
            texture = picture(os.path.join("particle", emitter["textureFileName"]))
            for background in backgrounds:
                with self.subTest(particle=name, background=background):
                    plain = Image.new("RGBA", texture.size, tuple(background) + (255,))
                    distance = colour_distance(plain, particle_over(background, texture, emitter))
                    self.assertGreaterEqual(distance, PARTICLE_PLAINLY_VISIBLE)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    RESOURCES = sys.argv[1]
    sys.path.insert(0, sys.argv[2])
    from salon import makeup  # noqa: E402
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:])
