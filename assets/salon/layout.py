"""UI layouts of the screens, written in the engine's layout format. Pictures named here are the
ones screens.PICTURES makes, and their sizes are read from the generated files, so names, paths
and sizes always agree."""

import os

from PIL import Image

from . import palette as p
from . import screens as sc

DESIGN = [640, 960]


def _rgb(colour):
    return [int(colour[i:i + 2], 16) for i in (1, 3, 5)]


class Builder:
    def __init__(self, out_dir):
        self.out_dir = out_dir

    def size(self, picture):
        with Image.open(os.path.join(self.out_dir, picture)) as image:
            return list(image.size)

    def widget(self, kind, name, position, size, children=(), **fields):
        record = {"type": kind, "name": name, "tag": 0, "position": list(position), "size": list(size),
                  "anchor": [0.5, 0.5], "visible": True, "opacity": 255, "z": 0,
                  "touchEnabled": kind in ("Button", "CheckBox"), "scale": [1, 1], "rotation": 0}
        record.update(fields)
        record["children"] = list(children)
        return record

    def panel(self, name, position, size, children=(), **fields):
        return self.widget("Panel", name, position, size, children, clipping=False, **fields)

    def image(self, name, position, picture, **fields):
        return self.widget("ImageView", name, position, self.size(picture), image=picture, **fields)

    def button(self, name, position, normal, pressed, title="", **fields):
        return self.widget("Button", name, position, self.size(normal), normal=normal, pressed=pressed,
                           disabled=normal, title=title, fontSize=28, textColor=[255, 255, 255], **fields)

    def round_button(self, name, position, icon, **fields):
        return self.button(name, position, sc.UI + f"public/{icon}.png", sc.UI + f"public/{icon}_pressed.png", **fields)

    def text(self, name, position, size, words, font_size, colour, **fields):
        return self.widget("Text", name, position, size, text=words, fontSize=font_size, color=_rgb(colour),
                           hAlign="center", vAlign="center", **fields)

    def document(self, root, design=DESIGN):
        return {"format": "ui-layout", "version": 1, "designSize": list(design), "root": root}


TOP_LEFT, TOP, TOP_RIGHT = ["left", "top"], ["center", "top"], ["right", "top"]
BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT = ["left", "bottom"], ["center", "bottom"], ["right", "bottom"]
LEFT, RIGHT = ["left", "center"], ["right", "center"]


def full_screen(b, name, children, **fields):
    """A panel drawn at the design size that covers the whole visible screen; its children keep
    their distances to the screen edges they name."""
    return b.panel(name, (320, 480), DESIGN, children, fillScreen=True, **fields)


def home(b):
    girls = [b.image(f"model{n}_1", pos, f"content/home/model{n}_1.png")
             for n, pos in ((1, (320, 460)), (2, (490, 500)), (3, (150, 500)))]
    return b.document(full_screen(b, "home_root", [
        # Scaled so that its box stays clear of the girls' heads on the design-sized screen too.
        b.image("home_title", (320, 900), sc.UI + "home/title.png", edges=TOP, scale=[0.75, 0.75]),
        *girls,
        # Narrowed a little to stay clear of the round buttons beside it.
        b.image("choose-your-model", (320, 85), sc.UI + "home/choose_your_model.png", edges=BOTTOM,
                scale=[0.95, 0.95]),
        full_screen(b, "home_abs", [
            b.button("home_btn_play", (320, 85), sc.UI + "home/btn_play.png", sc.UI + "home/btn_play_pressed.png",
                     visible=False, z=10, edges=BOTTOM),
        ]),
        b.round_button("btn_home_more", (575, 75), "public_btn_more", edges=BOTTOM_RIGHT),
        b.widget("CheckBox", "btn_home_music", (65, 75), b.size(sc.UI + "public/btn_music.png"), edges=BOTTOM_LEFT,
                 background=sc.UI + "public/btn_music.png", backgroundSelected=sc.UI + "public/btn_music_pressed.png",
                 cross=sc.UI + "public/music_off.png", selected=False),
    ]))


def popup(b):
    """The question box over a screen-filling root: the root takes every touch outside the box,
    and a soft plum panel of its own dims the scene (a panel's opacity would pass on to the
    box)."""
    box = sc.UI + "popup/popup_bg.png"
    w, h = b.size(box)
    return b.document(full_screen(b, "popup_root", [
        full_screen(b, "popup_dim", [], color=_rgb(p.OUTLINE), opacity=110),
        b.panel("popup_box", (320, 480), (w, h), [
            b.text("text", (w / 2, h / 2 + 40), (w - 100, 200), "Are you sure?", 28, p.TEXT_DARK),
            b.button("btn_yes", (w / 2 - 110, 70), sc.UI + "popup/btn_yes.png", sc.UI + "popup/btn_yes_pressed.png"),
            b.button("btn_no", (w / 2 + 110, 70), sc.UI + "popup/btn_no.png", sc.UI + "popup/btn_no_pressed.png"),
        ], backgroundImage=box, edges=["center", "center"]),
    ], touchEnabled=True))


