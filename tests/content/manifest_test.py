#!/usr/bin/env python3
"""Checks the generated Resources/ against assets/manifest.txt and checks that every layout,
armature, atlas and particle file in it is well formed and refers only to files that exist.

    manifest_test.py <Resources folder> <manifest file> <font file>
"""

import base64
import gzip
import json
import os
import plistlib
import re
import sys
import unittest
import zlib

from PIL import Image, ImageFont

RESOURCES = MANIFEST = FONT = None
PICTURE_FIELDS = ("image", "normal", "pressed", "disabled", "backgroundImage", "background",
                  "backgroundSelected", "cross")


def expand(text):
    """Expands {m} to the model numbers and {i=a..b} to a range; several copies of the same
    placeholder take the same value."""
    match = re.search(r"\{i=(\d+)\.\.(\d+)\}", text)
    if match:
        first, last = int(match.group(1)), int(match.group(2))
        return [t for n in range(first, last + 1) for t in expand(text.replace(match.group(0), str(n)))]
    if "{m}" in text:
        return [text.replace("{m}", str(n)) for n in (1, 2, 3)]
    return [text]


def read_manifest(path):
    entries = []
    with open(path, encoding="utf-8") as stream:
        for number, line in enumerate(stream, 1):
            line = line.strip()
            if line and not line.startswith("#"):
                for expanded in expand(line):
                    entries.append((number, [field.strip() for field in expanded.split(" | ")]))
    return entries


def load_json(relative):
    with open(os.path.join(RESOURCES, relative), encoding="utf-8") as stream:
        return json.load(stream)


def walk(widget, parent=None):
    yield widget, parent
    for child in widget.get("children", []):
        yield from walk(child, widget)


def find_widget(layout, name):
    return next(((w, p) for w, p in walk(layout["root"]) if w.get("name") == name), (None, None))


LOGICS = {"OperateLogic", "OperateLogic_rect", "Logic_MakeUp", "Logic_1", "Logic_1_ext", "Logic_2", "Logic_2_ext",
          "Logic_3", "Logic_4", "Logic_5", "Logic_5_ext", "Logic_6", "Logic_7", "Logic_8", "Logic_9", "Logic_10",
          "Logic_11", "Logic_12"}
EFFECTS = {
    "defaultEffect": {"Default_1", "Default_2", "Default_3", "Default_4", "DefaultShadow_1", "DefaultShadow_3",
                      "DefaultShadow_4", "DefaultShadow_6", "DefaultShadow_7", "DefaultNext", "none"},
    "beforeEffect": {"BeforeEffect_None", "BeforeEffect_3", "Before_1", "Before_2", "Before_3", "BeforeNext", "none"},
    "usingEffect": {"Using_%d" % n for n in range(1, 7)} | {"UsingShadow_%d" % n for n in range(3, 12)} | {"none"},
    "afterEffect": {"After_%d" % n for n in range(1, 7)} | {"AfterShadow_1", "AfterShadow_2", "AfterShadow_4",
                                                          "AfterNext", "none"},
    "clickEffect": {"Click_%d" % n for n in range(1, 5)} | {"ClickShadow_1", "ClickShadow_2", "ClickShadow_3", "none"},
}
ONE_BONE = {"Logic_1", "Logic_9", "Logic_2", "Logic_2_ext", "Logic_3", "Logic_1_ext", "Logic_5_ext", "Logic_10",
            "Logic_12"}
AREA_BONES = {"Logic_5", "Logic_6", "Logic_8"}
TOOL_COLUMNS = ["defaultImg", "selectImg", "useImg", "page", "defaultEffect", "beforeEffect", "usingEffect",
                "afterEffect", "clickEffect", "logic", "particle", "boneName", "soundLoop", "soundClick",
                "dragPoint", "responsePoint", "actionPoint", "targetPath", "brushPath"]


