#!/usr/bin/env python3
"""Checks that the game's libraries include each other only along their declared dependencies.

The build writes the libraries, their folders and their declared link dependencies to a JSON
file (see cmake/LibraryGraph.cmake). This check reads every source file of every library, maps
each `#include "folder/..."` of the source tree to the library that owns the included file, and
fails on

  * an undeclared edge: a library includes a header of a library it does not depend on (directly
    or through its declared dependencies), reported with the file and line of the include;
  * a cycle among the declared dependencies, or among the includes themselves, reported with
    the libraries of the cycle and, for includes, a file and line for each edge.

Usage: check_includes.py --root SOURCE_ROOT --graph library_graph.json
Exit code 0 when the graph is clean, 1 with one line per fault otherwise, 2 on bad input.
"""

import argparse
import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def load_graph(path, root):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    libraries = {}
    for lib in data["libraries"]:
        folder = os.path.normpath(os.path.relpath(lib["dir"], root)) if os.path.isabs(lib["dir"]) \
            else os.path.normpath(lib["dir"])
        libraries[lib["name"]] = {"dir": folder, "deps": [d for d in lib["deps"]]}
    return libraries


def owner_of(path, folders):
    """The library whose folder is the deepest one holding `path` (relative to the root)."""
    best, best_len = None, -1
    for name, folder in folders:
        if folder == ".":
            continue
        if path == folder or path.startswith(folder + os.sep):
            if len(folder) > best_len:
                best, best_len = name, len(folder)
    return best


def reachable(start, libraries):
    seen, stack = set(), list(libraries[start]["deps"])
    while stack:
        dep = stack.pop()
        if dep in seen or dep not in libraries:
            continue
        seen.add(dep)
        stack.extend(libraries[dep]["deps"])
    return seen


def find_cycle(nodes, edges):
    """One cycle of the directed graph as a list of nodes [a, b, ..., a], or None."""
    colour = {n: 0 for n in nodes}
    parent = {}

    def visit(n):
        colour[n] = 1
        for m in sorted(edges.get(n, ())):
            if m not in colour:
                continue
            if colour[m] == 1:
                cycle = [m, n]
                while n != m:
                    n = parent[n]
                    cycle.append(n)
                return list(reversed(cycle))
            if colour[m] == 0:
                parent[m] = n
                found = visit(m)
                if found:
                    return found
        colour[n] = 2
        return None

    for n in sorted(nodes):
        if colour[n] == 0:
            found = visit(n)
            if found:
                return found
    return None


def check(root, libraries):
    faults = []
    folders = [(name, lib["dir"]) for name, lib in libraries.items()]
    # Only libraries with sources of their own are checked; aggregates only forward their deps.
    include_edges = {}  # (from, to) -> first "file:line"
    for name, lib in sorted(libraries.items()):
        allowed = reachable(name, libraries)
        base = os.path.join(root, lib["dir"])
        if not os.path.isdir(base):
            continue
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for filename in sorted(filenames):
                if not filename.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(dirpath, filename)
                rel = os.path.relpath(full, root)
                if owner_of(rel, folders) != name:
                    continue  # a deeper library's file
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = os.path.normpath(m.group(1))
                        if not os.path.isfile(os.path.join(root, target)):
                            continue  # a library's or generated header, not of this tree
                        to = owner_of(target, folders)
                        if to is None or to == name:
                            continue
                        where = f"{rel}:{number}"
                        include_edges.setdefault((name, to), where)
                        if to not in allowed:
                            faults.append(f"{where}: undeclared edge {name} -> {to} "
                                          f"(includes \"{m.group(1)}\")")

    names = set(libraries)
    declared = {n: set(d for d in lib["deps"] if d in names) for n, lib in libraries.items()}
    cycle = find_cycle(names, declared)
    if cycle:
        faults.append("declared dependencies form a cycle: " + " -> ".join(cycle))
    included = {}
    for (a, b) in include_edges:
        included.setdefault(a, set()).add(b)
    cycle = find_cycle(names, included)
    if cycle:
        steps = [f"{a} -> {b} ({include_edges[(a, b)]})" for a, b in zip(cycle, cycle[1:])]
        faults.append("includes form a cycle: " + ", ".join(steps))
    return faults


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the source tree")
    parser.add_argument("--graph", required=True, help="the library graph the build wrote")
    args = parser.parse_args(argv)
    try:
        libraries = load_graph(args.graph, args.root)
    except (OSError, ValueError, KeyError) as e:
        print(f"cannot read the library graph {args.graph}: {e}", file=sys.stderr)
        return 2
    faults = check(args.root, libraries)
    for fault in faults:
        print(fault)
    if not faults:
        print(f"include check: {len(libraries)} libraries, no undeclared edge, no cycle")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
