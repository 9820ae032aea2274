"""Plays the browser build in headless Chromium against the native headless build.

    web_test.py SALON WEB_DIR OUT

SALON is the native program, WEB_DIR the packed browser build (salon.html, build.json and the
files it names), OUT a folder for both runs. Exits 77 (a skip) when the browser build is
not there. Both builds play play.txt (splash, home, a girl, a shower drag in the spa, a colour
painted, a suit, a saved photo); the test then checks that the page played it to the same end
(scene, the girl's choices, the album, the alert), that it offered the photo as a download, that
its home and photo screens are drawn and laid out as the native ones, that the live page plays
the home music after the start tap, that the music switch turned off there with the mouse
survives a reload and turns on again under a finger, that the spa's music then takes over, and it prints the page's size and load times.
"""

import json
import os
import shutil
import subprocess
import sys

from PIL import Image, ImageChops

HERE = os.path.dirname(os.path.abspath(__file__))

SKIP = 77
SCRIPT = os.path.join(HERE, "play.txt")
COMPARED = ["home", "photo"]
BUILD_FILES = ["salon.html", "build.json"]
BLANK_COLOURS = 8
SPA_MUSIC = "sound/bg/Chasing the Dolphins on the Sea.mp3"
# The browser draws with another rasteriser: its screens are compared with the native ones
# scaled down to this width, where only a moved or missing widget shows. Per channel:
COMPARED_WIDTH = 240
MEAN_LEVELS = 1.0
PIXEL_LEVELS = 48
PIXEL_SHARE = 0.002


def run(command, log_path):
    with open(log_path, "w") as log:
        return subprocess.run(command, stdout=log, stderr=subprocess.STDOUT, timeout=600).returncode


def music_switch_centre(home_dump):
    """The music switch's centre in frame pixels (top-left origin) from a dump's node tree."""
    stack = [home_dump["nodes"]]
    while stack:
        node = stack.pop()
        if node.get("name") == "btn_home_music":
            x, y, w, h = node["bounds"]
            return round(x + w / 2), round(home_dump["screen"]["height"] - (y + h / 2))
        stack += node.get("children", [])
    raise SystemExit("the native home screen has no music switch")


def colours(path):
    with Image.open(path) as image:
        found = image.convert("RGB").getcolors(maxcolors=BLANK_COLOURS + 1)
    return BLANK_COLOURS + 1 if found is None else len(found)


def state_faults(native, web):
    faults = []
    for key in ["scene", "game"]:
        if native[key] != web[key]:
            faults.append("%s: native %s, web %s" % (key, native[key], web[key]))
    for key in ["album", "alerts"]:
        if native["system"][key] != web["system"][key]:
            faults.append("system.%s: native %s, web %s" % (key, native["system"][key], web["system"][key]))
    return faults


def download_faults(result, album):
    """One download per photo, named as the browser saves it: the album path with "_" for "/"
    (the page's alert names that file)."""
    script = result["script"]
    wanted = [name.replace("/", "_") for name in album]
    faults = []
    if script["pageDownloads"] != wanted:
        faults.append("the page offered %s, expected %s" % (script["pageDownloads"], wanted))
    if script["downloads"] != wanted:
        faults.append("the browser saved %s, expected %s" % (script["downloads"], wanted))
    return faults


def live_faults(live):
    faults = []
    sound = live["sound"]
    if sound["context"] != "running" or not sound["music"] or sound["decoded"] == 0:
        faults.append("the home screen's music does not play in the page: %s" % sound)
    if not live["musicBefore"]:
        faults.append("the music was off before the first tap")
    if live["musicSwitched"]:
        faults.append("the tap on the music switch did not turn the music off")
    if live["musicAfterReload"]:
        faults.append("the music came back on after a reload")
    if not live["musicTouched"]:
        faults.append("a finger's tap on the music switch did not turn the music on again")
    if not live["spaMusic"].endswith(SPA_MUSIC):
        faults.append("the spa's music does not play in the page (playing: %r)" % live["spaMusic"])
    # The back-key centre's start-up line is a debug line, which the console does not show.
    if "KeypadDispatchCenter" in live["consoleLines"]:
        faults.append("the page's console shows debug lines: %s" % live["consoleLines"][:5])
    return faults


