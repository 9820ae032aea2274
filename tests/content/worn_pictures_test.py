#!/usr/bin/env python3
"""Every picture the girl wears (the clothes of the dress-up stage, the eyes, hair styles,
jewellery and make-up colours of the make-up stage) holds its whole drawing: no visible pixel
lies on its edge, where the drawing would have been cut.

    worn_pictures_test.py <Resources folder>
"""

import os
import sys
import unittest

from PIL import Image

RESOURCES = None
STAGES = ("content/dress", "content/makeup")
NOT_WORN = {"icon", "tool"}  # folders of the grids' icons and the tools' pictures


def worn_pictures():
    for stage in STAGES:
        root = os.path.join(RESOURCES, stage)
        for category in sorted(os.listdir(root)):
            folder = os.path.join(root, category)
            if category in NOT_WORN or not os.path.isdir(folder):
                continue
            for name in sorted(os.listdir(folder)):
                if name.endswith(".png"):
                    yield f"{stage}/{category}/{name}"


def cut_edges(image):
    x0, y0, x1, y1 = image.getchannel("A").getbbox() or (1, 1, 1, 1)
    return [edge for edge, reached in (("left", x0 == 0), ("top", y0 == 0), ("right", x1 == image.width),
                                      ("bottom", y1 == image.height)) if reached]


class WornPictures(unittest.TestCase):
    def test_no_worn_picture_is_cut_at_its_edge(self):
        pictures = list(worn_pictures())
        self.assertGreater(len(pictures), 100)
        for relative in pictures:
            with self.subTest(picture=relative):
                image = Image.open(os.path.join(RESOURCES, relative)).convert("RGBA")
                self.assertEqual(cut_edges(image), [])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    RESOURCES = sys.argv[1]
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[2:])
