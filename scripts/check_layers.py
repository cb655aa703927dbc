#!/usr/bin/env python3
"""Checks that every #include between the game's folders follows the layer order.

Usage: check_layers.py [ROOT]   (ROOT defaults to the repository holding this script)

A folder of src/ may include only itself and folders below it in LAYERS. Inside the engine,
the library proper must not include engine/sdl. tests/<folder> follows the same rule as
src/<folder> (tests/engine covers engine/sdl too); app/ is the top and may include anything.
scripts/layer_exceptions.txt names the few files still allowed one higher folder ("path folder"
per line); an entry that no longer matches an include is an error, so the list only shrinks.
Exits 1 and prints one "file:line: ..." line per wrong include.
"""
import pathlib
import re
import sys

LAYERS = ["engine", "platform", "foundation", "services", "music", "progression",
          "activity", "gameplay", "modes", "tools", "shell"]
RANK = {name: i for i, name in enumerate(LAYERS)}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
EXCEPTIONS = pathlib.Path("scripts/layer_exceptions.txt")
SOURCE_SUFFIXES = {".cpp", ".hpp", ".h", ".cc", ".inl"}


def layer_of_include(target):
    head = target.split("/", 1)[0]
    return head if head in RANK else None


def includer_layer(rel):
    """Returns (layer, is_engine_core) for a file, or None when any include is allowed."""
    parts = rel.parts
    if len(parts) >= 2 and parts[0] in ("src", "tests") and parts[1] in RANK:
        layer = parts[1]
        engine_core = (parts[0] == "src" and layer == "engine" and
                       not (len(parts) >= 3 and parts[2] == "sdl"))
        return layer, engine_core
    return None


def read_exceptions(root):
    """{(path, folder): line number} from scripts/layer_exceptions.txt (none when absent)."""
    path = root / EXCEPTIONS
    if not path.is_file():
        return {}
    found = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if line:
            fields = line.split()
            found[(fields[0], fields[-1])] = number
    return found


def check_file(root, path, exceptions, used):
    rel = path.relative_to(root)
    who = includer_layer(rel)
    if who is None:
        return []
    layer, engine_core = who
    errors = []
    try:
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
    except OSError as err:
        return [f"{rel}: cannot read: {err}"]
    for number, line in enumerate(lines, 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        target = match.group(1)
        to = layer_of_include(target)
        if to is None:
            continue
        if RANK[to] > RANK[layer]:
            key = (rel.as_posix(), to)
            if key in exceptions:
                used.add(key)
                continue
            errors.append(f"{rel}:{number}: {layer} may not include {to} "
                          f"(\"{target}\"; {to} is above {layer} in the layer order)")
        elif engine_core and target.startswith("engine/sdl/"):
            errors.append(f"{rel}:{number}: engine may not include engine/sdl "
                          f"(\"{target}\"; only engine/sdl and higher folders may)")
    return errors


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    root = root.resolve()
    if not (root / "src").is_dir():
        print(f"check_layers: {root}: no src/ folder", file=sys.stderr)
        return 2
    errors = []
    exceptions = read_exceptions(root)
    used = set()
    for top in ("src", "tests", "app"):
        base = root / top
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.is_file() and path.suffix in SOURCE_SUFFIXES:
                errors.extend(check_file(root, path, exceptions, used))
    for key, number in sorted(exceptions.items(), key=lambda item: item[1]):
        if key not in used:
            errors.append(f"{EXCEPTIONS}:{number}: \"{key[0]} {key[1]}\" matches no include any more: "
                          f"remove the line")
    for error in errors:
        print(error)
    if errors:
        print(f"check_layers: {len(errors)} include(s) against the layer order "
              f"({' -> '.join(LAYERS)})")
        return 1
    print("check_layers: all includes follow the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
