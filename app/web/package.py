#!/usr/bin/env python3
"""Packs the browser build into a folder a web server can serve as it is.

    package.py --program DIR --content DIR --first LIST --page FILE [--page FILE ...] --out DIR

--program holds the linked salon.js and salon.wasm, --content the game's content folder, --first
the patterns of the content the first screens need (first_content.txt), and each --page a file of
the page (salon.html, its scripts, the service worker). The content becomes two packages:
first.data, fetched before "Tap to play", and rest.data, which streams in after it.

Every file but the page, the service worker and the web app manifest is named by its content
(salon.<hash>.wasm), so no cache can hand one build's file to another build's page; the page's
loader gets the table of this build's names and package indexes. Beside each file that shrinks
by it go precompressed copies (NAME.br, NAME.gz) for servers that pick one by the request's
Accept-Encoding. The icons of the manifest are drawn from the girl of the home screen.

A second run into the same folder reuses the compressed copies of files that did not change and
removes the files of the earlier build, which build.json lists.
"""

import argparse
import fnmatch
import hashlib
import json
import os
import subprocess
import sys
from io import BytesIO

from PIL import Image, ImageDraw

PROGRAM = ["salon.js", "salon.wasm"]
PACKAGES = ["first.data", "rest.data"]
# Not named by content: the address a visitor opens, the worker the browser checks for updates
# at a fixed address, and the manifest the page links.
PAGE = "salon.html"
WORKER = "sw.js"
MANIFEST = "salon.webmanifest"
BUILD_TABLE = "build.json"
LOADER = "loader.js"
# What the page fetches before "Tap to play" besides itself.
FIRST_STAGE = ["salon.js", "salon.wasm", PACKAGES[0], LOADER]
HASH_DIGITS = 12
# A compressed copy is kept only when it saves at least this share of the file.
LEAST_SAVING = 0.05
ICON_SIZES = [192, 512]
ICON_ART = "content/home/model1_1.png"
ICON_HEAD = (40, 24, 272, 256)  # the girl's head and hair in ICON_ART
ICON_TOP, ICON_BOTTOM = (247, 184, 208), (199, 125, 171)  # the cover's gradient
THEME_COLOUR = "#c77dab"
BACKGROUND_COLOUR = "#f7b8d0"
NAME, SHORT_NAME = "Sparkle Salon", "Salon"


def content_files(content_dir):
    """The game's files under content_dir; hidden files (the generator's list of what it wrote)
    are no content."""
    found = []
    for root, _, names in os.walk(content_dir):
        for name in names:
            if not name.startswith("."):
                found.append(os.path.relpath(os.path.join(root, name), content_dir)
                             .replace(os.sep, "/"))
    return sorted(found)


def read_patterns(path):
    with open(path, encoding="utf-8") as file:
        lines = [line.strip() for line in file]
    return [line for line in lines if line and not line.startswith("#")]


def split_content(files, patterns):
    """The files the first screens need and the rest; a pattern that names nothing is an error."""
    unmatched = [p for p in patterns if not any(fnmatch.fnmatchcase(f, p) for f in files)]
    if unmatched:
        raise SystemExit("package: no content file matches %s" % ", ".join(unmatched))
    first = [f for f in files if any(fnmatch.fnmatchcase(f, p) for p in patterns)]
    chosen = set(first)
    return first, [f for f in files if f not in chosen]


def pack(content_dir, files):
    """The package's bytes and its index: [path, start, end] per file."""
    data, index = bytearray(), []
    for relative in files:
        with open(os.path.join(content_dir, relative), "rb") as file:
            body = file.read()
        index.append([relative, len(data), len(data) + len(body)])
        data += body
    return bytes(data), index


