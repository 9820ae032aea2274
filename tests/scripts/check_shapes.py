"""Checks what shapes.txt left behind on one frame shape.

    check_shapes.py layout OUT          the screens' layouts in the state dumps of OUT
    check_shapes.py golden OUT GOLDEN   the screenshots of OUT against the golden pictures
    check_shapes.py golden OUT GOLDEN --update   writes the golden pictures anew

Layout: on every dumped screen the top-level widgets of each layout (the children of its root,
looking through panels that cover the whole screen) must not overlap and must lie on the screen;
the buttons kept at the top edge must stand within 30 units of it and the controls kept at the
bottom within 30 units of the bottom; on the home screen the title must stay clear of the girls.

Golden: each screenshot is scaled down to GOLDEN_WIDTH pixels wide and compared with its golden
picture; a mismatch or a missing golden writes NAME.actual.png next to the screenshot. Small
differences of a few levels (another rasteriser version) pass; a moved or missing widget does not.
With SALON_UPDATE_GOLDEN set (and not 0) in the environment, a mismatching or missing golden is
replaced by the screenshot instead, and the others are left as they are.
"""

import json
import os
import sys

from PIL import Image, ImageChops

DUMPS = ["home", "home_chosen", "spa_open", "spa_page", "makeup_list", "dress_categories", "dress_grid",
         "photo", "photo_preview"]
SHOTS = ["home", "home_chosen", "exit_question", "loading", "spa_open", "spa_page", "makeup_list",
         "dress_categories", "dress_grid", "photo", "photo_preview"]
ROOTS = ["home_root", "spa_root", "make_root", "dress_root", "show_root", "show2_root"]
TOP_BUTTONS = ["public_btn_back", "public_btn_next", "public_btn_close"]
BOTTOM_CONTROLS = ["btn_home_more", "btn_home_music", "home_btn_play", "public_btn_more", "btn_bg",
                   "btn_photo2"]
EDGE_DISTANCE = 30
SLACK = 0.5  # rounding of the dumped boxes
GOLDEN_WIDTH = 240
# Per channel, on the scaled-down pictures.
MEAN_LEVELS = 1.0
PIXEL_LEVELS = 48
PIXEL_SHARE = 0.002


def box(node):
    x, y, w, h = node["bounds"]
    return x, y, x + w, y + h


def shown(nodes):
    """Every node shown with its parents (visible, not wholly faded out), parents first."""
    stack = [nodes]
    while stack:
        node = stack.pop(0)
        if node.get("visible", True) and node.get("opacity", 255) > 0:
            yield node
            stack = list(node.get("children", [])) + stack


def covers_screen(node, screen):
    x0, y0, x1, y1 = box(node)
    return node["class"] == "eng::ui::Layout" and x0 <= SLACK and y0 <= SLACK and \
        x1 >= screen[0] - SLACK and y1 >= screen[1] - SLACK


def top_level(root, screen):
    found = []
    for child in root.get("children", []):
        if not child.get("visible", True) or child.get("opacity", 255) == 0:
            continue
        if covers_screen(child, screen):
            found += top_level(child, screen)
        else:
            found.append(child)
    return found


def overlap(a, b):
    ax0, ay0, ax1, ay1 = box(a)
    bx0, by0, bx1, by1 = box(b)
    return min(ax1, bx1) - max(ax0, bx0) > SLACK and min(ay1, by1) - max(ay0, by0) > SLACK


def inside(a, b):
    """Whether a's box lies wholly in b's (a part of b, like the photo in its frame)."""
    ax0, ay0, ax1, ay1 = box(a)
    bx0, by0, bx1, by1 = box(b)
    return ax0 >= bx0 - SLACK and ay0 >= by0 - SLACK and ax1 <= bx1 + SLACK and ay1 <= by1 + SLACK


def label(node):
    return "%s [%s]" % (node["name"] or node["class"], ", ".join("%.0f" % v for v in node["bounds"]))


