#pragma once
// Everything one frame draws, gathered by the render module from the scene and handed to a
// backend in one piece: lit mesh batches (one instanced draw each), world-space billboard and
// line triangles, and the screen-space UI triangles over one alpha atlas.

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace Rz {

enum class MeshKind { Box = 0, Plane, Cylinder, Cone, Sphere, Capsule, Pyramid, Count };

struct InstanceData {
    Mat4 model{1};
    Color color;
};

struct MeshBatch {
    MeshKind mesh = MeshKind::Box;
    bool unlit = false;
    bool transparent = false;
    bool mirrored = false;  // negative scale: outward faces wind the other way
    std::vector<InstanceData> instances;
};

// Lines and particles: unlit, blended, textured with a soft dot (uv 0.5,0.5 is fully opaque).
struct WorldVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

// The UI atlas holds signed distances (128 = the edge, larger inside), so glyphs, rounded
// corners and outlines stay sharp at any size.
struct UiVertex {
    Vec2 position;  // pixels, origin bottom-left
    Vec2 uv;
    uint32_t color = 0xffffffff;    // RGBA8, r in the lowest byte
    uint32_t outline = 0x00000000;  // outline colour, RGBA8
    float outlineWidth = 0;         // in distance units of the atlas (0..0.5)
};

struct AtlasImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // one byte per texel
    uint64_t version = 0;         // bumped whenever pixels change
};

// A picture the UI draws as it is (a video frame): RGBA8 rows from the top.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes
    uint64_t version = 0;         // bumped whenever pixels change
};

// A run of UI indices drawn with `image` instead of the atlas (colour multiplies the texels).
struct UiImageDraw {
    const RgbaImage* image = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct LightData {
    Vec3 direction = Math::Normalized(Vec3{0.45f, -0.8f, 0.4f});  // towards which the sun shines
    Color color{1.0f, 0.95f, 0.85f};
    float intensity = 0.8f;
    Color ambientSky{0.44f, 0.48f, 0.56f};
    Color ambientGround{0.42f, 0.40f, 0.36f};
    Color fogColor{0.75f, 0.9f, 1.0f};
    float fogDensity = 0.0f;
};

struct FrameData {
    int width = 1280, height = 720;
    bool hasCamera = false;
    Color clearColor{0.75f, 0.9f, 1.0f};
    Mat4 view{1}, projection{1};
    Vec3 cameraPosition{0};
    LightData light;
    std::vector<MeshBatch> batches;
    std::vector<WorldVertex> worldTriangles;  // three vertices per triangle
    std::vector<UiVertex> uiVertices;
    std::vector<uint32_t> uiIndices;
    const AtlasImage* uiAtlas = nullptr;
    std::vector<UiImageDraw> uiImages;  // in index order; the rest of the UI uses the atlas

    int InstanceCount() const {
        int n = 0;
        for (auto& b : batches)
            n += static_cast<int>(b.instances.size());
        return n;
    }
};

inline uint32_t PackColor(const Color& c) {
    auto b = [](float v) { return static_cast<uint32_t>(Math::Clamp01(v) * 255.f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

}  // namespace Rz
