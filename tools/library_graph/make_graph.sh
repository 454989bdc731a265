#!/usr/bin/env bash
# Draws the library graph of the build (docs/library-graph.svg, linked from the README) with
# CMake's --graphviz output and Graphviz's dot. Run again when a library or a dependency changes.
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v dot >/dev/null || { echo "needs Graphviz (apt-get install graphviz)" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cp tools/library_graph/CMakeGraphVizOptions.cmake "$out/"
cmake -S . -B "$out" -DRERIZOR_TESTS=OFF -DRERIZOR_BENCH=OFF --graphviz="$out/graph.dot" >/dev/null
# The app on top, the engine at the bottom, labels without the common prefix, no legend, and
# only the edges that are not implied by others (tred), so the layers read at a glance.
awk '/^subgraph clusterLegend/ {skip = 1} !skip {print} skip && /^}/ {skip = 0}' "$out/graph.dot" |
  sed -e 's/label = "rerizor_\([a-z_]*\)"/label = "\1"/' >"$out/graph-short.dot"
tred "$out/graph-short.dot" | dot -Tsvg -o docs/library-graph.svg
echo "docs/library-graph.svg"
