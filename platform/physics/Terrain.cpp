/*
 * Reads layer weights from one flat array, either singly or as a nested patch. Both readers check
 * Valid first, so a mismatched array gives zero or an empty result instead of a read out of
 * bounds.
 */
#include "platform/physics/Terrain.h"

#include <algorithm>

namespace Rz {

bool TerrainData::Valid() const {
    // The factors are widened before multiplying, so a large map cannot overflow int.
    return alphamapWidth > 0 && alphamapHeight > 0 && LayerCount() > 0 &&
           alphamaps.size() == static_cast<size_t>(alphamapWidth) *
                                   static_cast<size_t>(alphamapHeight) *
                                   static_cast<size_t>(LayerCount());
}

float TerrainData::Weight(int x, int y, int layer) const {
    if (!Valid() || x < 0 || y < 0 || x >= alphamapWidth || y >= alphamapHeight || layer < 0 ||
        layer >= LayerCount())
        return 0;
    // With width 4 and 3 layers, cell (2, 1) layer 1 is at (1 * 4 + 2) * 3 + 1 = 19.
    return alphamaps[(static_cast<size_t>(y) * static_cast<size_t>(alphamapWidth) +
                      static_cast<size_t>(x)) *
                         static_cast<size_t>(LayerCount()) +
                     static_cast<size_t>(layer)];
}

std::vector<std::vector<std::vector<float>>> TerrainData::GetAlphamaps(int x, int y, int w,
                                                                       int h) const {
    std::vector<std::vector<std::vector<float>>> out;
    if (!Valid() || w <= 0 || h <= 0) return out;
    const int x0 = std::clamp(x, 0, alphamapWidth - 1), y0 = std::clamp(y, 0, alphamapHeight - 1);
    // The lower bound keeps at least one cell: on a map 4 wide, x = 4 and w = 1 give x0 = 3 and x1
    // = 4.
    const int x1 = std::clamp(x + w, x0 + 1, alphamapWidth),
              y1 = std::clamp(y + h, y0 + 1, alphamapHeight);
    for (int row = y0; row < y1; ++row) {
        auto& r = out.emplace_back();
        for (int col = x0; col < x1; ++col) {
            auto& cell = r.emplace_back();
            for (int l = 0; l < LayerCount(); ++l)
                cell.push_back(Weight(col, row, l));
        }
    }
    return out;
}

}  // namespace Rz
