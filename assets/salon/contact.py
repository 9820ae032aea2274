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


def _draw_widget(canvas, root, widget, origin, font_path):
    """Pastes a widget and its children; origin is the parent's bottom-left in canvas pixels."""
    if not widget.get("visible", True):
        return
    w, h = widget["size"]
    ax, ay = widget["anchor"]
    x = origin[0] + widget["position"][0] - ax * w
    y_bottom = origin[1] - widget["position"][1] + ay * h
    picture = widget.get("image") or widget.get("normal") or widget.get("background") or widget.get("backgroundImage")
    if widget["type"] == "Panel" and widget.get("color"):
        overlay = Image.new("RGBA", (int(w), int(h)), tuple(widget["color"]) + (widget.get("opacity", 255),))
        canvas.alpha_composite(overlay, (int(x), int(y_bottom - h)))
    if picture:
        with Image.open(os.path.join(root, picture)) as source:
            image = source.convert("RGBA")
        canvas.alpha_composite(image, (int(x), int(y_bottom - image.height)))
    if widget["type"] == "Text":
        draw = ImageDraw.Draw(canvas)
        font = ImageFont.truetype(font_path, widget["fontSize"])
        draw.multiline_text((x + w / 2, y_bottom - h / 2), "\n".join(wrapped_lines(widget["text"], font, w)), font=font,
                            fill=tuple(widget["color"]), anchor="mm", align="center")
    for child in widget.get("children", []):
        _draw_widget(canvas, root, child, (x, y_bottom), font_path)


def wrapped_lines(text, font, width):
    """`text` broken into lines at spaces, each at most `width` wide in `font` unless a single word
    is wider, as the screen mock-ups draw a layout's text."""
    lines, current = [], ""
    for word in text.split():
        trial = (current + " " + word).strip()
        if font.getlength(trial) <= width or not current:
            current = trial
        else:
            lines.append(current)
            current = word
    return lines + ([current] if current else [])


def compose_screen(root, layout, background, extra, out_path, font_path):
    """A mock-up of a screen: background centred, then the layout's visible widgets, then extra
    (picture, x, y[, scale]) pictures centred at design points, the way the scenes place them."""
    design = layout["designSize"]
    canvas = Image.new("RGBA", tuple(design), (40, 30, 50, 255))
    if background:
        with Image.open(os.path.join(root, background)) as source:
            image = source.convert("RGBA")
        canvas.alpha_composite(image, ((design[0] - image.width) // 2, (design[1] - image.height) // 2))
    for picture, x, y, *scale in extra:
        with Image.open(os.path.join(root, picture)) as source:
            image = source.convert("RGBA")
        if scale:
            image = image.resize((max(1, round(image.width * scale[0])), max(1, round(image.height * scale[0]))),
                                 Image.LANCZOS)
        canvas.alpha_composite(image, (int(x - image.width / 2), int(design[1] - y - image.height / 2)))
    _draw_widget(canvas, root, layout["root"], (0, design[1]), font_path)
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    canvas.convert("RGB").save(out_path, "PNG", optimize=True)