def csv_rows(data):
    """Rows of a tool configuration file, read the way the game reads it: rows cut at CR (the LF
    of CR LF dropped), fields cut at commas, a field opening with a quote running to the next."""
    rows = []
    for number, piece in enumerate(data.split("\r")):
        if number and piece.startswith("\n"):
            piece = piece[1:]
        if not piece:
            continue
        fields, i = [], 0
        while True:
            if piece.startswith('"', i):
                end = piece.find('"', i + 1)
                fields.append(piece[i + 1:end] if end >= 0 else "")
                i = end + 2 if end >= 0 else i + 1
            else:
                end = piece.find(",", i)
                fields.append(piece[i:] if end < 0 else piece[i:end])
                i = len(piece) + 1 if end < 0 else end + 1
            if i > len(piece):
                break
        rows.append(fields)
    return rows


def braced(text):
    """The names of a brace list, or None when the text does not have the brace form."""
    start, end = text.find("{"), text.find("}")
    if start < 0 or end < start or end == start + 1 or "{" in text[start + 1:end]:
        return None
    return text[start + 1:end].split(",")


def valid_file(relative):
    """None when the file is a sound picture or document the engine can read, else why not."""
    path = os.path.join(RESOURCES, relative)
    if not os.path.isfile(path) or os.path.getsize(path) == 0:
        return "missing or empty"
    if relative.endswith((".png", ".jpg")):
        try:
            with Image.open(path) as image:
                image.verify()
        except Exception as error:  # noqa: BLE001 - any decoding failure is the finding
            return f"not a picture: {error}"
        return None
    if relative.endswith(".mp3"):
        with open(path, "rb") as stream:
            head = stream.read(4)
        if not (head.startswith(b"ID3") or (head[0] == 0xFF and head[1] & 0xE0 == 0xE0)):
            return "not an MP3 stream"
    return None


