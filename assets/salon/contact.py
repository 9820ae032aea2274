"""Contact sheets: one page per content folder with every picture and its name, for review."""

import os

from PIL import Image, ImageDraw, ImageFont

CELL, LABEL, COLUMNS = 220, 34, 5


def _checker(size):
    tile = Image.new("RGBA", size, (236, 236, 244, 255))
    draw = ImageDraw.Draw(tile)
    for y in range(0, size[1], 16):
        for x in range((y // 16) % 2 * 16, size[0], 32):
            draw.rectangle((x, y, x + 15, y + 15), fill=(222, 222, 234, 255))
    return tile


def write_sheets(root, pictures, out_dir, font_path):
    """pictures: relative paths under root. Writes one PNG per folder into out_dir."""
    folders = {}
    for relative in sorted(pictures):
        folders.setdefault(os.path.dirname(relative), []).append(relative)
    font = ImageFont.truetype(font_path, 14)
    os.makedirs(out_dir, exist_ok=True)
    for folder, items in sorted(folders.items()):
        rows = (len(items) + COLUMNS - 1) // COLUMNS
        sheet = Image.new("RGBA", (COLUMNS * CELL, rows * (CELL + LABEL) + 40), (255, 255, 255, 255))
        draw = ImageDraw.Draw(sheet)
        draw.text((10, 10), folder + "/", fill=(107, 58, 85, 255), font=ImageFont.truetype(font_path, 20))
        for index, relative in enumerate(items):
            x, y = index % COLUMNS * CELL, 40 + index // COLUMNS * (CELL + LABEL)
            with Image.open(os.path.join(root, relative)) as source:
                picture = source.convert("RGBA")
            size = picture.size
            picture.thumbnail((CELL - 12, CELL - 12))
            cell = _checker((CELL - 8, CELL - 8))
            cell.alpha_composite(picture, ((cell.width - picture.width) // 2, (cell.height - picture.height) // 2))
            sheet.paste(cell, (x + 4, y + 4))
            draw.text((x + 6, y + CELL - 2), f"{os.path.basename(relative)}  {size[0]}x{size[1]}",
                      fill=(60, 40, 60, 255), font=font)
        name = (folder or "root").replace("/", "_") + ".png"
        sheet.convert("RGB").save(os.path.join(out_dir, name), "PNG", optimize=True)
