#pragma once
// Arrows at the screen's edge pointing at marked objects that are out of view.
//
// Mark an object with an OffScreenIndicator (its `style` picks the arrow's colour: "tornado",
// "car", "objective", or anything else for white). One OffScreenIndicatorRenderer on a canvas
// draws them, following `camera` (the scene's main camera when none is set).

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace Rz {

class Camera;

class OffScreenIndicator : public Behaviour {
    RZ_COMPONENT(OffScreenIndicator)
    std::string style;

    void SetStyle(const std::string& s) { style = s; }
    static Color StyleColor(const std::string& style);

    template <class V>
    void Fields(V& v) {
        v("style", style);
    }
};

class OffScreenIndicatorRenderer : public Behaviour {
    RZ_COMPONENT(OffScreenIndicatorRenderer)
    Ref<GameObject> camera;
    float margin = 48;     // canvas units from the screen's edge
    float arrowSize = 44;  // canvas units

    void SetCamera(GameObject* cameraObject) { camera = Ref<GameObject>(cameraObject); }
    void LateUpdate() override;

    // Where the arrow for screen point `screen` (pixels, z = depth) goes on a `size` screen,
    // `margin` pixels in; false when the point is on screen (no arrow).
    static bool EdgePoint(Vec3 screen, Vec2 size, float margin, Vec2& out);
    // Arrows shown in the last frame.
    int ShownCount() const { return shown_; }

    template <class V>
    void Fields(V& v) {
        v("camera", camera);
        v("margin", margin);
        v("arrowSize", arrowSize);
    }

  private:
    std::vector<Ref<GameObject>> arrows_;
    int shown_ = 0;
    GameObject& Arrow(int index);
};

}  // namespace Rz
