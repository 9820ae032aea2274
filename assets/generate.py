#!/usr/bin/env python3
"""Builds every content file of the game into a resource folder.

    generate.py --out <Resources> [--sheets <contact sheet folder>] [--cache <folder>] [--jobs N]
                [--keep-foreign]

Jobs run in a process pool. A job whose inputs (its arguments and the source of the modules it
draws with) are unchanged since the last run, and whose outputs exist, is skipped; so are the
contact sheets and screen mock-ups when the pictures and documents they show and the code that
draws them are unchanged. The resource folder keeps a list of the files the generator wrote
there (".generated-files"); a file an earlier run wrote that no job makes any more is removed.
A folder that holds files the generator did not write is refused before anything is made,
unless --keep-foreign says to leave them as they are; they are never replaced or removed.
"""

import argparse
import hashlib
import inspect
import json
import os
import shutil
import sys
import time
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from salon import (armature, atlas, backdrop, contact, content, dress, geometry, girls, layout, loudness,  # noqa: E402
                   makeup, palette, particle, published, render, screens, sound, spa, svg, tools)
from salon import stage as stage_parts  # noqa: E402

FONT_DIR = "/usr/share/fonts/truetype/quicksand"
DRAWING = [svg, render, palette, geometry, girls, screens, backdrop, atlas, content, stage_parts, tools, spa, makeup, dress,
           armature]
_TABLES = {}


def _table(name, make):
    """The catalogue tables, built once per worker process (their entries hold drawing
    functions, which are looked up by file name instead of being sent between processes)."""
    if name not in _TABLES:
        _TABLES[name] = make()
    return _TABLES[name]


def picture_job(out_dir, relative, source):
    function, args = _table(source, getattr(content, source))[relative]
    render.render_to(out_dir, relative, function(*args))


def atlas_job(out_dir, relative, owner):
    documents = content.ARMATURES[owner].frames()[os.path.basename(relative)]
    atlas.write(out_dir, relative, {name: render.svg_to_image(doc.document()) for name, doc in sorted(documents.items())})


def particle_job(out_dir, relative):
    values, texture, args = _table("particles", content.particles)[relative]
    particle.write(out_dir, relative, values, render.svg_to_image(texture(*args)))


def sound_job(out_dir, function, argument):
    getattr(sound, function)(out_dir, argument)


def font_job(out_dir, relative, source):
    target = os.path.join(out_dir, relative)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copyfile(os.path.join(FONT_DIR, source), target)


def jobs():
    """(name, function, arguments, outputs, modules whose source decides the result)."""
    out = []
    for source in ("pictures", "previews"):
        for relative in sorted(getattr(content, source)()):
            out.append((relative, picture_job, (relative, source), [relative], DRAWING))
    for relative, owner in sorted(content.atlases().items()):
        stem = os.path.splitext(relative)[0]
        out.append((relative, atlas_job, (relative, owner), [relative, stem + ".png"], DRAWING))
    for relative in sorted(content.particles()):
        texture = os.path.join(os.path.dirname(relative), os.path.splitext(os.path.basename(relative))[0] + ".png")
        out.append((relative, particle_job, (relative,), [relative, texture], DRAWING + [particle]))
    for relative, (function, argument) in sorted(content.sounds().items()):
        out.append((relative, sound_job, (function, argument), [relative], [sound, loudness]))
    for relative, source in sorted(content.FONTS.items()):
        out.append((relative, font_job, (relative, source), [relative], []))
    return out


def _key(name, args, modules):
    digest = hashlib.sha256(name.encode())
    digest.update(repr([a.__name__ if callable(a) else a for a in args]).encode())
    for module in modules:
        digest.update(inspect.getsource(module).encode())
    return digest.hexdigest()


def _is_done(stage, cache, outputs, key):
    return os.path.exists(os.path.join(cache, key)) and all(os.path.exists(os.path.join(stage, o)) for o in outputs)


def _run(job):
    stage, cache, (name, function, args, outputs, key) = job
    function(stage, *args)
    open(os.path.join(cache, key), "w").close()
    return name


