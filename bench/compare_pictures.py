"""Compares every picture of two test output folders pixel for pixel, to show that a drawing
change left every screenshot as it was.

    /usr/bin/python3 bench/compare_pictures.py BEFORE_DIR AFTER_DIR

Prints one line per picture that differs or exists on one side only, then a summary; exits 1 if
any differs."""

import os
import sys

from PIL import Image, ImageChops

EXTENSIONS = (".png", ".jpg")


def pictures(root):
    found = set()
    for folder, _, files in os.walk(root):
        for name in files:
            if name.endswith(EXTENSIONS):
                found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def differing_pixels(a, b):
    """Differing pixels, -1 for another size; files that are no pictures compare as bytes."""
    try:
        first, second = Image.open(a), Image.open(b)
    except OSError:
        with open(a, "rb") as x, open(b, "rb") as y:
            return 0 if x.read() == y.read() else 1
    with first, second:
        if first.size != second.size:
            return -1
        difference = ImageChops.difference(first.convert("RGBA"), second.convert("RGBA"))
        return sum(1 for pixel in difference.getdata() if any(pixel))


def main(before, after):
    old, new = pictures(before), pictures(after)
    failures = 0
    for relative in sorted(old ^ new):
        print(f"only in {'before' if relative in old else 'after'}: {relative}")
        failures += 1
    for relative in sorted(old & new):
        count = differing_pixels(os.path.join(before, relative), os.path.join(after, relative))
        if count:
            print(f"differs: {relative} ({'size' if count < 0 else f'{count} pixels'})")
            failures += 1
    print(f"{len(old & new)} pictures compared, {failures} differ or are missing")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
