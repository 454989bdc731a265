/*
 * Builds the meshes once, on the first request, and hands out references to the same set from then
 * on. Boxes and planes come from quads, cylinders, cones and pyramids from a ring of flat sides,
 * and spheres and capsules from rows of latitude. Triangles wind counter-clockwise seen from
 * outside in each builder, so a changed vertex order turns faces inside out.
 */
#include "platform/render/MeshLibrary.h"

#include <array>
#include <cmath>

namespace Rz {
namespace {

// The corners must come counter-clockwise as seen from the side the normal points to. Each quad
// adds four vertices of its own, so quads meeting at an edge keep separate normals and the edge
// stays sharp.
void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (Vec3 p : {a, b, c, d})
        m.vertices.push_back({p, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData MakeBox() {
    MeshData m;
    const float h = 0.5f;
    // Each face listed counter-clockwise as seen from outside.
    AddQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    AddQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    return m;
}

MeshData MakePlane() {
    MeshData m;
    AddQuad(m, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
    // The plane has no height, so the default bounds of half a unit up and down would be too tall.
    m.boundsMin = {-0.5f, 0, -0.5f};
    m.boundsMax = {0.5f, 0, 0.5f};
    return m;
}

// A ring of `segments` around the y axis from radius r0 at y0 to r1 at y1, with caps.
MeshData MakeLathe(float r0, float y0, float r1, float y1, int segments, bool capTop,
                   bool capBottom, float phase = 0) {
    MeshData m;
    // How far the side normal tilts upward: 0 for the cylinder, and (0.5 - 0) / 1 = 0.5 for the
    // cone. The two heights must differ, as their difference is the divisor.
    const float slope = (r0 - r1) / (y1 - y0);
    for (int i = 0; i < segments; ++i) {
        float a0 = phase + 2 * Math::Pi * i / segments;
        float a1 = phase + 2 * Math::Pi * (i + 1) / segments;
        // One normal taken at the middle angle serves all four corners, which gives each side a
        // flat, faceted look.
        float am = (a0 + a1) * 0.5f;
        Vec3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
        Vec3 n = Math::Normalized(Vec3{std::sin(am), slope, std::cos(am)});
        auto base = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({d0 * r0 + Vec3{0, y0, 0}, n});
        m.vertices.push_back({d1 * r0 + Vec3{0, y0, 0}, n});
        m.vertices.push_back({d1 * r1 + Vec3{0, y1, 0}, n});
        m.vertices.push_back({d0 * r1 + Vec3{0, y1, 0}, n});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
        // With a top radius of zero the upper two corners coincide, so a second triangle would
        // have no area.
        if (r1 > 0) m.indices.insert(m.indices.end(), {base, base + 2, base + 3});
        if (capTop && r1 > 0) {
            auto c = static_cast<uint32_t>(m.vertices.size());
            m.vertices.push_back({{0, y1, 0}, {0, 1, 0}});
            m.vertices.push_back({d0 * r1 + Vec3{0, y1, 0}, {0, 1, 0}});
            m.vertices.push_back({d1 * r1 + Vec3{0, y1, 0}, {0, 1, 0}});
            m.indices.insert(m.indices.end(), {c, c + 1, c + 2});
        }
        if (capBottom && r0 > 0) {
            auto c = static_cast<uint32_t>(m.vertices.size());
            m.vertices.push_back({{0, y0, 0}, {0, -1, 0}});
            // The rim points are swapped compared with the top cap, so that the triangle winds
            // counter-clockwise when seen from below.
            m.vertices.push_back({d1 * r0 + Vec3{0, y0, 0}, {0, -1, 0}});
            m.vertices.push_back({d0 * r0 + Vec3{0, y0, 0}, {0, -1, 0}});
            m.indices.insert(m.indices.end(), {c, c + 1, c + 2});
        }
    }
    return m;
}

// Latitude-longitude sphere of radius r, its upper half lifted by `stretch` and its lower
// half lowered by it (a capsule when stretch > 0). Smooth normals.
MeshData MakeRoundBody(float r, float stretch, int rings, int segments) {
    MeshData m;
    for (int y = 0; y <= rings; ++y) {
        float v = static_cast<float>(y) / rings;
        float phi = v * Math::Pi;
        float ny = std::cos(phi), ring = std::sin(phi);
        float offset = ny >= 0 ? stretch : -stretch;
        if (y * 2 == rings) offset = 0;
        for (int s = 0; s <= segments; ++s) {
            float th = 2 * Math::Pi * s / segments;
            Vec3 n{ring * std::sin(th), ny, ring * std::cos(th)};
            m.vertices.push_back({n * r + Vec3{0, offset, 0}, n});
        }
    }
    // With stretch the equator is duplicated so the straight part gets its own row.
    if (stretch > 0) {
        MeshData c;
        int half = rings / 2;
        for (int y = 0; y <= rings + 1; ++y) {
            // With 10 rings, rows 0 to 5 use source rows 0 to 5 and rows 6 to 11 use 5 to 10.
            // Source row 5, the equator, thus appears twice, once lifted and once lowered, and the
            // band between the two is the capsule's straight side.
            int src = y <= half ? y : y - 1;
            float phi = static_cast<float>(src) / rings * Math::Pi;
            float ny = std::cos(phi), ring = std::sin(phi);
            float offset = y <= half ? stretch : -stretch;
            for (int s = 0; s <= segments; ++s) {
                float th = 2 * Math::Pi * s / segments;
                Vec3 n{ring * std::sin(th), ny, ring * std::cos(th)};
                c.vertices.push_back({n * r + Vec3{0, offset, 0}, n});
            }
        }
        m = std::move(c);
        // The duplicated equator adds one more band, which the index loop below has to cover.
        rings += 1;
    }
    // Each row ends with a copy of its first column at the full turn, so the last segment needs no
    // wrap-around: 16 segments make 17 vertices a row.
    const int row = segments + 1;
    for (int y = 0; y < rings; ++y)
        for (int s = 0; s < segments; ++s) {
            auto a = static_cast<uint32_t>(y * row + s), b = a + 1;
            auto c = static_cast<uint32_t>((y + 1) * row + s), d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
        }
    // A capsule of radius 0.5 and stretch 0.5 reaches from -1 to 1 in height.
    m.boundsMin = {-r, -r - stretch, -r};
    m.boundsMax = {r, r + stretch, r};
    return m;
}

// Meshes are stored at the index of their kind. The pyramid's ring radius is about 0.707 and is
// turned by 45 degrees, so its corners land at 0.707 * sin(45°) = 0.5 on both axes.
std::array<MeshData, static_cast<size_t>(MeshKind::Count)> BuildAll() {
    std::array<MeshData, static_cast<size_t>(MeshKind::Count)> all;
    all[static_cast<size_t>(MeshKind::Box)] = MakeBox();
    all[static_cast<size_t>(MeshKind::Plane)] = MakePlane();
    all[static_cast<size_t>(MeshKind::Cylinder)] =
        MakeLathe(0.5f, -0.5f, 0.5f, 0.5f, 16, true, true);
    all[static_cast<size_t>(MeshKind::Cone)] = MakeLathe(0.5f, -0.5f, 0.0f, 0.5f, 16, false, true);
    all[static_cast<size_t>(MeshKind::Sphere)] = MakeRoundBody(0.5f, 0, 10, 16);
    all[static_cast<size_t>(MeshKind::Capsule)] = MakeRoundBody(0.5f, 0.5f, 10, 16);
    // Four sides over a square base that lines up with the box.
    all[static_cast<size_t>(MeshKind::Pyramid)] =
        MakeLathe(0.5f * std::sqrt(2.f), -0.5f, 0.0f, 0.5f, 4, false, true, Math::Pi / 4);
    return all;
}

}  // namespace

const MeshData& MeshLibrary::Get(MeshKind kind) {
    static const auto all = BuildAll();
    auto i = static_cast<size_t>(kind);
    // A kind outside the range gets the entry at index 0 rather than reading past the array.
    return all[i < all.size() ? i : 0];
}

}  // namespace Rz
