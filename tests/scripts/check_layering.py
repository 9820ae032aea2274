"""Checks the engine's include layering: the engine includes only its own headers (never the
game's), `core` sits at the bottom, including no other engine module, and `director` at the
top: no other module includes it (they reach its services through `core/EngineServices.h`).

Usage: check_layering.py ENGINE_DIR. Prints every offending include and fails if there is one."""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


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


def problems(engine):
    for path in sorted(engine.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        module = module_of(engine, path)
        for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
            target = included_module(engine, name)
            if target is None:
                yield f"{path.relative_to(engine)}: includes \"{name}\", which is not engine code"
            elif module == "core" and target != "core":
                yield f"{path.relative_to(engine)}: core includes \"{name}\" from {target}"
            elif target == "director" and module != "director":
                yield f"{path.relative_to(engine)}: {module} includes \"{name}\" from director"


def main():
    engine = pathlib.Path(sys.argv[1])
    found = list(problems(engine))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
