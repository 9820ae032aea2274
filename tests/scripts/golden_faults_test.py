"""The golden comparison of check_shapes.py on copies of a golden picture with faults drawn in:
small faults a parent would see fail, a rasteriser's few levels pass.

    golden_faults_test.py GOLDEN_DIR    the 1536 x 2048 golden pictures
"""

import os
import sys
import tempfile

from PIL import Image, ImageChops, ImageDraw

import check_shapes

# The front girl's forehead just below her fringe on the home screen at 1536 x 2048.
HAIRLINE = [(690, 618), (789, 618)]
DARK = (90, 60, 40)


def hairline(image):
    """About a hundred dark pixels along the girl's hairline."""
    ImageDraw.Draw(image).line(HAIRLINE, fill=DARK, width=1)


def few_levels(image):
    """Every pixel three levels brighter, as another rasteriser may draw it."""
    return ImageChops.add(image, Image.new("RGB", image.size, (3, 3, 3)))


def dark_dots(image):
    """Ten dark pixels: below what the comparison leaves to edge rounding."""
    for i in range(10):
        image.putpixel((700 + 8 * i, 618), DARK)


# name, how the copy is changed (in place, or a new picture returned), whether it must fail
CASES = [
    ("unchanged", lambda image: None, False),
    ("a few levels everywhere", few_levels, False),
    ("ten dark pixels", dark_dots, False),
    ("a dark hairline", hairline, True),
    ("one row shorter", lambda image: image.crop((0, 0, image.width, image.height - 1)), True),
]


def main(argv):
    golden_dir = argv[0]
    # Renewing must never write these faulty copies over the goldens.
    os.environ.pop(check_shapes.RENEW_VARIABLE, None)
    with Image.open(os.path.join(golden_dir, "home.png")) as golden:
        golden = golden.convert("RGB")
    faults = 0
    with tempfile.TemporaryDirectory() as out:
        for name, change, must_fail in CASES:
            copy = golden.copy()
            copy = change(copy) or copy
            for shot in check_shapes.SHOTS["shapes"]:
                with Image.open(os.path.join(golden_dir, shot + ".png")) as picture:
                    (copy if shot == "home" else picture).save(os.path.join(out, shot + ".png"))
            failed = check_shapes.check_golden("shapes", out, golden_dir) > 0
            if failed != must_fail:
                print("%s: the comparison %s" % (name, "failed" if failed else "passed"))
                faults += 1
    print("%d case(s) wrong" % faults if faults else "every case as expected")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