class Manifest(unittest.TestCase):
    def test_entries(self):
        for line, fields in read_manifest(MANIFEST):
            kind = fields[0]
            with self.subTest(line=line, entry=" | ".join(fields)):
                getattr(self, "check_" + kind)(*fields[1:])

    def check_file(self, relative):
        self.assertIsNone(valid_file(relative), relative)

    def check_widget(self, layout_path, kind, name, *options):
        widget, parent = find_widget(load_json(layout_path), name)
        self.assertIsNotNone(widget, f"no widget {name}")
        if kind != "*":
            self.assertEqual(widget["type"], kind)
        for option in options:
            if option.startswith("parent="):
                self.assertEqual(parent and parent.get("name"), option[len("parent="):], "not a direct child")
            elif option == "hidden":
                self.assertFalse(widget.get("visible", True), "should be hidden at first")
            else:
                self.fail(f"unknown option {option}")

    def check_xorder(self, layout_path, names):
        layout = load_json(layout_path)
        xs = [find_widget(layout, name)[0]["position"][0] for name in names.split()]
        self.assertEqual(xs, sorted(xs))
        self.assertEqual(len(set(xs)), len(xs), "two widgets share a place")

    def check_fits(self, layout_path, name, text):
        label = find_widget(load_json(layout_path), name)[0]
        width, height = label["size"]
        font = ImageFont.truetype(FONT, label["fontSize"])
        lines = wrapped_lines(text, font, width)
        self.assertTrue(all(font.getlength(line) <= width for line in lines), "a word is wider than the label")
        self.assertLessEqual(len(lines) * label["fontSize"] * 1.3, height, f"{len(lines)} lines do not fit")

    def _armature(self, export, name):
        document = load_json(export)
        armature = next((a for a in document["armatures"] if a["name"] == name), None)
        self.assertIsNotNone(armature, f"no armature {name}")
        return document, armature

    def check_animation(self, export, name, animation):
        _, armature = self._armature(export, name)
        self.assertIn(animation, [a["name"] for a in armature["animations"]])

    def check_bone(self, export, name, bone):
        _, armature = self._armature(export, name)
        self.assertIn(bone, [b["name"] for b in armature["bones"]])

    def check_atlas(self, export, picture):
        document = load_json(export)
        folder = os.path.dirname(export)
        images = [load_json(os.path.join(folder, a))["image"] for a in document["atlases"]]
        self.assertIn(picture, images)

    def check_first_atlas(self, export, picture):
        document = load_json(export)
        self.assertTrue(document["atlases"], "no atlas")
        first = load_json(os.path.join(os.path.dirname(export), document["atlases"][0]))
        self.assertEqual(first["image"], picture)

    def check_icons(self, folder, count):
        """The grids count the picture files of an icon folder and number them from 1."""
        pictures = sorted(f for f in os.listdir(os.path.join(RESOURCES, folder)) if f.endswith((".png", ".jpg")))
        self.assertEqual(sorted(pictures), sorted(f"{n}.png" for n in range(1, int(count) + 1)))
        for picture in pictures:
            self.assertIsNone(valid_file(f"{folder}/{picture}"), picture)

    def check_items(self, folder, numbers):
        first, last = map(int, numbers.split(".."))
        for n in range(first, last + 1):
            with self.subTest(item=n):
                self.assertTrue(valid_file(f"{folder}/{n}.png") is None or valid_file(f"{folder}/{n}_1.png") is None,
                                f"item {n} has no picture")

    def check_tools(self, config, export, name):
        with open(os.path.join(RESOURCES, config), "rb") as stream:
            rows = csv_rows(stream.read().decode("utf-8"))
        header, data = rows[0], rows[1:]
        self.assertEqual(sorted(header), sorted(TOOL_COLUMNS))
        self.assertTrue(data, "no tools")
        bones = [b["name"] for b in self._armature(export, name)[1]["bones"]]
        pages = 0
        for number, cells in enumerate(data, 2):
            row = dict(zip(header, cells + [""] * (len(header) - len(cells))))
            with self.subTest(row=number):
                self.assertEqual(len(cells), len(header), "cell count")
                for column in ("defaultImg", "selectImg", "useImg", "particle", "soundLoop", "soundClick", "brushPath"):
                    if row[column] or column == "defaultImg":
                        self.assertIsNone(valid_file(row[column]), f"{column} {row[column]}")
                for column, names in EFFECTS.items():
                    self.assertIn(row[column], names, column)
                self.assertIn(row["logic"], LOGICS)
                page = int(row["page"])
                self.assertLessEqual(page, pages + 1, "a page is named before the page before it")
                pages = max(pages, page)
                for column in ("dragPoint", "responsePoint", "actionPoint"):
                    parts = braced(row[column])
                    self.assertTrue(parts and len(parts) == 2 and all(0 <= float(v) <= 1 for v in parts), column)
                logic, bone, target = row["logic"], row["boneName"], row["targetPath"]
                if logic in ONE_BONE:
                    self.assertIn(bone, bones)
                if logic in AREA_BONES:
                    self.assertTrue(any(bone in b for b in bones), f"no bone contains {bone}")
                if logic == "Logic_11":
                    names = braced(bone)
                    self.assertTrue(names, "not a brace list")
                    self.assertLessEqual(set(names), set(bones))
                if logic in ("Logic_10", "Logic_12"):
                    self.assertIsNone(valid_file(f"content/makeup/{target}/1.png"), target)
                if target.endswith(".png"):
                    self.assertIsNone(valid_file(target), target)
                elif target:
                    self.assertTrue(os.path.isdir(os.path.join(RESOURCES, "content/makeup", target, "icon")), target)


def resource_files(suffixes):
    for folder, _, files in os.walk(RESOURCES):
        for file in sorted(files):
            if file.endswith(suffixes):
                yield os.path.relpath(os.path.join(folder, file), RESOURCES)


