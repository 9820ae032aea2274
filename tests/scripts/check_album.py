"""Checks that the album folder holds at least one photo, every file in it a decodable JPEG of
the given size. Usage: check_album.py FOLDER WIDTH HEIGHT"""

import os
import sys

from PIL import Image


def main(folder, width, height):
    names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    if not names:
        print(f"no photo in {folder}")
        return 1
    for name in names:
        path = os.path.join(folder, name)
        with Image.open(path) as photo:
            photo.load()
            if photo.format != "JPEG" or photo.size != (width, height):
                print(f"{name}: {photo.format} {photo.size}, expected a {width}x{height} JPEG")
                return 1
        print(f"{name}: {width}x{height} JPEG")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3])))