def layout_faults(dump):
    nodes = dump["nodes"]
    screen_node = next(n for n in shown(nodes) if n["class"] == "eng::Scene")
    screen = screen_node["bounds"][2], screen_node["bounds"][3]
    faults = []
    every = list(shown(nodes))
    for root in (n for n in every if n["name"] in ROOTS):
        widgets = top_level(root, screen)
        for i, a in enumerate(widgets):
            x0, y0, x1, y1 = box(a)
            if x0 < -SLACK or y0 < -SLACK or x1 > screen[0] + SLACK or y1 > screen[1] + SLACK:
                faults.append("%s: %s is not wholly on the %.0f x %.0f screen" % (root["name"], label(a), *screen))
            for b in widgets[i + 1:]:
                if overlap(a, b) and not inside(a, b) and not inside(b, a):
                    faults.append("%s: %s overlaps %s" % (root["name"], label(a), label(b)))
    for node in every:
        x0, y0, x1, y1 = box(node)
        if node["name"] in TOP_BUTTONS and not -SLACK <= screen[1] - y1 <= EDGE_DISTANCE + SLACK:
            faults.append("%s is %.0f from the top edge" % (label(node), screen[1] - y1))
        if node["name"] in BOTTOM_CONTROLS and not -SLACK <= y0 <= EDGE_DISTANCE + SLACK:
            faults.append("%s is %.0f from the bottom edge" % (label(node), y0))
    title = next((n for n in every if n["name"] == "home_title"), None)
    for girl in (n for n in every if n["name"] in ("model1", "model2", "model3")):
        if title and overlap(title, girl):
            faults.append("the title %s meets the girl %s" % (label(title), label(girl)))
    return faults


def check_layout(out):
    faults = 0
    for name in DUMPS:
        with open(os.path.join(out, name + ".json"), encoding="utf-8") as file:
            found = layout_faults(json.load(file))
        for fault in found:
            print("%s: %s" % (name, fault))
        faults += len(found)
    return faults


def scaled(path):
    with Image.open(path) as image:
        image = image.convert("RGB")
        return image.resize((GOLDEN_WIDTH, round(image.height * GOLDEN_WIDTH / image.width)), Image.LANCZOS)


def difference(actual, golden):
    """None when the pictures agree, else what differs."""
    if actual.size != golden.size:
        return "size %s, golden %s" % (actual.size, golden.size)
    diff = ImageChops.difference(actual, golden.convert("RGB"))
    levels = [v for pixel in diff.getdata() for v in pixel]
    mean = sum(levels) / len(levels)
    far = sum(1 for pixel in diff.getdata() if max(pixel) > PIXEL_LEVELS) / (diff.width * diff.height)
    if mean <= MEAN_LEVELS and far <= PIXEL_SHARE:
        return None
    return "mean difference %.2f levels, %.2f %% of the pixels far off" % (mean, far * 100)


def renews_goldens():
    return os.environ.get("SALON_UPDATE_GOLDEN", "0") not in ("", "0")


def save_golden(picture, golden_path):
    os.makedirs(os.path.dirname(golden_path), exist_ok=True)
    picture.save(golden_path, optimize=True)


def check_golden(out, golden_dir, update):
    faults = 0
    for name in SHOTS:
        actual = scaled(os.path.join(out, name + ".png"))
        golden_path = os.path.join(golden_dir, name + ".png")
        if update:
            save_golden(actual, golden_path)
            continue
        if not os.path.exists(golden_path):
            problem = "no golden picture"
        else:
            with Image.open(golden_path) as golden:
                problem = difference(actual, golden)
        if problem and renews_goldens():
            save_golden(actual, golden_path)
            print("%s: %s; golden %s renewed" % (name, problem, golden_path))
        elif problem:
            actual_path = os.path.join(out, name + ".actual.png")
            actual.save(actual_path)
            print("%s: %s against %s; the actual picture is %s" % (name, problem, golden_path, actual_path))
            faults += 1
    return faults


def main(argv):
    if len(argv) >= 2 and argv[0] == "layout":
        faults = check_layout(argv[1])
    elif len(argv) >= 3 and argv[0] == "golden":
        faults = check_golden(argv[1], argv[2], "--update" in argv[3:])
    else:
        print(__doc__)
        return 2
    if faults:
        print("%d fault(s)" % faults)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
