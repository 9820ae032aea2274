"""Checks what shapes.txt and the finished script left behind on one frame shape.

    check_shapes.py layout OUT                the screens' layouts in the state dumps of OUT
    check_shapes.py golden SCRIPT OUT GOLDEN  the screenshots SCRIPT (shapes or finished) left in
                                              OUT against the golden pictures in GOLDEN

Layout: on every dumped screen the top-level widgets of each layout (the children of its root,
looking through panels that cover the whole screen) must not overlap and must lie on the screen;
the buttons kept at the top edge must stand within 30 units of it and the controls kept at the
bottom within 30 units of the bottom; the photo preview's save and close stand within 30 units
above the top of its frame; on the home screen the title must stay clear of the girls.

Golden: each screenshot is compared pixel by pixel, at its full size, with its golden picture.
Goldens are kept with 4 bits a channel (rounded), which keeps them small; a pixel passes when no
channel is more than PIXEL_LEVELS off, which covers that rounding and a few levels of another
rasteriser, and at most FAR_PIXELS pixels may be further off. A mismatch or a missing golden
writes NAME.actual.png next to the screenshot. With SALON_UPDATE_GOLDEN set (and not 0) in the
environment, a mismatching or missing golden is replaced by the screenshot instead, and the others
are left as they are.
"""

import json
import os
import sys

from PIL import Image, ImageChops

DUMPS = ["home", "home_chosen", "spa_open", "spa_page", "makeup_list", "dress_categories", "dress_grid",
         "photo", "photo_preview"]
SHOTS = {"shapes": ["home", "home_chosen", "exit_question", "loading", "spa_open", "spa_page",
                    "makeup_list", "dress_categories", "dress_grid", "photo", "photo_preview"],
         "finished": ["spa_finished", "makeup_finished", "dress_finished", "photo_finished",
                      "photo_saved"]}
ROOTS = ["home_root", "spa_root", "make_root", "dress_root", "show_root", "show2_root"]
TOP_BUTTONS = ["public_btn_back", "public_btn_next"]
# The photo preview's buttons stand on the frame's top edge, next to the photo.
PREVIEW_BUTTONS = ["public_btn_close", "btn_save"]
BOTTOM_CONTROLS = ["btn_home_more", "btn_home_music", "home_btn_play", "public_btn_more", "btn_bg",
                   "btn_photo2"]
EDGE_DISTANCE = 30
SLACK = 0.5  # rounding of the dumped boxes
RENEW_VARIABLE = "SALON_UPDATE_GOLDEN"
STORED_STEP = 17  # 4 bits a channel: 0, 17, 34 ... 255
PIXEL_LEVELS = 12
FAR_PIXELS = 16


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
    frame = next((n for n in every if n["name"] == "frame"), None)
    for node in (n for n in every if frame and n["name"] in PREVIEW_BUTTONS):
        gap = box(node)[1] - box(frame)[3]
        if not -SLACK <= gap <= EDGE_DISTANCE:
            faults.append("%s is %.0f from the top of the photo's frame %s" % (label(node), gap, label(frame)))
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


def stored(image):
    """`image` as its golden picture keeps it: RGB, each channel rounded to 4 bits."""
    levels = [round(v / STORED_STEP) * STORED_STEP for v in range(256)]
    return image.convert("RGB").point(levels * 3)


def difference(actual, golden):
    """None when the pictures agree, else what differs."""
    if actual.size != golden.size:
        return "size %s, golden %s" % (actual.size, golden.size)
    diff = ImageChops.difference(actual.convert("RGB"), golden.convert("RGB"))
    far = [band.point(lambda v: 255 if v > PIXEL_LEVELS else 0) for band in diff.split()]
    far_off = ImageChops.lighter(ImageChops.lighter(far[0], far[1]), far[2]).histogram()[255]
    if far_off <= FAR_PIXELS:
        return None
    return "%d pixels more than %d levels off" % (far_off, PIXEL_LEVELS)


def renews_goldens():
    return os.environ.get(RENEW_VARIABLE, "0") not in ("", "0")


def check_golden(script, out, golden_dir):
    faults = 0
    for name in SHOTS[script]:
        shot_path = os.path.join(out, name + ".png")
        if not os.path.exists(shot_path):
            print("%s: the run wrote no screenshot %s" % (name, shot_path))
            faults += 1
            continue
        with Image.open(shot_path) as shot:
            actual = shot.convert("RGB")
        golden_path = os.path.join(golden_dir, name + ".png")
        if not os.path.exists(golden_path):
            problem = "no golden picture"
        else:
            with Image.open(golden_path) as golden:
                problem = difference(actual, golden)
        if problem and renews_goldens():
            os.makedirs(golden_dir, exist_ok=True)
            stored(actual).save(golden_path, optimize=True)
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
    elif len(argv) == 4 and argv[0] == "golden" and argv[1] in SHOTS:
        faults = check_golden(argv[1], argv[2], argv[3])
    else:
        print(__doc__)
        return 2
    if faults:
        print("%d fault(s)" % faults)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
