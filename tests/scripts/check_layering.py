"""Checks the engine's include layering: the engine includes only its own headers (never the
game's), `core` sits at the bottom, including no other engine module, `director` at the top: no
other module includes it (they reach its services through `core/EngineServices.h`), and no two
modules include each other, directly or through others. Given the game's folder as well, it
also checks that the game's framework (everything there but `scenes/`) includes no scene: the
programs hand the application its first scene.

Usage: check_layering.py ENGINE_DIR [GAME_DIR]. Prints every offending include and every
cycle, and fails if there is one."""
import collections
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)

# Module cycles that are known and being taken apart; each is the set of modules in it. A cycle
# listed here is not reported, and an entry whose cycle is gone is, so the list only shrinks.
TOLERATED_CYCLES = []


def module_of(engine, path):
    """The engine module a source or header belongs to ("core", "render"...)."""
    parts = path.relative_to(engine).parts
    return parts[2] if parts[0] == "include" else parts[1]


def included_module(engine, name):
    """The engine module an include names, or None when it is not an engine header."""
    parts = name.split("/")
    if parts[0] == "engine" and len(parts) > 2:
        return parts[1]
    if len(parts) > 1 and (engine / "src" / parts[0]).is_dir():
        return parts[0]
    return None


def engine_includes(engine):
    """(file, included name, included module or None) for every include in the engine."""
    for path in sorted(engine.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
            yield path, name, included_module(engine, name)


def layering_problems(engine):
    for path, name, target in engine_includes(engine):
        module = module_of(engine, path)
        if target is None:
            yield f"{path.relative_to(engine)}: includes \"{name}\", which is not engine code"
        elif module == "core" and target != "core":
            yield f"{path.relative_to(engine)}: core includes \"{name}\" from {target}"
        elif target == "director" and module != "director":
            yield f"{path.relative_to(engine)}: {module} includes \"{name}\" from director"


def module_graph(engine):
    """Each module's set of other modules it includes."""
    graph = collections.defaultdict(set)
    for path, _, target in engine_includes(engine):
        module = module_of(engine, path)
        if target is not None and target != module:
            graph[module].add(target)
    return graph


def cycles(graph):
    """The sets of modules that reach each other (strongly connected, more than one module)."""
    reaches = {module: reachable(graph, module) for module in graph}
    found = []
    for module in sorted(graph):
        group = {other for other in reaches[module] if module in reaches.get(other, ())}
        if module in group and group not in found:
            found.append(group)
    return found


def reachable(graph, start):
    seen, to_visit = set(), list(graph[start])
    while to_visit:
        module = to_visit.pop()
        if module not in seen:
            seen.add(module)
            to_visit.extend(graph.get(module, ()))
    return seen


def cycle_problems(engine, tolerated):
    found = cycles(module_graph(engine))
    for group in found:
        if group not in tolerated:
            yield f"modules include each other: {' <-> '.join(sorted(group))}"
    for group in tolerated:
        if not any(group <= cycle for cycle in found):
            yield f"the tolerated cycle {' <-> '.join(sorted(group))} is gone: remove it from the list"


def includes_scene(game, path, name):
    """Whether the include `name` in `path` names a header of the game's scenes folder."""
    scenes = (game / "scenes").resolve()
    for base in (game, path.parent):
        if scenes in (base / name).resolve().parents:
            return True
    return False


def framework_problems(game):
    """Every include of a scene from the game's framework (all of the game but its scenes)."""
    for path in sorted(game.rglob("*")):
        if path.suffix not in (".h", ".cpp") or "scenes" in path.relative_to(game).parts[:1]:
            continue
        for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if includes_scene(game, path, name):
                yield f"{path.relative_to(game)}: the framework includes the scene \"{name}\""


def problems(engine, tolerated=TOLERATED_CYCLES, game=None):
    yield from layering_problems(engine)
    yield from cycle_problems(engine, tolerated)
    if game is not None:
        yield from framework_problems(game)


def main():
    engine = pathlib.Path(sys.argv[1])
    game = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else None
    found = list(problems(engine, game=game))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
