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
