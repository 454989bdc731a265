#pragma once
// Draws one procedural mesh in a flat colour with its object's placement. Identical mesh and
// material pairs are drawn together in one instanced draw. Composed models are child objects
// with their own renderers.
//
// Materials: "" or "Lit" (sun, ambient and fog), "Unlit" (colour and fog only) and
// "Transparent" (lit and blended). A colour with alpha below 1 is drawn blended whatever the
// material. An unknown material name is logged once and drawn lit.

#include <string>

#include "platform/render/FrameData.h"
#include "platform/render/Renderer.h"

namespace Rz {

class MeshRenderer : public Renderer {
    RZ_COMPONENT(MeshRenderer)
    MeshKind mesh = MeshKind::Box;
    Color color{0.8f, 0.8f, 0.8f};
    std::string material;

    template <class V>
    void Fields(V& v) {
        v("mesh", mesh);
        v("color", color);
        v("material", material);
    }

    bool WorldBounds(Vec3& min, Vec3& max) const override;
    void Collect(FrameContext& context) override;

  private:
    std::string checkedMaterial_;
    bool materialChecked_ = false, unlit_ = false, transparent_ = false;
};

}  // namespace Rz
