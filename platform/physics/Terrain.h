#pragma once
// The terrain's surface data: its size, its painted layers (by name) and the splat map giving
// each layer's weight per cell. The ground shape is the TerrainCollider beside it (give both
// the same size). Cell (x, y) covers the terrain from its origin at x / alphamapWidth of its
// width and y / alphamapHeight of its length.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace Rz {

struct TerrainLayer {
    std::string name;
    template <class V>
    void Fields(V& v) {
        v("name", name);
    }
};

struct TerrainData {
    Vec3 size{100, 10, 100};
    int alphamapWidth = 0;
    int alphamapHeight = 0;
    std::vector<TerrainLayer> terrainLayers;
    // Weights row by row: index ((y * alphamapWidth) + x) * layers + layer.
    std::vector<float> alphamaps;

    int LayerCount() const { return static_cast<int>(terrainLayers.size()); }
    bool Valid() const;
    // Weight of `layer` at cell (x, y); 0 outside the map.
    float Weight(int x, int y, int layer) const;
    // Weights over the patch of `w` x `h` cells from (x, y), as [row][column][layer]. A patch
    // reaching past the map is cut to it (a hit on the far edge reads the edge cell).
    std::vector<std::vector<std::vector<float>>> GetAlphamaps(int x, int y, int w, int h) const;

    template <class V>
    void Fields(V& v) {
        v("size", size);
        v("alphamapWidth", alphamapWidth);
        v("alphamapHeight", alphamapHeight);
        v("terrainLayers", terrainLayers);
        v("alphamaps", alphamaps);
    }
};

class Terrain : public Behaviour {
    RZ_COMPONENT(Terrain)
    TerrainData terrainData;

    template <class V>
    void Fields(V& v) {
        v("terrainData", terrainData);
    }
};

}  // namespace Rz