def _worker_count(requested):
    if requested:
        return requested
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except AttributeError:
        return os.cpu_count() or 1


def write_json(root, relative, document):
    """Writes the document and returns the bytes written."""
    atlas.write_json(root, relative, document)
    with open(os.path.join(root, relative), "rb") as stream:
        return stream.read()


def build(out_dir, stage, sheets, cache, workers, keep_foreign):
    # Before the jobs fill the stage: an unlisted folder is recognised by the earlier stage.
    owned = published.claim(out_dir, stage, keep_foreign)
    os.makedirs(cache, exist_ok=True)
    all_jobs = [job[:4] + (_key(job[0], job[2], job[4]),) for job in jobs()]
    # Workers are started only for jobs that have something to do.
    stale = [job for job in all_jobs if not _is_done(stage, cache, job[3], job[4])]
    if stale:
        with ProcessPoolExecutor(max_workers=min(workers, len(stale))) as pool:
            list(pool.map(_run, [(stage, cache, job) for job in stale]))
    outputs = {o for job in all_jobs for o in job[3]}
    review = hashlib.sha256()
    for job in sorted(all_jobs, key=lambda job: job[0]):
        review.update(("%s %s\n" % (job[0], job[4])).encode())
    builder = layout.Builder(stage)
    for relative, make in sorted(layout.LAYOUTS.items()):
        review.update(write_json(stage, relative, make(builder)))
        outputs.add(relative)
    for module in content.ARMATURES.values():
        review.update(write_json(stage, module.EXPORT, module.export_document()))
        outputs.add(module.EXPORT)
    for relative, make in sorted(content.CONFIGS.items()):
        review.update(_write_bytes(stage, relative, make().encode("utf-8")))
        outputs.add(relative)
    shipped = sorted(o for o in outputs if not o.startswith("previews/"))
    published.publish(stage, out_dir, shipped, owned, keep_foreign)
    if sheets:
        _review_pages(stage, sheets, outputs, review)
    return len(stale), len(all_jobs)


def _review_pages(stage, sheets, outputs, review):
    """The contact sheets and mock-ups, redrawn only when what they show or draw with changed."""
    for module in (contact, sys.modules[__name__]):
        review.update(inspect.getsource(module).encode())
    stamp = os.path.join(sheets, ".made-from")
    digest = review.hexdigest()
    if os.path.exists(stamp):
        with open(stamp, encoding="utf-8") as stream:
            if stream.read() == digest:
                return
    pictures = [o for o in outputs if o.endswith((".png", ".jpg"))]
    contact.write_sheets(stage, pictures, sheets, os.path.join(FONT_DIR, "Quicksand-Bold.ttf"))
    _mock_ups(stage, sheets)
    with open(stamp, "w", encoding="utf-8") as stream:
        stream.write(digest)


def _write_bytes(root, relative, data):
    target = os.path.join(root, relative)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as stream:
        stream.write(data)
    return data


def _mock_ups(stage, sheets):
    """Whole screens put together from their layouts, to judge them as the player sees them."""
    font = os.path.join(FONT_DIR, "Quicksand-Medium.ttf")
    home = [("content/home/model%d_1.png" % n, *pos) for n, pos in ((3, (150, 500)), (2, (490, 500)), (1, (320, 460)))]
    screens_to_show = [
        ("screen_home.png", "studio/ui/Home.json", "content/bg/bg_home.png", []),
        ("screen_home_girls.png", "studio/ui/Home.json", "content/bg/bg_home.png", home),
        ("screen_photo.png", "studio/ui/Show.json", "content/bg/bg5.png", []),
        ("screen_photo_panel.png", "studio/ui/Show2.json", "content/bg/bg6.png", []),
        ("screen_popup.png", "studio/ui/Popup.json", None, []),
        ("screen_spa.png", "studio/ui/Spa.json", "content/bg/bg2.png", _spa_girl()),
        ("screen_make.png", "studio/ui/Make.json", "content/bg/bg3.png", _makeup_girl()),
        ("screen_dress.png", "studio/ui/Dress.json", "content/bg/bg_dress.jpg", _dress_girl()),
    ]
    for name, layout_path, background, extra in screens_to_show:
        with open(os.path.join(stage, layout_path), encoding="utf-8") as stream:
            document = json.load(stream)
        contact.compose_screen(stage, document, background, extra, os.path.join(sheets, "screens", name), font)


