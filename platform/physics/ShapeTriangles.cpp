/*
 * Builds coarse triangle lists for boxes and capsules and joins them into a larger world-space
 * list. Box and Capsule replace what their output vectors held, list corners without care for
 * winding, and finish with OrientOutward to settle it. Append then adds such a local list to
 * shared output, keeping what is already there.
 */
#include "platform/physics/ShapeTriangles.h"

#include <cmath>

namespace Rz::ShapeTriangles {

void Append(const Mat4& toWorld, const std::vector<Vec3>& localVertices,
            const std::vector<int>& localIndices, std::vector<Vec3>& vertices,
            std::vector<int>& indices) {
    // Taken before any vertex is added: with 10 vertices already present, local index 3 becomes
    // 13.
    const int base = static_cast<int>(vertices.size());
    for (Vec3 p : localVertices)
        vertices.push_back(Vec3(toWorld * Vec4(p, 1)));
    for (int i : localIndices)
        indices.push_back(base + i);
}

// Relies on the shape being convex, so that the average of its vertices lies inside. A triangle
// whose normal points towards that centre has two corners swapped, which reverses it. Zero-area
// triangles give a dot product of 0 and stay as they are.
void OrientOutward(const std::vector<Vec3>& v, std::vector<int>& idx) {
    if (v.empty()) return;
    Vec3 c{0};
    for (Vec3 p : v)
        c += p;
    c /= static_cast<float>(v.size());
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        Vec3 a = v[idx[t]], b = v[idx[t + 1]], d = v[idx[t + 2]];
        Vec3 n = glm::cross(b - a, d - a);
        if (glm::dot(n, (a + b + d) / 3.f - c) < 0) std::swap(idx[t + 1], idx[t + 2]);
    }
}

void Box(Vec3 h, std::vector<Vec3>& v, std::vector<int>& idx) {
    v.clear();
    idx.clear();
    // The bits of k pick the sign on x, y and z: corner 5 (binary 101) is (+x, -y, +z).
    for (int k = 0; k < 8; ++k)
        v.push_back({(k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y, (k & 4) ? h.z : -h.z});
    // Each row walks around the edge of one face, so the split along its first and third corners
    // covers the quad without overlap.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (auto& f : faces) {
        idx.insert(idx.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    }
    OrientOutward(v, idx);
}

// Vertices run from the top pole through 8 rings of 8 to the bottom pole, 66 in all. Both caps
// have their own equator ring, and the band between them forms the cylinder; with `half` 0 that
// band collapses to practically no area.
void Capsule(float r, float half, std::vector<Vec3>& v, std::vector<int>& idx) {
    v.clear();
    idx.clear();
    const int sides = 8, rings = 4;  // rings per hemisphere
    v.push_back({0, half + r, 0});
    auto addRing = [&](float y, float ringR) {
        for (int s = 0; s < sides; ++s) {
            const float th = 2 * Math::Pi * static_cast<float>(s) / sides;
            v.push_back({ringR * std::cos(th), y, ringR * std::sin(th)});
        }
    };
    for (int k = 1; k <= rings; ++k) {  // top cap, from near the pole down to the equator
        const float phi = Math::Pi * 0.5f * static_cast<float>(k) / rings;
        addRing(half + r * std::cos(phi), r * std::sin(phi));
    }
    for (int j = 0; j < rings; ++j) {  // bottom cap, from the equator down
        const float psi = Math::Pi * 0.5f * static_cast<float>(rings - j) / rings;
        addRing(-half - r * std::cos(psi), r * std::sin(psi));
    }
    const int bottom = static_cast<int>(v.size());
    v.push_back({0, -half - r, 0});
    for (int s = 0; s < sides; ++s)
        idx.insert(idx.end(), {0, 1 + s, 1 + (s + 1) % sides});
    // Joins each ring to the next with two triangles per side; s1 wraps to 0 to close the loop.
    for (int ring = 0; ring + 1 < 2 * rings; ++ring) {
        const int a = 1 + ring * sides, b = a + sides;
        for (int s = 0; s < sides; ++s) {
            const int s1 = (s + 1) % sides;
            idx.insert(idx.end(), {a + s, b + s, b + s1, a + s, b + s1, a + s1});
        }
    }
    // First vertex of the lowest ring: 1 + 7 * 8 = 57, with the bottom pole at 65.
    const int last = 1 + (2 * rings - 1) * sides;
    for (int s = 0; s < sides; ++s)
        idx.insert(idx.end(), {bottom, last + s, last + (s + 1) % sides});
    OrientOutward(v, idx);
}

}  // namespace Rz::ShapeTriangles
