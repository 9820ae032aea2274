"""Writes the runner script that goes from the home screen into the spa and then uses every tool
of every shelf page over the area it works on, checking the model's bones after each step.

The build runs it (python3 make_spa_full.py OUTPUT) and the salon_run.spa_full test plays the
script it writes. Without an argument the script goes to standard output."""
import sys

# How far the working end of a tool (spray nozzle, shower head, tube tip...) is from the finger
# holding it, per kind of tool: the finger drags the handle, the working end must pass over the
# model.
SPRAY = (50, -131)
SHOWER = (-110, 120)
TUBE = (-108, -108)
DRYER = (-124, -90)
STICK = (-101.8, -101.8)
CENTRE = (0, -30)
JAR = (0, -74)
PERFUME = (0, -132)

# The shelf shows two tools per page, at these x positions, on this row.
SHELF_Y = 755
SLOT_X = {1: 160, 2: 480}

# Points are given on the 640 x 960 design and written relative to nodes that stand in the same
# place on every frame shape, so that the script plays on any --frame: points on the girl from
# the centre of the scene's layout root (it covers the screen, and the design area is centred),
# points on the shelf from the centre of the "more" button in the bottom right corner.
SCREEN_CENTRE = (320, 480)
MORE_CENTRE = (575, 905)

BONE = "armatures.0.bones."


class Script:
    """The runner commands written so far, one per line."""

    def __init__(self, root="spa_root", shots=True):
        self.lines = []
        self.root = root  # the layout root of the scene played now
        self.shots = shots  # False leaves out the shots and dumps of the steps

    def stage(self, point):
        return at(self.root, SCREEN_CENTRE, point)

    @staticmethod
    def shelf(point):
        return at("public_btn_more", MORE_CENTRE, point)

    def add(self, *commands):
        self.lines.extend(commands)

    def expect_bone(self, bone, field, value):
        self.add(f"expect {BONE}{bone}.{field} == {value}")

    def shot(self, name):
        """A screenshot and a state dump, both named `name`."""
        if self.shots:
            self.add(f"shot {name}", f"dump {name}")

    def page(self, number):
        """Swipes the shelf on to the next page."""
        self.add("", f"# ---- page {number}")
        self.add(f"drag {self.shelf((330, 840))} {self.shelf((30, 840))} 0.4", "wait 1.0")

    def use(self, slot, path, grip, note):
        """Takes the tool in `slot` off the shelf, drags it along `path` (the points its
        working end passes over) held at `grip`, lets go and waits for it to fly home."""
        x, y = SLOT_X[slot], SHELF_Y
        self.add(f"# {note}")
        self.add(f"down {self.shelf((x, y))}", "frames 1")
        self.add(f"move {self.shelf((x, y - 15))}", "frames 1")
        self.add(f"move {self.shelf((x, y - 40))}", "wait 0.35")
        for point in path:
            self.add(f"move {self.stage(finger(point, grip))}", "frames 1")
        self.add(f"up {self.stage(finger(path[-1], grip))}")
        self.add("wait 1.0                       # the tool flies home before it can be taken again")

    def text(self):
        return "\n".join(self.lines) + "\n"


def finger(point, grip):
    """The finger position, in whole points, that puts a tool held at `grip` over `point`."""
    return round(point[0] - grip[0]), round(point[1] - grip[1])


def at(node, origin, point):
    """`point` of the design as a touch on `node`, whose centre stands at `origin`."""
    return f"@{node}:{round(point[0] - origin[0])}:{round(point[1] - origin[1])}"


def line(start, end, steps):
    """`steps` equal steps from `start` to `end`, both ends included."""
    return [(start[0] + (end[0] - start[0]) * i / steps, start[1] + (end[1] - start[1]) * i / steps)
            for i in range(steps + 1)]


def zigzag(x0, x1, y0, y1, rows, steps):
    """Strokes to and fro across x0..x1 on `rows` rows spread from y0 to y1."""
    points = []
    for row in range(rows):
        y = y0 + (y1 - y0) * row / max(rows - 1, 1)
        ends = ((x0, y), (x1, y)) if row % 2 == 0 else ((x1, y), (x0, y))
        points += line(*ends, steps)
    return points


