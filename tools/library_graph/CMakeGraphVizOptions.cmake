# What the README's library graph shows: the game's libraries and the engine as one node.
set(GRAPHVIZ_GRAPH_NAME "rerizor")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_EXECUTABLES FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS
  "^rerizor_(engine|serialize|services|physics|navigation|render|input|ui|audio|tween|packages|sdk|config_server)$"
  "^test_" "^bench_")
