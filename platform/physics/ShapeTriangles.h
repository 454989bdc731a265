#pragma once
// Triangle soups for the simple collider shapes (navigation baking): outward faces, in a local
// frame that the caller maps to the world.

#include <vector>

#include "platform/engine/Math.h"

namespace Rz::ShapeTriangles {

// Appends `localVertices` mapped by `toWorld`, and `localIndices` offset accordingly.
void Append(const Mat4& toWorld, const std::vector<Vec3>& localVertices,
            const std::vector<int>& localIndices, std::vector<Vec3>& vertices,
            std::vector<int>& indices);
// A box of half extents `half` around the origin.
void Box(Vec3 half, std::vector<Vec3>& v, std::vector<int>& i);
// A capsule (or, with `cylinderHalf` 0, a sphere) along local y, coarse.
void Capsule(float radius, float cylinderHalf, std::vector<Vec3>& v, std::vector<int>& i);
// Flips triangles of a convex soup so that every face points away from its centre.
void OrientOutward(const std::vector<Vec3>& v, std::vector<int>& i);

}  // namespace Rz::ShapeTriangles