def gradient_square(size):
    image = Image.new("RGBA", (size, size))
    draw = ImageDraw.Draw(image)
    for y in range(size):
        t = y / max(1, size - 1)
        draw.line([(0, y), (size, y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(ICON_TOP, ICON_BOTTOM)))
    return image


def icon(content_dir, size):
    """The home screen's first girl's head on the cover's gradient, inside the middle 80 % that
    a launcher's mask keeps."""
    image = gradient_square(size)
    with Image.open(os.path.join(content_dir, ICON_ART)) as art:
        head = art.convert("RGBA").crop(ICON_HEAD)
    inner = round(size * 0.8)
    head = head.resize((inner, inner), Image.LANCZOS)
    image.alpha_composite(head, ((size - inner) // 2, (size - inner) // 2))
    return image


def png_bytes(image):
    out = BytesIO()
    image.save(out, "PNG", optimize=True)
    return out.getvalue()


def hashed_name(logical, body):
    stem, ext = os.path.splitext(logical)
    return "%s.%s%s" % (stem, hashlib.sha256(body).hexdigest()[:HASH_DIGITS], ext)


def compressed_copies(out_dir, name, reuse):
    """Writes NAME.br and NAME.gz where they save enough; returns their sizes by encoding."""
    path = os.path.join(out_dir, name)
    size = os.path.getsize(path)
    sizes = {}
    for encoding, command in [("br", ["brotli", "-q", "11", "-f", "-o"]), ("gz", None)]:
        target = path + "." + encoding
        if not (reuse and os.path.isfile(target)):
            if command:
                subprocess.run(command + [target, path], check=True)
            else:
                with open(target, "wb") as out:
                    subprocess.run(["gzip", "-9", "-n", "-c", path], stdout=out, check=True)
        if os.path.getsize(target) <= size * (1 - LEAST_SAVING):
            sizes[encoding] = os.path.getsize(target)
        else:
            os.remove(target)
    return sizes


def write(out_dir, name, body):
    path = os.path.join(out_dir, name)
    if os.path.isfile(path):
        with open(path, "rb") as file:
            if file.read() == body:
                return
    with open(path, "wb") as file:
        file.write(body)


def earlier_files(out_dir):
    try:
        with open(os.path.join(out_dir, BUILD_TABLE), encoding="utf-8") as file:
            table = json.load(file)
    except FileNotFoundError:
        return []
    return [name + suffix for name in table["sizes"] for suffix in ["", ".br", ".gz"]]


def read_bytes(path):
    with open(path, "rb") as file:
        return file.read()


def manifest(icons):
    return {
        "name": NAME, "short_name": SHORT_NAME, "start_url": PAGE, "scope": "./",
        "display": "standalone", "orientation": "portrait",
        "theme_color": THEME_COLOUR, "background_color": BACKGROUND_COLOUR,
        "icons": [{"src": name, "sizes": "%dx%d" % (size, size), "type": "image/png", "purpose": "any maskable"}
                  for size, name in icons],
    }


def read_pages(paths):
    pages = {os.path.basename(path): read_bytes(path) for path in paths}
    for required in [PAGE, WORKER, LOADER]:
        if required not in pages:
            raise SystemExit("package: no --page %s" % required)
    return pages


def program_and_content(args):
    """The program's files and the two content packages by name, and the packages' indexes."""
    first, rest = split_content(content_files(args.content), read_patterns(args.first))
    bodies, indexes = {}, {}
    for name, part in zip(PACKAGES, [first, rest]):
        bodies[name], indexes[name] = pack(args.content, part)
    for name in PROGRAM:
        bodies[name] = read_bytes(os.path.join(args.program, name))
    return bodies, indexes


def loader(bodies, indexes, source):
    """The page's loader with this build's table in front: names, sizes, package indexes."""
    table = {"files": {name: hashed_name(name, bodies[name]) for name in PROGRAM + PACKAGES},
             "sizes": {name: len(bodies[name]) for name in PROGRAM + PACKAGES},
             "packages": indexes}
    return ("const salonBuild = %s;\n" % json.dumps(table, separators=(",", ":"))).encode() + source


def build(args):
    """The files named by content (logical name -> bytes), their names, and the fixed-name
    files: the page, the manifest and the service worker, which lists every file to keep."""
    pages = read_pages(args.page)
    bodies, indexes = program_and_content(args)
    for size in ICON_SIZES:
        bodies["icon-%d.png" % size] = png_bytes(icon(args.content, size))
    bodies[LOADER] = loader(bodies, indexes, pages[LOADER])
    # The page's other scripts are named by content too.
    for name in pages:
        if name not in (PAGE, WORKER, LOADER):
            bodies[name] = pages[name]
    names = {logical: hashed_name(logical, body) for logical, body in bodies.items()}
    page = pages[PAGE].decode("utf-8")
    for logical in names:
        page = page.replace('"%s"' % logical, '"%s"' % names[logical])
    icons = [(size, names["icon-%d.png" % size]) for size in ICON_SIZES]
    stable = {PAGE: page.encode("utf-8"), MANIFEST: (json.dumps(manifest(icons), indent=2) + "\n").encode()}
    # A new worker is a new build too: its copy of the files goes under a name of its own.
    identity = "\n".join(sorted(names.values()) + [page, pages[WORKER].decode("utf-8")])
    build_id = hashlib.sha256(identity.encode()).hexdigest()[:HASH_DIGITS]
    kept = [PAGE, MANIFEST] + sorted(names.values())
    stable[WORKER] = ("const kBuild = %s;\nconst kFiles = %s;\n" % (json.dumps(build_id), json.dumps(kept))).encode() + \
        pages[WORKER]
    return names, bodies, stable, build_id


def write_site(out_dir, names, bodies, stable):
    """Writes the files and their compressed copies, removes the earlier build's files, and
    returns the sizes by file name."""
    os.makedirs(out_dir, exist_ok=True)
    before = earlier_files(out_dir)
    sizes = {}
    for logical, name in names.items():
        write(out_dir, name, bodies[logical])
        sizes[name] = {"bytes": len(bodies[logical]), **compressed_copies(out_dir, name, True)}
    for name, body in stable.items():
        write(out_dir, name, body)
        sizes[name] = {"bytes": len(body), **compressed_copies(out_dir, name, False)}
    kept = {name + suffix for name in sizes for suffix in ["", ".br", ".gz"]}
    for name in before:
        if name not in kept and os.path.isfile(os.path.join(out_dir, name)):
            os.remove(os.path.join(out_dir, name))
    return sizes


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--content", required=True)
    parser.add_argument("--first", required=True)
    parser.add_argument("--page", action="append", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args(argv[1:])
    names, bodies, stable, build_id = build(args)
    sizes = write_site(args.out, names, bodies, stable)
    table = {"build": build_id, "files": names, "sizes": sizes,
             "pages": [os.path.basename(path) for path in args.page]}
    write(args.out, BUILD_TABLE, (json.dumps(table, indent=2, sort_keys=True) + "\n").encode())
    total = sum(size["bytes"] for size in sizes.values())
    first_stage = [names[name] for name in FIRST_STAGE]
    print("package: build %s, %d files, %.2f MB; before \"Tap to play\" %.2f MB, %.2f MB as brotli" %
          (build_id, len(sizes), total / 1e6, sum(sizes[n]["bytes"] for n in first_stage) / 1e6,
           sum(sizes[n].get("br", sizes[n]["bytes"]) for n in first_stage) / 1e6))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
