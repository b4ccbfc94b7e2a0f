#!/usr/bin/env python3
"""Keeps the layering of the tree: dependencies point down only.

Checks every source of the product folders (platform, game, controls, tools):
  - a project include names the file's own folder or a folder its layer may use (LAYERS), and
    every folder a layer may use is included by one of its files, so the table tells what is;
  - Qt is included only by the Qt layers and the executables' entry points, SDL only by the
    sound player on it;
  - given a configured build directory, a target links (directly or through what it links) a
    target of every folder its sources and its folder's headers include.
Tests and benchmarks may include anything. Prints one line per finding; exits 1 on any.

    scripts/check_layers.py [BUILD_DIR]
"""

import json
import pathlib
import re
import subprocess
import sys
import tempfile

# Each product folder and the folders it includes besides itself: what it may include, and no
# more than it does. A new folder joins here.
LAYERS = {
    "platform/forms": [],
    "platform/random": [],
    "platform/files": [],
    "platform/registry": ["platform/files"],
    "platform/loop": ["platform/forms"],
    "platform/sound": ["platform/loop"],
    "platform/sdl": ["platform/sound"],
    "platform/qt": ["platform/forms", "platform/loop"],
    "platform/com": ["platform/files", "platform/registry"],
    "platform/com_qt": ["platform/com"],
    "game/state": ["platform/forms"],
    "game/analysis": ["game/state"],
    "game/highlight": ["game/state"],
    "game/preview": ["game/state"],
    "game/sounds": ["platform/sound"],
    "game/board": ["game/state", "game/sounds", "platform/forms", "platform/loop"],
    "game/menu": ["game/state", "game/sounds", "game/board", "platform/forms", "platform/loop"],
    "game/play": ["game/state", "game/analysis", "game/highlight", "game/board",
                  "platform/forms", "platform/loop", "platform/random"],
    "game/app": ["game/state", "game/sounds", "game/menu", "game/play", "game/preview",
                 "platform/loop", "platform/random", "platform/sound", "platform/sdl",
                 "platform/qt"],
    "controls/template": ["platform/com"],
    "controls/contactra": ["controls/contactra/engine", "controls/template", "platform/com",
                             "platform/registry"],
    "controls/contactra/engine": [],
    "controls/hivelor": ["controls/template", "platform/com", "platform/registry"],
    "tools/contactra-standin-engine": ["controls/contactra/engine"],
    "tools/control-host": ["platform/com", "platform/com_qt", "platform/loop", "platform/qt",
                           "platform/registry"],
    "tools/sound-clips": [],
}

# Where a third-party library may be included: folders, or single files (entry points).
LIBRARY_HOMES = {
    "Qt": (re.compile(r"#\s*include\s*<Q"),
           ["platform/qt", "platform/com_qt", "tools/control-host/main.cpp"]),
    "SDL": (re.compile(r"#\s*include\s*<SDL"), ["platform/sdl"]),
}

PRODUCT_ROOTS = ("platform", "game", "controls", "tools")
PROJECT_INCLUDE = re.compile(r'#\s*include\s*"([\w/-]+\.h)"')
TARGET_DEFINITION = re.compile(r"add_(?:library|executable)\(\s*([\w-]+)")
SOURCE_SUFFIXES = {".h", ".cpp"}


def folder_of(relative_path):
    """The innermost layer folder holding the path, or its first two parts when none does."""
    parts = pathlib.PurePosixPath(relative_path).parts
    for depth in range(len(parts) - 1, 1, -1):
        if "/".join(parts[:depth]) in LAYERS:
            return "/".join(parts[:depth])
    return "/".join(parts[:2])


