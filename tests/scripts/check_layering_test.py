"""check_layering.py on small made-up engine and game trees: each tree either passes or is
refused with the expected line.

    check_layering_test.py
"""

import pathlib
import sys
import tempfile

import check_layering

# name, {file below the engine folder: the headers it includes}, tolerated cycles,
# the line expected among the problems (None: no problem at all)
CASES = [
    ("layered", {"src/nodes/Node.cpp": ["engine/core/Ref.h"],
                 "src/actions/Action.cpp": ["engine/nodes/Node.h"]}, [], None),
    ("two modules", {"src/nodes/Node.cpp": ["engine/actions/ActionManager.h"],
                     "src/actions/Action.cpp": ["engine/nodes/Node.h"]}, [],
     "modules include each other: actions <-> nodes"),
    ("through a third", {"include/engine/nodes/Node.h": ["engine/events/Event.h"],
                         "src/events/Event.cpp": ["engine/actions/Action.h"],
                         "src/actions/Action.cpp": ["nodes/Private.h"]}, [],
     "modules include each other: actions <-> events <-> nodes"),
    ("tolerated", {"src/nodes/Node.cpp": ["engine/render/Renderer.h"],
                   "src/render/Renderer.cpp": ["engine/nodes/Node.h"]}, [{"nodes", "render"}],
     None),
    ("tolerated but gone", {"src/nodes/Node.cpp": ["engine/render/Renderer.h"]},
     [{"nodes", "render"}], "the tolerated cycle nodes <-> render is gone: remove it from the list"),
    ("a larger cycle around a tolerated one",
     {"src/nodes/Node.cpp": ["engine/render/Renderer.h", "engine/events/Event.h"],
      "src/render/Renderer.cpp": ["engine/nodes/Node.h"],
      "src/events/Event.cpp": ["engine/nodes/Node.h"]}, [{"nodes", "render"}],
     "modules include each other: events <-> nodes <-> render"),
    ("core includes a module", {"src/core/Ref.cpp": ["engine/nodes/Node.h"],
                                "src/nodes/Node.cpp": []}, [],
     'src/core/Ref.cpp: core includes "engine/nodes/Node.h" from nodes'),
    ("game code", {"src/nodes/Node.cpp": ["scenes/Spa.h"]}, [],
     'src/nodes/Node.cpp: includes "scenes/Spa.h", which is not engine code'),
]

# name, {file below the game folder: the headers it includes}, the line expected among the
# problems (None: no problem at all); the engine beside it is empty
GAME_CASES = [
    ("scenes include the framework",
     {"SalonApplication.cpp": ["SalonApplication.h", "codebase/core/LoadingLayer.h"],
      "scenes/Spa.cpp": ["scenes/Spa.h", "framework/layer_base/CFLayer.h"],
      "scenes/Spa.h": []}, None),
    ("the application includes a scene",
     {"SalonApplication.cpp": ["scenes/EnterScene.h"], "scenes/EnterScene.h": []},
     'SalonApplication.cpp: the framework includes the scene "scenes/EnterScene.h"'),
    ("a widget includes a scene by a relative path",
     {"framework/widgets/KDGridView.cpp": ["../../scenes/Dress.h"], "scenes/Dress.h": []},
     'framework/widgets/KDGridView.cpp: the framework includes the scene "../../scenes/Dress.h"'),
]


def write_files(root, files):
    for name, includes in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text("".join(f'#include "{header}"\n' for header in includes))


def write_tree(root, files):
    write_files(root, files)
    # Every module named in an include has a source folder, as in the engine.
    for includes in files.values():
        for header in includes:
            parts = header.split("/")
            module = parts[1] if parts[0] == "engine" else parts[0]
            if module != "scenes":
                (root / "src" / module).mkdir(parents=True, exist_ok=True)


def judged(name, found, expected):
    passed = found == [] if expected is None else expected in found
    if not passed:
        print(f"{name}: expected {expected!r}, found {found}")
    return passed


def main():
    failures = 0
    for name, files, tolerated, expected in CASES:
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            write_tree(root, files)
            found = list(check_layering.problems(root, tolerated))
        failures += not judged(name, found, expected)
    for name, files, expected in GAME_CASES:
        with tempfile.TemporaryDirectory() as folder:
            engine, game = pathlib.Path(folder) / "engine", pathlib.Path(folder) / "Classes"
            engine.mkdir()
            write_files(game, files)
            found = list(check_layering.problems(engine, [], game))
        failures += not judged(name, found, expected)
    cases = len(CASES) + len(GAME_CASES)
    print(f"{cases - failures} of {cases} trees judged as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