def scaled(path):
    with Image.open(path) as image:
        image = image.convert("RGB")
        return image.resize((COMPARED_WIDTH, round(image.height * COMPARED_WIDTH / image.width)), Image.LANCZOS)


def difference(actual, native):
    """None when the scaled screens agree, else what differs."""
    if actual.size != native.size:
        return "size %s, native %s" % (actual.size, native.size)
    diff = ImageChops.difference(actual, native)
    levels = [v for pixel in diff.getdata() for v in pixel]
    mean = sum(levels) / len(levels)
    far = sum(1 for pixel in diff.getdata() if max(pixel) > PIXEL_LEVELS) / (diff.width * diff.height)
    if mean <= MEAN_LEVELS and far <= PIXEL_SHARE:
        return None
    return "mean difference %.2f levels, %.2f %% of the pixels far off" % (mean, far * 100)


def screen_faults(native_dir, web_dir):
    faults = []
    for name in COMPARED:
        web_shot = os.path.join(web_dir, name + ".png")
        if colours(web_shot) <= BLANK_COLOURS:
            faults.append("%s: the page's screen is blank" % name)
            continue
        differs = difference(scaled(web_shot), scaled(os.path.join(native_dir, name + ".png")))
        if differs:
            faults.append("%s: the page's screen differs from the native one: %s" % (name, differs))
    return faults


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    salon, web_build, out = argv[1:]
    missing = [name for name in BUILD_FILES if not os.path.isfile(os.path.join(web_build, name))]
    if missing:
        print("web: the browser build is not built (%s missing; scripts/web --build-only builds it), "
              "skipped" % ", ".join(missing))
        return SKIP
    native_dir, web_dir = os.path.join(out, "native"), os.path.join(out, "web")
    shutil.rmtree(out, ignore_errors=True)  # an album left by an earlier run holds more photos
    os.makedirs(native_dir)
    if run([salon, "--headless", "--script", SCRIPT, "--out", native_dir,
            "--album", os.path.join(native_dir, "album")], os.path.join(out, "native.log")) != 0:
        print("web: the native run of play.txt failed; see %s" % os.path.join(out, "native.log"))
        return 1
    with open(os.path.join(native_dir, "home.json")) as file:
        x, y = music_switch_centre(json.load(file))
    if run(["node", os.path.join(HERE, "browser_play.mjs"), web_build, SCRIPT, web_dir, str(x), str(y)],
           os.path.join(out, "browser.log")) != 0:
        print("web: the browser run failed; see %s" % os.path.join(out, "browser.log"))
        return 1
    with open(os.path.join(web_dir, "result.json")) as file:
        result = json.load(file)
    if result["script"]["status"] != 0:
        print("web: the page's script run ended with status %d; see %s" %
              (result["script"]["status"], os.path.join(out, "browser.log")))
        return 1
    with open(os.path.join(native_dir, "end.json")) as file:
        native = json.load(file)
    with open(os.path.join(web_dir, "end.json")) as file:
        web = json.load(file)
    faults = (state_faults(native, web) + download_faults(result, native["system"]["album"]) +
              live_faults(result["live"]) + screen_faults(native_dir, web_dir))
    sizes = result["sizes"]
    print("web: files %.1f MB (%s); first screens loaded %.0f ms after the page opened, home screen "
          "%.0f ms after it" %
          (sum(sizes.values()) / 1e6, ", ".join("%s %.2f" % (name, size / 1e6) for name, size in sizes.items()),
           result["live"]["loadedMs"], result["live"]["homeMs"]))
    for fault in faults:
        print("web: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
