#!/usr/bin/env python3
"""Checks that every CMake target links exactly the project targets whose headers it includes.

The targets and their sources and links are read from the CMakeLists.txt files; a header
belongs to the target that lists it among its sources. A source named <job>_${NORMQ_SYSTEM}.cpp
stands for each system's file and the header of the same name beside it, where there is one. For each target:
  - a file of it that includes a header of another target needs that target among its direct
    links (a header reached only through a link of a link is reaching past its layer);
  - each project target it links must own a header that one of its files includes;
  - the project libraries' links form no cycle.
Usage: check_layers.py [ROOT]   (exit status 1 on any finding)
"""
import re
import sys
from pathlib import Path

COMMAND = re.compile(r"\b(add_library|add_executable|qt_add_executable|target_link_libraries)"
                     r"\s*\(([^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
KEYWORDS = {"STATIC", "SHARED", "OBJECT", "INTERFACE", "EXCLUDE_FROM_ALL", "WIN32",
            "MACOSX_BUNDLE", "MANUAL_FINALIZATION", "PUBLIC", "PRIVATE"}
SKIPPED = {"build", ".git"}
SYSTEMS = ("unix", "windows")
SYSTEM_SUFFIX = "${NORMQ_SYSTEM}"


def cmake_files(root):
    for path in sorted(root.rglob("CMakeLists.txt")):
        parts = path.relative_to(root).parts
        if not any(p in SKIPPED or p.startswith("build") for p in parts):
            yield path


def per_system(word):
    """The files that a source word names: itself, or each system's file and header."""
    if SYSTEM_SUFFIX not in word:
        return [word]
    names = [word.replace(SYSTEM_SUFFIX, system) for system in SYSTEMS]
    return names + [n.rsplit(".", 1)[0] + ".h" for n in names if n.endswith(".cpp")]


def read_targets(root):
    sources, links = {}, {}
    for cmake in cmake_files(root):
        text = re.sub(r"#[^\n]*", "", cmake.read_text())
        folder = cmake.parent
        for command, arguments in COMMAND.findall(text):
            words = arguments.split()
            if not words or "$" in words[0]:
                continue
            name, rest = words[0], [w for w in words[1:] if w not in KEYWORDS]
            if command == "target_link_libraries":
                links.setdefault(name, set()).update(rest)
            else:
                files = [(folder / f).resolve() for w in rest for f in per_system(w) if "$" not in f]
                sources.setdefault(name, []).extend(f for f in files if f.is_file())
    return sources, links


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    sources, links = read_targets(root)
    owner = {f: target for target, files in sources.items() for f in files}
    findings = []
    for target, files in sorted(sources.items()):
        direct = links.get(target, set())
        used = set()
        for source in files:
            for included in INCLUDE.findall(source.read_text(errors="replace")):
                header = (root / included).resolve()
                other = owner.get(header)
                if other is None or other == target:
                    continue
                used.add(other)
                if other not in direct:
                    findings.append(f"{source.relative_to(root)} includes {included}, a header of "
                                    f"{other}, but {target} does not link {other}")
        for linked in sorted(direct & set(sources) - used):
            findings.append(f"{target} links {linked} but includes none of its headers")

    # The libraries' links, followed from each, must never come back to it.
    libraries = {t: links.get(t, set()) & set(sources) for t in sources}

    def reaches(start, goal, seen):
        for nxt in libraries.get(start, ()):
            if nxt == goal or (nxt not in seen and (seen.add(nxt) or reaches(nxt, goal, seen))):
                return True
        return False

    findings += [f"{t} is part of a link cycle" for t in sorted(libraries) if reaches(t, t, set())]
    for finding in findings:
        print(finding)
    print(f"layers: {len(sources)} targets, {len(findings)} findings")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