def wiggle(x, y, count):
    """`count` points rubbing on one spot, two points each way."""
    return [(x + (i % 2) * 2, y + ((i // 2) % 2) * 2) for i in range(count)]


HAIR = zigzag(110, 530, 110, 300, 4, 30)
FACE = zigzag(140, 500, 200, 600, 8, 30)
PIMPLES = [(205, 545), (440, 538), (262, 606), (392, 610)]


def into_the_spa(s):
    s.add("# Generated: home -> spa, every tool of every shelf page over the area it works on.")
    s.add("wait 2.3", "expect scene == HomeScene", "tap @home_root:0:30", "wait 0.6",
          "tap @home_btn_play", "wait 5.5")
    s.add("expect scene == Spa", "wait 2.2", "expect transition == false")
    s.shot("p01_open")


def washing(s):
    s.use(1, HAIR, SPRAY, "shampoo over the untidy hair")
    s.add('expect audio.effects contains "sound/model/I like bubbles.mp3"')
    s.shot("p01_shampoo")
    showering = zigzag(120, 520, 120, 320, 3, 40)
    s.use(2, showering + showering, SHOWER, "shower over the bubbles")
    s.add("wait 1.0")
    s.shot("p01_shower")
    s.expect_bone("mess_hair_1", "opacity", 0)
    s.expect_bone("wet_hair_1", "opacity", 255)
    s.add("wait 4")

    s.page(2)
    s.shot("p02")
    s.use(1, HAIR, TUBE, "conditioner")
    s.shot("p02_cond")
    s.expect_bone("hair_cream", "class", "ScribbleArmatureNode")
    s.use(2, HAIR + HAIR, SHOWER, "rinse")
    s.add("wait 1")
    s.shot("p02_rinse")


def drying(s):
    s.page(3)
    s.shot("p03")
    s.use(1, HAIR, DRYER, "dryer")
    s.add("wait 1.2")
    s.shot("p03_dryer")
    s.expect_bone("dry_hair_1", "opacity", 255)
    s.expect_bone("wet_hair_1", "opacity", 0)
    s.use(2, HAIR, STICK, "comb")
    s.add("wait 1")
    s.shot("p03_comb")
    s.expect_bone("dry_hair_1", "opacity", 0)


def face_care(s):
    s.page(4)
    s.shot("p04")
    s.expect_bone("towel_on_hair", "opacity", 255)
    s.use(1, FACE + FACE + FACE, CENTRE, "cleanser")
    s.add("wait 1")
    s.shot("p04_clean")
    s.use(2, FACE, JAR, "face cream")
    s.shot("p04_cream")

    s.page(5)
    s.use(1, FACE, STICK, "mask")
    s.shot("p05_mask")
    s.use(2, FACE + FACE, CENTRE, "sponge")
    s.add("wait 1")
    s.shot("p05_sponge")


def pimples(s):
    s.page(6)
    for x, y in PIMPLES:
        s.use(1, wiggle(x, y, 215), TUBE, f"pimple at {x} {y}")
    s.add("wait 1")
    s.shot("p06_pimples")
    for n in range(1, 5):
        s.expect_bone(f"pimple_{n}", "opacity", 0)
    s.use(2, zigzag(190, 460, 530, 620, 8, 40), TUBE, "marks")
    s.add("wait 1")
    s.shot("p06_marks")
    for n in range(1, 5):
        s.expect_bone(f"pimple_marks_{n}", "opacity", 0)


def eyes_and_brows(s):
    s.page(7)
    s.use(1, FACE, STICK, "roller")
    s.use(2, FACE, SPRAY, "mist")
    s.shot("p07")

    s.page(8)
    s.use(1, line((180, 450), (460, 450), 40), CENTRE, "cucumbers")
    s.add("wait 0.5")
    s.shot("p08_cucumbers")
    s.add("wait 3")
    s.shot("p08_after")
    s.expect_bone("eye_mask_1", "opacity", 0)
    s.expect_bone("eye_mask_2", "opacity", 0)
    s.use(2, zigzag(160, 480, 490, 550, 3, 30), TUBE, "eye cream")
    s.shot("p08_eyecream")

    s.page(9)
    s.use(1, line((170, 380), (470, 380), 40), STICK, "brow brush")
    s.use(2, line((170, 382), (470, 382), 60), STICK, "tweezers")
    s.add("wait 0.3")
    s.shot("p09_tweezers")
    for n in range(1, 5):
        s.expect_bone(f"brow_hair_{n}", "opacity", 0)
    s.add("wait 1")


def finishing_and_leaving(s):
    s.page(10)
    s.use(1, FACE, PERFUME, "perfume")
    s.use(2, FACE, CENTRE, "puff")
    s.add("wait 2.5")
    s.shot("p10")
    s.add("expect node:public_btn_next.visible == true",
          "expect node:public_btn_next.opacity == 255")
    s.add("tap @public_btn_next", "wait 1.5")
    s.shot("leave")
    s.add("expect scene != Spa")


def write(script, parts):
    """Plays `parts` into `script` and writes it to the file named on the command line, or to
    standard output."""
    for part in parts:
        part(script)
    if len(sys.argv) > 1:
        with open(sys.argv[1], "w", encoding="utf-8") as out:
            out.write(script.text())
    else:
        sys.stdout.write(script.text())


def main():
    write(Script(), (into_the_spa, washing, drying, face_care, pimples, eyes_and_brows,
                     finishing_and_leaving))


if __name__ == "__main__":
    main()
