"""Writes the runner script that plays one girl to the end on any frame shape and shoots the
finished screens for the golden pictures: the spa face after every spa tool, the face painted
with every make-up colour and wearing an earring, the dressed girl, the preview of her photo and
the saved photo's celebration.

The build runs it (python3 make_finished.py OUTPUT) and the salon_finished.SHAPE tests play the
script it writes. Without an argument the script goes to standard output."""

import make_spa_full as spa

# The make-up colours are cut to their windows, so strokes over the whole face paint each
# colour's window and nothing else.
FACE = spa.zigzag(140, 500, 280, 620, 16, 30)


def spa_finished(s):
    for part in (spa.into_the_spa, spa.washing, spa.drying, spa.face_care, spa.pimples,
                 spa.eyes_and_brows):
        part(s)
    s.page(10)
    s.use(1, spa.FACE, spa.PERFUME, "perfume")
    s.use(2, spa.FACE, spa.CENTRE, "puff")
    s.add("wait 2.5", "shot spa_finished", "tap @public_btn_next", "wait 7",
          "expect scene == MakeUp", "wait 1.2")


def makeup_finished(s):
    s.root = "make_root"
    s.add("tap @content/makeup/tool/lens_case_n.png", "wait 0.6",
          "tap @content/makeup/eye/icon/3.png", "wait 0.3")
    s.use(2, FACE, spa.STICK, "brow pencil")
    s.page(2)
    s.use(1, FACE, spa.STICK, "eyeliner")
    s.use(2, FACE, spa.STICK, "eye shadow")
    s.page(3)
    s.use(1, FACE, spa.STICK, "mascara")
    s.use(2, FACE, spa.STICK, "blusher")
    s.page(4)
    s.use(1, FACE, spa.STICK, "lipstick")
    s.page(5)
    s.add("tap @content/makeup/tool/earring_box_n.png", "wait 0.6",
          "tap @content/makeup/earings/icon/3.png", "wait 1")
    s.add("shot makeup_finished", "dump makeup_finished")
    s.page(6)
    s.page(7)
    s.add("wait 2.1", "tap @public_btn_next", "wait 7", "expect scene == Dress", "wait 1.2")


def dress_finished(s):
    s.root = "dress_root"
    for category, item in (("suit", 2), ("hat", 3)):
        s.add(f"tap @{category}", "wait 1.5", f"tap @content/dress/{category}/icon/{item}.png",
              "wait 1.5", f"tap {s.stage((80, 300))}   # a touch beside the panel flips it back",
              "wait 0.6")
    s.add("wait 2", "shot dress_finished", "dump dress_finished")


def photo_finished(s):
    s.add("tap @public_btn_next", "wait 7", "expect scene == ShareScene", "tap @btn_photo2",
          "wait 0.4", "shot photo_finished", "dump photo_finished")
    s.add("tap @photo   # a tap on the preview saves", "wait 0.9",
          "expect system.alerts contains Save Successfully!", "shot photo_saved")


def main():
    spa.write(spa.Script(shots=False), (spa_finished, makeup_finished, dress_finished, photo_finished))


if __name__ == "__main__":
    main()
