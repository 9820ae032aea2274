"""Our atlas packer: trims transparent margins, packs with MaxRects (best short side fit) with
padding, and writes the picture and its atlas JSON (frame rectangles top-left origin, offsets
in points with y up)."""

import json
import os

from PIL import Image

PADDING = 2


def trim(image):
    """Returns (trimmed picture, left, top) of the smallest box holding every visible pixel."""
    box = image.getchannel("A").getbbox()
    if box is None:
        return image.crop((0, 0, 1, 1)), 0, 0
    return image.crop(box), box[0], box[1]


class MaxRects:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.free = [(0, 0, width, height)]

    def insert(self, w, h):
        best = None
        for fx, fy, fw, fh in self.free:
            if w <= fw and h <= fh:
                score = (min(fw - w, fh - h), max(fw - w, fh - h))
                if best is None or score < best[0]:
                    best = (score, (fx, fy, w, h))
        if best is None:
            return None
        placed = best[1]
        self._split(placed)
        return placed

    def _split(self, used):
        ux, uy, uw, uh = used
        result = []
        for rect in self.free:
            fx, fy, fw, fh = rect
            if ux >= fx + fw or ux + uw <= fx or uy >= fy + fh or uy + uh <= fy:
                result.append(rect)
                continue
            if ux > fx:
                result.append((fx, fy, ux - fx, fh))
            if ux + uw < fx + fw:
                result.append((ux + uw, fy, fx + fw - ux - uw, fh))
            if uy > fy:
                result.append((fx, fy, fw, uy - fy))
            if uy + uh < fy + fh:
                result.append((fx, uy + uh, fw, fy + fh - uy - uh))
        self.free = [r for r in result if not any(_contains(o, r) for o in result if o is not r)]
        self.free = sorted(set(self.free))


def _contains(outer, inner):
    ox, oy, ow, oh = outer
    ix, iy, iw, ih = inner
    return ox <= ix and oy <= iy and ix + iw <= ox + ow and iy + ih <= oy + oh and outer != inner


def _try_pack(trimmed, width, height):
    packer = MaxRects(width, height)
    places = {}
    for name, (image, _, _, _) in sorted(trimmed.items(), key=lambda kv: (-kv[1][0].height, kv[0])):
        spot = packer.insert(image.width + PADDING, image.height + PADDING)
        if spot is None:
            return None
        places[name] = spot[:2]
    return places


def pack(frames, max_size=2048):
    """frames: {name: RGBA picture}. Returns (atlas picture, frame records) in the smallest
    power-of-two square-or-double box that holds them."""
    trimmed = {}
    for name, image in frames.items():
        cut, left, top = trim(image)
        trimmed[name] = (cut, left, top, image.size)
    sizes = sorted({(w, h) for w in _powers(max_size) for h in _powers(max_size) if w <= h <= 2 * w or h <= w <= 2 * h},
                   key=lambda wh: (wh[0] * wh[1], wh))
    for width, height in sizes:
        places = _try_pack(trimmed, width, height)
        if places is not None:
            break
    else:
        raise ValueError("frames do not fit in an atlas of %d" % max_size)
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    records = {}
    for name in sorted(trimmed):
        cut, left, top, (sw, sh) = trimmed[name]
        x, y = places[name]
        sheet.paste(cut, (x, y))
        offset_x = (left + cut.width / 2) - sw / 2
        offset_y = sh / 2 - (top + cut.height / 2)
        records[name] = {"rect": [x, y, cut.width, cut.height], "rotated": False,
                         "offset": [round(offset_x, 2), round(offset_y, 2)], "sourceSize": [sw, sh]}
    return sheet, records


def _powers(limit):
    size = 32
    while size <= limit:
        yield size
        size *= 2


def write(out_dir, relative_json, frames):
    """Packs frames and writes '<stem>.png' and '<stem>.json' side by side."""
    from . import render
    sheet, records = pack(frames)
    stem = os.path.splitext(relative_json)[0]
    render.save(sheet, out_dir, stem + ".png")
    document = {"format": "atlas", "version": 1, "image": os.path.basename(stem) + ".png",
                "size": list(sheet.size), "frames": records}
    write_json(out_dir, relative_json, document)


def write_json(out_dir, relative, document):
    target = os.path.join(out_dir, relative)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", encoding="utf-8") as stream:
        json.dump(document, stream, indent=1, sort_keys=False, ensure_ascii=False)
        stream.write("\n")