def show(b):
    return b.document(full_screen(b, "show_root", [
        full_screen(b, "bg", [
            b.round_button("public_btn_back", (65, 895), "public_btn_back", edges=TOP_LEFT),
            b.round_button("public_btn_next", (575, 895), "public_btn_next", edges=TOP_RIGHT),
            b.round_button("public_btn_more", (575, 75), "public_btn_more", edges=BOTTOM_RIGHT),
            b.round_button("btn_bg", (65, 75), "btn_bg", edges=BOTTOM_LEFT),
        ]),
        b.button("btn_photo2", (320, 80), sc.UI + "show/btn_photo2.png", sc.UI + "show/btn_photo2_pressed.png",
                 edges=BOTTOM),
    ]))


def show2(b):
    frame = sc.UI + "show/frame.png"
    fw, fh = b.size(frame)
    # The dimming is a panel of its own: panels pass their opacity on to their children, and
    # the photo and its frame must stay opaque.
    return b.document(full_screen(b, "show2_root", [
        full_screen(b, "show2_dim", [], color=[70, 30, 70], opacity=150),
        # The scene stands the frame 60 above the bottom edge; the photo stays inside it.
        b.panel("photo", (320, 60 + fh - 40 - 352), (512, 704), edges=BOTTOM),
        b.image("frame", (320, 60 + fh / 2), frame, edges=BOTTOM),
        # Small, side by side above the frame, which reaches 880 and keeps its own size.
        b.round_button("public_btn_close", (596, 920), "public_btn_close", edges=TOP_RIGHT, scale=[0.75, 0.75]),
        b.round_button("btn_save", (506, 920), "btn_save", edges=TOP_RIGHT, scale=[0.75, 0.75]),
    ]))


def _stage_buttons(b):
    """The holder "bg" of the back, next and more buttons shared by the three stage scenes."""
    return full_screen(b, "bg", [
        b.round_button("public_btn_back", (65, 895), "public_btn_back", edges=TOP_LEFT),
        b.round_button("public_btn_next", (575, 895), "public_btn_next", edges=TOP_RIGHT),
        b.round_button("public_btn_more", (575, 55), "public_btn_more", edges=BOTTOM_RIGHT),
    ])


def spa(b):
    return b.document(full_screen(b, "spa_root", [_stage_buttons(b)]))


LIST_SCALE = 0.6


def make(b):
    panel = sc.UI + "makeup/item_bg.png"
    pw, ph = b.size(panel)
    return b.document(full_screen(b, "make_root", [
        _stage_buttons(b),
        # Narrow enough to stand beside the girl's face, over her hair, on every screen.
        b.image("item_bg", (638 - pw * LIST_SCALE / 2, 590), panel, edges=RIGHT, scale=[LIST_SCALE, LIST_SCALE],
                children=[
            b.panel("Make_icon", (pw / 2, ph / 2), (140, ph - 60)),
        ]),
    ]))


CATEGORY_SCALE = 0.9
DRESS_CATEGORIES = ["hat", "top", "bottom", "suit", "shoes", "gloves", "bracelet", "handbag"]


def dress(b):
    panel = sc.UI + "dress/item_bg.png"
    pw, ph = b.size(panel)
    bw, bh = b.size(sc.UI + "dress/btn_hat.png")
    # Buttons a little smaller than their pictures, so that half of the sixth one peeks out
    # under the list's edge and shows that the list scrolls.
    bh *= CATEGORY_SCALE
    step = bh + 8
    inner = (pw - 30, step * len(DRESS_CATEGORIES) + 10)
    buttons = [b.button(name, (inner[0] / 2, inner[1] - 10 - step * i - bh / 2), sc.UI + f"dress/btn_{name}.png",
                        sc.UI + f"dress/btn_{name}_pressed.png", scale=[CATEGORY_SCALE, CATEGORY_SCALE])
               for i, name in enumerate(DRESS_CATEGORIES)]
    back = sc.UI + "dress/btn_back.png"
    return b.document(full_screen(b, "dress_root", [
        _stage_buttons(b),
        b.image("item_bg_1", (525, 456), panel, edges=RIGHT, children=[
            b.widget("ScrollView", "dress_icon", (pw / 2, ph / 2), (pw - 30, ph - 60), buttons,
                     direction="vertical", innerSize=list(inner), bounce=True, clipping=True, touchEnabled=True),
            # Not touchable: a tap on it reaches the scene, which flips the panel back.
            b.button("btn_dress_back", (pw / 2, 75), back, back, visible=False, touchEnabled=False),
        ]),
    ]))


LAYOUTS = {"studio/ui/Home.json": home, "studio/ui/Popup.json": popup, "studio/ui/Show.json": show,
           "studio/ui/Show2.json": show2, "studio/ui/Spa.json": spa, "studio/ui/Make.json": make,
           "studio/ui/Dress.json": dress}
