#!/usr/bin/env python3
"""The include check itself, on small fixture trees: it passes a clean graph and fails, naming
the file and line, on an include that runs upward and on a cycle."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                     "include_check", "check_includes.py")


class Tree:
    """A source tree of three libraries, bottom <- middle <- top, written to a temporary folder."""

    def __init__(self, root):
        self.root = root
        self.libraries = {"lib_bottom": ("bottom", []), "lib_middle": ("middle", ["lib_bottom"]),
                          "lib_top": ("top", ["lib_middle"])}
        self.write("bottom/Base.h", "#pragma once\n#include <vector>\n")
        self.write("middle/Mid.h", '#pragma once\n#include "bottom/Base.h"\n')
        self.write("top/Top.cpp", '#include "middle/Mid.h"\n#include "bottom/Base.h"\n')

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def run(self):
        graph = os.path.join(self.root, "graph.json")
        with open(graph, "w", encoding="utf-8") as f:
            json.dump({"libraries": [
                {"name": n, "dir": os.path.join(self.root, d), "deps": deps}
                for n, (d, deps) in self.libraries.items()]}, f)
        return subprocess.run([sys.executable, CHECK, "--root", self.root, "--graph", graph],
                              capture_output=True, text=True)


class IncludeCheckTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.tree = Tree(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def test_a_clean_tree_passes_through_declared_and_transitive_edges(self):
        result = self.tree.run()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("no undeclared edge, no cycle", result.stdout)

    def test_an_upward_include_is_an_undeclared_edge_named_by_file_and_line(self):
        self.tree.write("bottom/Base.cpp", '#include "bottom/Base.h"\n\n#include "top/Top.h"\n')
        self.tree.write("top/Top.h", "#pragma once\n")
        result = self.tree.run()
        self.assertEqual(result.returncode, 1)
        self.assertIn("bottom/Base.cpp:3: undeclared edge lib_bottom -> lib_top", result.stdout)
        # The upward include also closes a cycle of includes, shown edge by edge.
        self.assertIn("includes form a cycle", result.stdout)
        self.assertIn("(bottom/Base.cpp:3)", result.stdout)

    def test_a_declared_cycle_fails_even_without_includes_along_it(self):
        self.tree.libraries["lib_bottom"] = ("bottom", ["lib_top"])
        result = self.tree.run()
        self.assertEqual(result.returncode, 1)
        self.assertIn("declared dependencies form a cycle", result.stdout)

    def test_headers_outside_the_tree_and_commented_includes_are_ignored(self):
        self.tree.write("top/Top.h", "#pragma once\n")
        self.tree.write("bottom/Other.h", '#pragma once\n#include "SDL.h"\n// #include "top/Top.h"\n')
        self.assertEqual(self.tree.run().returncode, 0)

    def test_an_unreadable_graph_is_a_usage_error(self):
        result = subprocess.run([sys.executable, CHECK, "--root", self.tmp.name, "--graph",
                                 os.path.join(self.tmp.name, "missing.json")],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertIn("cannot read the library graph", result.stderr)


if __name__ == "__main__":
    unittest.main()