class WellFormed(unittest.TestCase):
    """Every generated document is readable and points only at files that exist."""

    def test_layouts_name_existing_pictures(self):
        layouts = [r for r in resource_files((".json",)) if load_json(r).get("format") == "ui-layout"]
        self.assertTrue(layouts)
        for relative in layouts:
            layout = load_json(relative)
            self.assertEqual(layout["version"], 1)
            names = [w["name"] for w, _ in walk(layout["root"])]
            self.assertEqual(len(names), len(set(names)), f"{relative}: duplicate widget names")
            for widget, _ in walk(layout["root"]):
                for field in PICTURE_FIELDS:
                    if widget.get(field):
                        with self.subTest(layout=relative, widget=widget["name"], field=field):
                            self.assertIsNone(valid_file(widget[field]), widget[field])

    def test_atlases_hold_their_frames(self):
        atlases = [r for r in resource_files((".json",)) if load_json(r).get("format") == "atlas"]
        self.assertTrue(atlases)
        for relative in atlases:
            with self.subTest(atlas=relative):
                document = load_json(relative)
                with Image.open(os.path.join(RESOURCES, os.path.dirname(relative), document["image"])) as image:
                    self.assertEqual(list(image.size), document["size"])
                boxes = []
                for name, frame in document["frames"].items():
                    x, y, w, h = frame["rect"]
                    if frame["rotated"]:
                        w, h = h, w
                    self.assertTrue(0 <= x and 0 <= y and x + w <= document["size"][0] and y + h <= document["size"][1], name)
                    source_w, source_h = frame["sourceSize"]
                    self.assertLessEqual(abs(frame["offset"][0]) * 2, source_w - frame["rect"][2] + 1e-6, name)
                    self.assertLessEqual(abs(frame["offset"][1]) * 2, source_h - frame["rect"][3] + 1e-6, name)
                    boxes.append((x, y, w, h, name))
                for i, a in enumerate(boxes):
                    for b in boxes[i + 1:]:
                        overlap = a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]
                        self.assertFalse(overlap, f"{a[4]} overlaps {b[4]}")

    def test_armatures_show_existing_frames(self):
        for relative in resource_files((".ExportJson",)):
            with self.subTest(export=relative):
                document = load_json(relative)
                self.assertEqual((document["format"], document["version"]), ("armature", 1))
                folder = os.path.dirname(relative)
                frames = set()
                for atlas in document["atlases"]:
                    frames.update(load_json(os.path.join(folder, atlas))["frames"])
                for armature in document["armatures"]:
                    seen = set()
                    for bone in armature["bones"]:
                        self.assertTrue(bone["parent"] == "" or bone["parent"] in seen, f"{bone['name']} before its parent")
                        seen.add(bone["name"])
                        for display in bone["displays"]:
                            if display["type"] == "image":
                                self.assertIn(display["name"], frames)
                    for animation in armature["animations"]:
                        self.assertLessEqual(set(animation["bones"]), seen, animation["name"])
                        for track in animation["bones"].values():
                            frames_at = [k["frame"] for k in track]
                            self.assertEqual(frames_at, sorted(frames_at), animation["name"])
                            self.assertLessEqual(frames_at[-1], animation["duration"], animation["name"])

    def test_particles_have_a_texture(self):
        plists = list(resource_files((".plist",)))
        self.assertTrue(plists)
        for relative in plists:
            with self.subTest(particle=relative):
                with open(os.path.join(RESOURCES, relative), "rb") as stream:
                    emitter = plistlib.load(stream)
                self.assertGreater(emitter["maxParticles"], 0)
                beside = os.path.join(os.path.dirname(relative), emitter["textureFileName"])
                self.assertIsNone(valid_file(beside), beside)
                packed = base64.b64decode(emitter["textureImageData"])
                png = gzip.decompress(packed) if packed[:2] == b"\x1f\x8b" else zlib.decompress(packed)
                self.assertTrue(png.startswith(b"\x89PNG"))


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    RESOURCES, MANIFEST, FONT = sys.argv[1:4]
    # The generator's own wrapping, which its screen mock-ups draw with.
    sys.path.insert(0, os.path.dirname(os.path.abspath(MANIFEST)))
    from salon.contact import wrapped_lines  # noqa: E402
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[4:])