def _half_body_at(window=None):
    x, y = stage_parts.window_centre(window) if window else (0, stage_parts.HALF_CENTRE_Y)
    return 320 + x, 400 + y


def _shelf(folder, names):
    return [(f"{folder}{name}_n.png", x, 205) for name, x in zip(names, (160, 480))]


def _spa_girl():
    base = "content/model/model1/half_body/"
    centre = _half_body_at()
    layers = [(base + "fur1_1.png", *centre), (base + "1.png", *centre),
              ("content/spa/face_dirt.png", *_half_body_at(spa.FACE)), (base + "model1_2.png", *centre),
              (base + "fur1_2.png", *centre), ("content/spa/mess_hair_1.png", *centre)]
    return layers + _shelf(spa.TOOL_DIR, ("shampoo", "shower"))


def _makeup_girl():
    centre, root = _half_body_at(), makeup.ROOT
    layers = [("content/model/model2/half_body/1.png", *centre), (root + "blusher/1.png", *_half_body_at(makeup.WINDOWS["blusher"])),
              (root + "eye/2.png", *centre)]
    for category, n in (("eyeshadow", 2), ("eyeliner", 1), ("eyelash", 1), ("brow", 2)):
        layers.append((root + f"{category}/{n}.png", *_half_body_at(makeup.WINDOWS[category])))
    layers += [("content/model/model2/half_body/mouth2.png", *centre),
               (root + "rouge/3.png", *_half_body_at(makeup.WINDOWS["rouge"])), (root + "hair_style/1.png", *centre),
               (root + "earings/4.png", *centre), (root + "necklace/3.png", *centre), (root + "headwear/2.png", *centre)]
    return layers + _shelf(makeup.TOOL_DIR, ("eyeliner", "eyeshadow"))


def _dress_girl():
    k = 1.1 * dress.BODY_SCALE
    x, y = 320 + dress.ROOT_X * 1.1, 460
    head = (x, y + dress.HEAD[1] * k, geometry.HEAD_SCALE * k)
    root = "content/dress/"
    body = ["content/model/model3/model3_1.png", root + "bottom/2.png", root + "shoes/2.png", root + "top/2_1.png",
            root + "top/2_2.png", root + "handbag/2.png", "content/model/model3/model3_2.png"]
    items = ["content/makeup/eye/3.png", "content/makeup/hair_style/6.png", "content/makeup/earings/3.png",
             "content/makeup/headwear/4.png"]
    return [(picture, x, y, k) for picture in body] + [(picture, *head) for picture in items]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", required=True, help="resource folder to fill")
    parser.add_argument("--sheets", help="folder for the contact sheets")
    parser.add_argument("--cache", help="work folder kept between runs (default: <out>.work)")
    parser.add_argument("--jobs", type=int, default=0, help="worker processes (default: usable CPUs)")
    parser.add_argument("--keep-foreign", action="store_true",
                        help="leave files in the resource folder that the generator did not write as they are, "
                             "instead of refusing the folder")
    options = parser.parse_args()
    out_dir = os.path.abspath(options.out)
    work = os.path.abspath(options.cache or out_dir.rstrip("/") + ".work")
    started = time.monotonic()
    try:
        made, total = build(out_dir, os.path.join(work, "stage"), options.sheets, os.path.join(work, "done"),
                            _worker_count(options.jobs), options.keep_foreign)
    except published.Refused as refusal:
        sys.exit(f"generate.py: {refusal}")
    print(f"content: {made} of {total} jobs rebuilt in {time.monotonic() - started:.1f} s -> {out_dir}")


if __name__ == "__main__":
    main()
