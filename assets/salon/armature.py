"""Writes armature exports: bones listed parents first, image displays naming atlas frames,
animations whose key frames are added to (x, y, skews) or multiply (scales) the set-up pose."""


def bone(name, x, y, displays, parent="", z=0, scale=1.0, display_index=0, offset=(0, 0)):
    """A bone record; its display pictures are centred on `offset` in the bone's space."""
    return {"name": name, "parent": parent, "x": x, "y": y, "skewX": 0, "skewY": 0,
            "scaleX": scale, "scaleY": scale, "z": z, "displayIndex": display_index,
            "displays": [{"type": "image", "name": d,
                          "transform": {"x": offset[0], "y": offset[1], "skewX": 0, "skewY": 0, "scaleX": 1, "scaleY": 1}}
                         for d in displays]}


def key(frame, **values):
    record = {"frame": frame}
    record.update(values)
    return record


def animation(name, duration, bones, loop=True):
    return {"name": name, "duration": duration, "loop": loop, "bones": bones}


def export(name, atlases, bones, animations, frame_rate=60):
    names = set()
    for record in bones:
        assert record["parent"] == "" or record["parent"] in names, record["name"]
        names.add(record["name"])
    for anim in animations:
        unknown = set(anim["bones"]) - names
        assert not unknown, (anim["name"], unknown)
    return {"format": "armature", "version": 1, "frameRate": frame_rate, "atlases": atlases,
            "armatures": [{"name": name, "bones": bones, "animations": animations}]}
