#!/usr/bin/env python3
"""Finds include cycles among the program's sources.

A header and the source file of the same name in the same folder are one unit (TestEval.h and
TestEval.cpp). A unit depends on another when one of its files includes the other's header with
`#include "..."`. Two units that depend on each other, directly or through others, form a cycle:
neither can be understood, built or tested without the other. Prints every cycle, one line of unit
names each, and exits with status 1 when there is one.

Usage: check-include-cycles.py [FOLDER...]   (folders of the source tree; default: all of the program's)
"""

import os
import re
import sys

# The folders of the program; tests, benchmarks and fuzz targets only include it.
FOLDERS = ("data", "engine", "import", "model", "cli", "ui", "app")
SUFFIXES = (".h", ".hpp", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def sources(root, folders):
    for folder in folders:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SUFFIXES):
                    yield os.path.join(base, name)


def unit_of(path, root):
    """The unit of a file: its path from the root without the suffix."""
    return os.path.splitext(os.path.relpath(path, root))[0]


def dependencies(root, folders):
    """Each unit with the units whose headers its files include."""
    files = list(sources(root, folders))
    by_name = {}  # a header's file name -> its paths (a folder's include path publishes the name alone)
    for path in files:
        by_name.setdefault(os.path.basename(path), []).append(path)
    graph = {}
    for path in files:
        unit = unit_of(path, root)
        targets = graph.setdefault(unit, set())
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for included in INCLUDE.findall(text):
            beside = os.path.normpath(os.path.join(os.path.dirname(path), included))
            if os.path.isfile(beside):
                candidates = [beside]
            else:
                candidates = by_name.get(os.path.basename(included), [])
            for target in candidates:
                other = unit_of(target, root)
                if other != unit:
                    targets.add(other)
    return graph


def strongly_connected(graph):
    """Tarjan's algorithm, without recursion: the components of more than one unit."""
    index = {}
    low = {}
    on_stack = set()
    stack = []
    components = []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for succ in successors:
                if succ not in index:
                    index[succ] = low[succ] = counter
                    counter += 1
                    stack.append(succ)
                    on_stack.add(succ)
                    work.append((succ, iter(sorted(graph.get(succ, ())))))
                    advanced = True
                    break
                if succ in on_stack:
                    low[node] = min(low[node], index[succ])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    components.append(sorted(component))
    return sorted(components)


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    folders = sys.argv[1:] or FOLDERS
    cycles = strongly_connected(dependencies(root, folders))
    for cycle in cycles:
        print("include cycle: " + " <-> ".join(cycle))
    if cycles:
        return 1
    print("no include cycles")
    return 0


if __name__ == "__main__":
    sys.exit(main())
