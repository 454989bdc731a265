#pragma once
// The procedural meshes every renderer draws from. Sizes fit the unit cube centred on the
// origin (box 1x1x1, plane 1x1 facing up, cylinder and cone 1 high and 1 across, sphere 1
// across, pyramid on a 1x1 base), except the capsule, which is 1 across and 2 high like a
// character's collider. Low polygon counts on purpose: the look is faceted and the software
// rasteriser is the limit.

#include <cstdint>
#include <vector>

#include "platform/render/FrameData.h"

namespace Rz {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // counter-clockwise triangles seen from outside
    Vec3 boundsMin{-0.5f}, boundsMax{0.5f};
};

namespace MeshLibrary {
const MeshData& Get(MeshKind kind);
}  // namespace MeshLibrary

}  // namespace Rz
