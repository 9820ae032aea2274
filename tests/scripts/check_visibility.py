"""Plays the scene scripts on one frame shape twice, with the renderer's visibility work on and
with --no-visibility, and checks that both runs end alike and that every screenshot and saved
photo is the same at full resolution: pixel for pixel but for EDGE_TOLERANCE (docs/renderer.md).

    check_visibility.py SALON SOURCE_DIR OUT_DIR WxH

SOURCE_DIR is the project's root; OUT_DIR/on and OUT_DIR/off receive the runs' pictures. The
runs of a shape are played two at a time."""

import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# The scripts whose screenshots the suite writes, with the options their tests give them.
# Paths are relative to the project's root; ALBUM stands for the run's own album folder.
RUNS = [
    ("home", "tests/scripts/home.txt", []),
    ("spa", "tests/scripts/spa.txt", ["--overlay", "tests/fixtures/spa"]),
    ("makeup", "tests/scripts/makeup.txt", []),
    ("dress", "tests/scripts/dress.txt",
     ["--photo-model", "studio/animation/dress/dress.ExportJson:dress"]),
    ("photo", "tests/scripts/photo.txt",
     ["--album", "ALBUM", "--photo-model",
      "tests/fixtures/scenes/model/photo_model.ExportJson:photo_model"]),
    ("fades", "tests/scripts/fades.txt", ["--album", "ALBUM"]),
    ("shapes", "tests/scripts/shapes.txt", []),
    ("play_through", "app/scripts/play_through.txt", ["--album", "ALBUM"]),
]
PARALLEL_RUNS = 2
# Levels a channel may differ by: a quad drawn as parts of its own interpolates its texture
# coordinates from other corners than the whole quad, which can move a filtered sample by a
# level, and a sprite's part may be cut again into the pieces later drawing leaves of it.
EDGE_TOLERANCE = 2


def absolute(source, argument):
    """Project paths made absolute; resource names (no such file in the project) kept."""
    path = os.path.join(source, argument.split(":")[0])
    if os.path.exists(path):
        return os.path.join(source, argument)
    return argument


def play(salon, source, out, shape, run, visibility):
    name, script, options = run
    folder = os.path.join(out, "on" if visibility else "off", name)
    arguments = [salon, "--headless", "--frame", shape, "--out", folder,
                 "--script", os.path.join(source, script)]
    for option in options:
        arguments.append(os.path.join(folder, "album") if option == "ALBUM"
                         else absolute(source, option))
    if not visibility:
        arguments.append("--no-visibility")
    result = subprocess.run(arguments, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return result.returncode, result.stdout.decode("utf-8", "replace")


def main(salon, source, out, shape):
    shutil.rmtree(out, ignore_errors=True)
    jobs = [(run, visibility) for run in RUNS for visibility in (True, False)]
    with ThreadPoolExecutor(PARALLEL_RUNS) as pool:
        results = list(pool.map(lambda job: play(salon, source, out, shape, *job), jobs))
    failures = 0
    for index in range(0, len(jobs), 2):
        name = jobs[index][0][0]
        (on_status, on_log), (off_status, off_log) = results[index], results[index + 1]
        if on_status != off_status:
            print(f"{name}: exit {on_status} with visibility work, {off_status} without")
            print(on_log[-2000:])
            print(off_log[-2000:])
            failures += 1
        elif on_status != 0:
            print(f"{name}: note: the script ends with exit {on_status} on {shape}")
    compare = os.path.join(source, "bench", "compare_pictures.py")
    comparison = subprocess.run([sys.executable, "-B", compare, os.path.join(out, "on"),
                                 os.path.join(out, "off"), "--tolerance",
                                 str(EDGE_TOLERANCE)])
    return 1 if failures or comparison.returncode else 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
