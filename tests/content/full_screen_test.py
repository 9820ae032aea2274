#!/usr/bin/env python3
"""The scenes' backgrounds and the loading screens, shown centred on the 640 x 960 design area,
cover every screen shape the game runs on: from the widest tablet (3:4) to the tallest phone
(9:21).

    full_screen_test.py <Resources folder>
"""

import math
import os
import sys
import unittest

from PIL import Image

RESOURCES = None
DESIGN_W, DESIGN_H = 640, 960
WIDEST, TALLEST = 3 / 4, 9 / 21   # width over height
FULL_SCREEN = ["content/bg/bg_home.png", "content/bg/bg2.png", "content/bg/bg3.png", "content/bg/bg_dress.jpg",
               "content/bg/bg5.png", "content/bg/bg6.png", "content/pemo_loading/loading_bg.jpg",
               "content/pemo_loading/loading_pemo.png"]


class FullScreenPictures(unittest.TestCase):
    def test_every_background_covers_the_widest_and_the_tallest_screen(self):
        need = (math.ceil(DESIGN_H * WIDEST), math.ceil(DESIGN_W / TALLEST))
        for relative in FULL_SCREEN:
            with self.subTest(picture=relative), Image.open(os.path.join(RESOURCES, relative)) as image:
                self.assertGreaterEqual(image.width, need[0])
                self.assertGreaterEqual(image.height, need[1])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    RESOURCES = sys.argv[1]
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[2:])
