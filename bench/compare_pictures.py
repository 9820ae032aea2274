"""Compares every picture of two test output folders pixel for pixel, to show that a drawing
change left every screenshot as it was.

    /usr/bin/python3 bench/compare_pictures.py BEFORE_DIR AFTER_DIR [--tolerance LEVELS]

Prints one line per picture that differs or exists on one side only, then a summary; exits 1 if
any differs. With --tolerance, a pixel differs only when a channel differs by more than LEVELS
(in a JPEG, by more than JPEG_SPREAD times LEVELS); the largest difference is printed."""

import os
import sys

from PIL import Image, ImageChops

EXTENSIONS = (".png", ".jpg")
# A JPEG encoder spreads a change of one level in a pixel over its 8 x 8 block, where it comes
# out as up to a few levels in its neighbours.
JPEG_SPREAD = 8


def pictures(root):
    found = set()
    for folder, _, files in os.walk(root):
        for name in files:
            if name.endswith(EXTENSIONS):
                found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def differing_pixels(a, b, tolerance):
    """Pixels differing by more than `tolerance` levels, -1 for another size, and the largest
    difference; files that are no pictures compare as bytes."""
    try:
        first, second = Image.open(a), Image.open(b)
    except OSError:
        with open(a, "rb") as x, open(b, "rb") as y:
            return (0, 0) if x.read() == y.read() else (1, 255)
    if a.endswith(".jpg"):
        tolerance *= JPEG_SPREAD
    with first, second:
        if first.size != second.size:
            return -1, 255
        difference = ImageChops.difference(first.convert("RGBA"), second.convert("RGBA"))
        largest = max(high for _, high in difference.getextrema())
        count = sum(1 for pixel in difference.getdata() if max(pixel) > tolerance)
        return count, largest


def main(before, after, tolerance=0):
    old, new = pictures(before), pictures(after)
    failures = 0
    largest = 0
    for relative in sorted(old ^ new):
        print(f"only in {'before' if relative in old else 'after'}: {relative}")
        failures += 1
    for relative in sorted(old & new):
        count, difference = differing_pixels(os.path.join(before, relative),
                                             os.path.join(after, relative), tolerance)
        largest = max(largest, difference)
        if count:
            print(f"differs: {relative} ({'size' if count < 0 else f'{count} pixels'})")
            failures += 1
    print(f"{len(old & new)} pictures compared, {failures} differ or are missing; "
          f"largest difference {largest} levels (tolerance {tolerance})")
    return 1 if failures else 0


if __name__ == "__main__":
    arguments = sys.argv[1:]
    levels = 0
    if len(arguments) == 4 and arguments[2] == "--tolerance" and arguments[3].isdigit():
        levels = int(arguments[3])
        arguments = arguments[:2]
    if len(arguments) != 2:
        sys.exit(__doc__)
    sys.exit(main(arguments[0], arguments[1], levels))