def product_sources(root):
    for top in PRODUCT_ROOTS:
        for path in sorted((root / top).rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                yield path.relative_to(root).as_posix()


def project_includes(root, relative_path):
    text = (root / relative_path).read_text(encoding="utf-8", errors="replace")
    return {header for header in PROJECT_INCLUDE.findall(text) if (root / header).is_file()}


def included_folders(root, relative_path):
    return {folder_of(header) for header in project_includes(root, relative_path)}


def reached_folders(root, sources):
    """The folders of every project header the sources reach, through headers including others."""
    seen, pending = set(), list(sources)
    while pending:
        for header in project_includes(root, pending.pop()):
            if header not in seen:
                seen.add(header)
                pending.append(header)
    return {folder_of(header) for header in seen}


def home_allows(homes, relative_path):
    return any(relative_path == home or relative_path.startswith(home + "/") for home in homes)


def check_includes(root):
    findings = []
    used_by = {folder: set() for folder in LAYERS}
    for relative_path in product_sources(root):
        folder = folder_of(relative_path)
        if folder not in LAYERS:
            findings.append(f"{relative_path}: folder {folder} has no layer in scripts/check_layers.py")
            continue
        allowed = set(LAYERS[folder]) | {folder}
        included = included_folders(root, relative_path)
        used_by[folder] |= included
        for used in sorted(included - allowed):
            findings.append(f"{relative_path}: {folder} may not include {used}")
        text = (root / relative_path).read_text(encoding="utf-8", errors="replace")
        for library, (pattern, homes) in LIBRARY_HOMES.items():
            if pattern.search(text) and not home_allows(homes, relative_path):
                findings.append(f"{relative_path}: only {', '.join(homes)} may include {library}")
    for folder, allowed in LAYERS.items():
        for unused in sorted(set(allowed) - used_by[folder]):
            findings.append(f"scripts/check_layers.py: {folder} may include {unused}, "
                            f"but none of its files does")
    return findings


def folder_targets(root):
    """Maps each product folder to the targets its CMakeLists.txt defines."""
    targets = {}
    for top in PRODUCT_ROOTS:
        for lists in sorted((root / top).rglob("CMakeLists.txt")):
            folder = folder_of(lists.parent.relative_to(root).as_posix() + "/CMakeLists.txt")
            targets.setdefault(folder, set()).update(TARGET_DEFINITION.findall(lists.read_text()))
    return targets


def target_sources(root, build):
    """Maps each target built from product folders to the sources it compiles."""
    sources = {}
    output_pattern = re.compile(r"/CMakeFiles/([^/\s]+)\.dir/")
    for entry in json.loads((build / "compile_commands.json").read_text()):
        match = output_pattern.search(entry["command"])
        source = pathlib.Path(entry["file"])
        # Sources the build generates (the embedded sound clips) are not the tree's own.
        if match and root in source.parents and build not in source.parents:
            sources.setdefault(match.group(1), set()).add(source.relative_to(root).as_posix())
    return sources


def link_closure(build):
    """Every target each target links, directly or through what it links."""
    with tempfile.TemporaryDirectory() as scratch:
        dot = pathlib.Path(scratch) / "links.dot"
        subprocess.run(["cmake", f"--graphviz={dot}", "."], cwd=build, check=True,
                       stdout=subprocess.DEVNULL)
        edges = re.findall(r"//\s*(\S+)\s*->\s*(\S+)", dot.read_text())
    links = {}
    for user, used in edges:
        links.setdefault(user, set()).add(used)
    closure = {}
    for start in links:
        seen, pending = set(), [start]
        while pending:
            for used in links.get(pending.pop(), ()):
                if used not in seen:
                    seen.add(used)
                    pending.append(used)
        closure[start] = seen
    return closure


def check_links(root, build):
    targets = folder_targets(root)
    folder_of_target = {target: folder for folder, names in targets.items() for target in names}
    closure = link_closure(build)
    findings = []
    for target, sources in sorted(target_sources(root, build).items()):
        folder = folder_of_target.get(target)
        if folder is None:
            continue
        for used in sorted(reached_folders(root, sources) - {folder}):
            if targets.get(used) and not closure.get(target, set()) & targets[used]:
                findings.append(f"target {target} ({folder}) includes {used} without linking "
                                f"any of {', '.join(sorted(targets[used]))}")
    return findings


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    findings = check_includes(root)
    if len(sys.argv) > 1:
        findings += check_links(root, pathlib.Path(sys.argv[1]).resolve())
    for finding in findings:
        print(finding)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
