"""The files the generator wrote into an out folder, listed in that folder, so that a later run
removes and replaces only files it wrote and never anything else that is there."""

import os
import shutil

LIST = ".generated-files"
_LIST_DRAFT = LIST + ".new"
_HEADER = "# Files the content generator wrote into this folder; it removes or replaces no others.\n"
_EXAMPLES = 3


class Refused(Exception):
    """The out folder holds files the generator did not write, and it may not go on."""


def files_in(folder):
    """Every file below folder (links included), as paths relative to it, without the list."""
    found = set()
    for parent, _, files in os.walk(folder):
        for file in files:
            found.add(os.path.relpath(os.path.join(parent, file), folder))
    return found - {LIST, _LIST_DRAFT}


def _safe(relative):
    """Whether a listed path names a file below the folder (a list edited by hand may not)."""
    return relative and not os.path.isabs(relative) and os.pardir not in relative.split(os.sep)


def _read_list(out_dir):
    """The listed files, or None when the folder has no list."""
    try:
        with open(os.path.join(out_dir, LIST), encoding="utf-8") as stream:
            lines = [line.rstrip("\n") for line in stream]
    except FileNotFoundError:
        return None
    return {line for line in lines if not line.startswith("#") and _safe(line)}


def _write_list(out_dir, files):
    draft = os.path.join(out_dir, _LIST_DRAFT)
    with open(draft, "w", encoding="utf-8") as stream:
        stream.write(_HEADER + "".join(f"{relative}\n" for relative in sorted(files)))
    os.replace(draft, os.path.join(out_dir, LIST))


def _owned_files(out_dir, earlier_stage):
    """The files in out_dir that the generator wrote. Without a list, a folder that a generator
    from before the list filled is recognised by its work folder: each run copied its staged
    files there and removed everything else, so a file the earlier stage (the stage as it was
    before this run) also holds is the generator's own. Anything else is not."""
    listed = _read_list(out_dir)
    if listed is not None:
        return listed
    if not os.path.isdir(earlier_stage):
        return set()
    return {relative for relative in files_in(out_dir) if os.path.isfile(os.path.join(earlier_stage, relative))}


def _describe(files):
    names = sorted(files)
    more = f" and {len(names) - _EXAMPLES} more" if len(names) > _EXAMPLES else ""
    return ", ".join(names[:_EXAMPLES]) + more


def _check_out_folder(out_dir, owned, keep_foreign):
    """Refuses an out folder holding files the generator did not write, unless told to leave
    them as they are."""
    if os.path.exists(out_dir) and not os.path.isdir(out_dir):
        raise Refused(f"{out_dir} is not a folder")
    foreign = files_in(out_dir) - owned if os.path.isdir(out_dir) else set()
    if foreign and not keep_foreign:
        raise Refused(f"{out_dir} holds {len(foreign)} file(s) the generator did not write ({_describe(foreign)}); "
                      "give an empty or new folder, or --keep-foreign to leave them as they are")
    return foreign


def claim(out_dir, earlier_stage, keep_foreign):
    """The files in out_dir that the generator wrote, once the folder is found fit (see
    _check_out_folder). They are listed there at once, so that a folder is recognised by its
    earlier stage only on its first run: what a refused run leaves in the stage never makes
    another file the generator's."""
    owned = _owned_files(out_dir, earlier_stage)
    _check_out_folder(out_dir, owned, keep_foreign)
    os.makedirs(out_dir, exist_ok=True)
    _write_list(out_dir, owned)
    return owned


def publish(stage, out_dir, shipped, owned, keep_foreign):
    """Copies the shipped files from stage into out_dir and removes the files an earlier run
    wrote there that are no longer made; files it did not write are never replaced or removed.
    The list names every file that may be the generator's at each step, so a run cut short
    leaves no file of its own unlisted."""
    os.makedirs(out_dir, exist_ok=True)
    wanted = set(shipped)
    clash = _check_out_folder(out_dir, owned, keep_foreign) & wanted
    if clash:
        raise Refused(f"{out_dir} holds {len(clash)} file(s) the generator did not write in the place of its own "
                      f"({_describe(clash)}); move them away")
    _write_list(out_dir, owned | wanted)
    for relative in sorted(wanted):
        source, target = os.path.join(stage, relative), os.path.join(out_dir, relative)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if not (os.path.exists(target) and _same(source, target)):
            shutil.copyfile(source, target)
    for relative in sorted(owned - wanted):
        target = os.path.join(out_dir, relative)
        if os.path.isfile(target) or os.path.islink(target):
            os.remove(target)
    _write_list(out_dir, wanted)


def _same(a, b):
    with open(a, "rb") as first, open(b, "rb") as second:
        return first.read() == second.read()
