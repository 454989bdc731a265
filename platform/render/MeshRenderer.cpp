/*
 * Adds one instance, a matrix and a colour, to the frame batch that matches its mesh, material and
 * winding. The material name is turned into flags only when it changes, so collecting a frame
 * normally costs one string comparison.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/FrameContext.h"
#include "platform/render/MeshLibrary.h"

namespace Rz {

namespace {
// Corners of a local box through a matrix, folded into world bounds.
void TransformBounds(const Mat4& m, Vec3 lo, Vec3 hi, Vec3& min, Vec3& max) {
    min = Vec3(1e30f);
    max = Vec3(-1e30f);
    // The bits of i choose the corner: 5 takes high x, low y and high z. Testing all eight keeps
    // the box right under rotation.
    for (int i = 0; i < 8; ++i) {
        Vec3 p{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Vec3 w = Vec3(m * Vec4(p, 1));
        min = glm::min(min, w);
        max = glm::max(max, w);
    }
}
}  // namespace

bool MeshRenderer::WorldBounds(Vec3& min, Vec3& max) const {
    const MeshData& data = MeshLibrary::Get(mesh);
    TransformBounds(GetTransform().LocalToWorld(), data.boundsMin, data.boundsMax, min, max);
    return true;
}

void MeshRenderer::Collect(FrameContext& context) {
    // Remembering the checked name also keeps an unknown material from being logged again every
    // frame.
    if (!materialChecked_ || material != checkedMaterial_) {
        materialChecked_ = true;
        checkedMaterial_ = material;
        unlit_ = material == "Unlit";
        transparent_ = material == "Transparent";
        if (!material.empty() && material != "Lit" && !unlit_ && !transparent_)
            Log::Warning("MeshRenderer on '" + GetGameObject().Name() + "': unknown material '" +
                         material + "', drawn as Lit");
    }
    if (color.a <= 0.f) return;
    bool transparent = transparent_ || color.a < 1.f;
    auto kind = static_cast<int>(mesh) >= 0 && mesh < MeshKind::Count ? mesh : MeshKind::Box;
    const Mat4& m = GetTransform().LocalToWorld();
    // A negative determinant means the scale mirrors the mesh and reverses its winding, so such
    // instances go into a separate batch.
    bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    context.Batch(kind, unlit_, transparent, mirrored).instances.push_back({m, color});
}

}  // namespace Rz
