"""Turns SVG text into pictures and writes them byte-for-byte reproducibly."""

import io
import os
import subprocess

from PIL import Image


def svg_to_image(document):
    """Renders an SVG document with rsvg-convert and returns an RGBA picture."""
    result = subprocess.run(["rsvg-convert", "-f", "png"], input=document.encode("utf-8"),
                            capture_output=True, check=True)
    return Image.open(io.BytesIO(result.stdout)).convert("RGBA")


def whole(image, name):
    """`image` itself, when no visible pixel lies on its edge; a drawing that reaches the edge
    was cut there, so that stops the build."""
    x0, y0, x1, y1 = image.getchannel("A").getbbox() or (1, 1, 1, 1)
    cut = [edge for edge, reached in (("left", x0 == 0), ("top", y0 == 0), ("right", x1 == image.width),
                                      ("bottom", y1 == image.height)) if reached]
    if cut:
        raise ValueError(f"{name} is cut at the {' and '.join(cut)} edge of its {image.width} x {image.height} canvas")
    return image


def save(image, out_dir, relative):
    """Writes a picture as PNG or JPEG (by extension) without metadata; returns the path."""
    target = os.path.join(out_dir, relative)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    if relative.endswith(".jpg"):
        background = Image.new("RGB", image.size, (255, 255, 255))
        background.paste(image, mask=image.split()[3])
        background.save(target, "JPEG", quality=88, optimize=True)
    else:
        image.save(target, "PNG", optimize=True)
    return target


def render_to(out_dir, relative, drawing):
    """Writes an SVG document, or a picture already drawn from one, as `relative`."""
    image = drawing if isinstance(drawing, Image.Image) else svg_to_image(drawing)
    return save(image, out_dir, relative)
