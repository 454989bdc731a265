/*
 * Builds a FrameData and passes it to the backend. BuildFrame resets frame_, finds the main
 * camera, culls the renderers against its frustum, lets the visible ones collect geometry, sorts
 * the instances, runs the overlays and only then raises OnBecameVisible. With frame building off,
 * Render goes through UpdateVisibility, which tests a cached list of watchers instead. Both paths
 * share TestVisible, which keeps the visible_ flag of the renderers it tests, and frame_ outlives
 * the draw so that SaveScreenshot can capture it later.
 */
#include "platform/render/RenderModule.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameContext.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"

namespace Rz {

namespace {

// World-space planes taken from a view-projection matrix, with normals pointing inwards. They are
// not normalised, because Intersects needs only the sign of a distance.
struct Frustum {
    std::array<Vec4, 6> planes;
    explicit Frustum(const Mat4& vp) {
        // GLM stores columns, so after the transpose m[i] is row i. The clip test -w <= x then
        // reads (row3 + row0) dot point >= 0, and x <= w reads (row3 - row0) dot point >= 0.
        Mat4 m = glm::transpose(vp);
        planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    }
    bool Intersects(Vec3 min, Vec3 max) const {
        for (const Vec4& p : planes) {
            // Picks the box corner farthest along the normal: (1, 0, 0) takes max.x, (-1, 0, 0)
            // takes min.x. If even that corner is behind the plane, the whole box is. A box near a
            // frustum edge can pass while outside, which only costs a draw.
            Vec3 positive{p.x >= 0 ? max.x : min.x, p.y >= 0 ? max.y : min.y,
                          p.z >= 0 ? max.z : min.z};
            if (glm::dot(Vec3(p), positive) + p.w < 0) return false;
        }
        return true;
    }
};

// Updates the renderer's visibility; true when it is in view.
bool TestVisible(Renderer& r, const Frustum& frustum, std::vector<Ref<GameObject>>& becameVisible);

void RaiseBecameVisible(const std::vector<Ref<GameObject>>& objects) {
    for (auto& ref : objects)
        if (GameObject* go = ref.Get())
            for (auto* b : go->GetComponents<Behaviour>())
                if (b->IsActiveAndEnabled()) b->OnBecameVisible();
}

}  // namespace

// Sits outside the unnamed namespace because Renderer befriends Rz::RendererAccess; a class
// declared inside it would be a different type without access.
class RendererAccess {
  public:
    static bool& Visible(Renderer& r) { return r.visible_; }
};

namespace {
bool TestVisible(Renderer& r, const Frustum& frustum, std::vector<Ref<GameObject>>& becameVisible) {
    Vec3 lo, hi;
    // The order matters: WorldBounds fills lo and hi, and when it returns false they are not read.
    bool visible = r.Enabled() && r.WorldBounds(lo, hi) && frustum.Intersects(lo, hi);
    bool& was = RendererAccess::Visible(r);
    // Only a change from hidden to visible is queued. A disabled renderer tests as hidden, so
    // enabling it again in view raises the event again.
    if (visible && !was) becameVisible.emplace_back(&r.GetGameObject());
    was = visible;
    return visible;
}
}  // namespace

RenderModule::RenderModule(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

RenderModule::~RenderModule() = default;

RenderModule* RenderModule::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindModule<RenderModule>() : nullptr;
}

int RenderModule::AddOverlay(Overlay overlay) {
    overlays_.emplace_back(nextOverlay_, std::move(overlay));
    return nextOverlay_++;
}

void RenderModule::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& o) { return o.first == id; });
}

void RenderModule::BuildFrame() {
    frame_.width = backend_->Width();
    frame_.height = backend_->Height();
    frame_.batches.clear();
    frame_.worldTriangles.clear();
    frame_.uiVertices.clear();
    frame_.uiIndices.clear();
    frame_.uiAtlas = nullptr;
    frame_.light = LightData{};

    Camera* camera = Camera::Main();
    frame_.hasCamera = camera != nullptr;
    FrameContext context(frame_);
    std::vector<Ref<GameObject>> becameVisible;
    if (camera) {
        frame_.view = camera->ViewMatrix();
        frame_.projection = camera->ProjectionMatrix();
        frame_.clearColor = camera->backgroundColor;
        const Transform& ct = camera->GetTransform();
        frame_.cameraPosition = ct.Position();
        context.cameraPosition = frame_.cameraPosition;
        context.cameraRight = ct.Right();
        context.cameraUp = ct.Up();
        Light* light = nullptr;
        for (Light* l : lights_.Get())
            if (l->Enabled()) {
                light = l;
                break;
            }
        // Without an enabled light the LightData defaults stay, except that fog takes the
        // background colour.
        if (light)
            light->Fill(frame_.light);
        else
            frame_.light.fogColor = frame_.clearColor;
        Frustum frustum(frame_.projection * frame_.view);
        for (Renderer* r : renderers_.Get())
            if (TestVisible(*r, frustum, becameVisible)) r->Collect(context);
    } else {
        frame_.clearColor = Color{0.1f, 0.1f, 0.12f};
    }

    // Blended meshes are drawn far to near; opaque ones near to far, so the depth test
    // rejects hidden pixels before the software rasteriser shades them.
    const Vec3 eye = frame_.cameraPosition;
    // Sorting stays within a batch and compares squared distances, which order the same as real
    // ones: instances 2 and 5 units away give 4 and 25, so a transparent batch draws the 25 first.
    for (auto& b : frame_.batches) {
        auto depth = [eye](const InstanceData& d) {
            Vec3 v = Vec3(d.model[3]) - eye;
            return glm::dot(v, v);
        };
        if (b.transparent)
            std::sort(b.instances.begin(), b.instances.end(),
                      [&](auto& x, auto& y) { return depth(x) > depth(y); });
        else
            std::sort(b.instances.begin(), b.instances.end(),
                      [&](auto& x, auto& y) { return depth(x) < depth(y); });
    }

    for (auto& [id, overlay] : overlays_)
        overlay(frame_);

    // Raised last, because handlers are free to change the scene and the loops over renderers and
    // overlays must be finished by then.
    RaiseBecameVisible(becameVisible);
}

const std::vector<Renderer*>& RenderModule::VisibilityWatchers() {
    const auto& renderers = renderers_.Get();
    const void* engine = detail::CurrentEngineToken();
    // The cached raw pointers hold only for one component version of one engine, so a change in
    // either rebuilds the list.
    if (watchersVersion_ != detail::ComponentsVersion() || watchersEngine_ != engine) {
        watchers_.clear();
        for (Renderer* r : renderers)
            for (auto& c : r->GetGameObject().Components())
                if (c->Type().callbacks & kCallsBecameVisible) {
                    watchers_.push_back(r);
                    break;
                }
        watchersVersion_ = detail::ComponentsVersion();
        watchersEngine_ = engine;
    }
    return watchers_;
}

void RenderModule::UpdateVisibility() {
    Camera* camera = Camera::Main();
    if (!camera) return;
    Frustum frustum(camera->ProjectionMatrix() * camera->ViewMatrix());
    std::vector<Ref<GameObject>> becameVisible;
    for (Renderer* r : VisibilityWatchers())
        TestVisible(*r, frustum, becameVisible);
    RaiseBecameVisible(becameVisible);
}

void RenderModule::Render() {
    if (!buildFrames_) {
        UpdateVisibility();
        ++frames_;
        return;
    }
    BuildFrame();
    backend_->Draw(frame_);
    ++frames_;
}

bool RenderModule::SaveScreenshot(const std::string& path) {
    if (frames_ == 0) {
        Log::Warning("Screenshot '" + path + "' not written: no frame drawn yet");
        return false;
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!backend_->Capture(frame_, rgba, w, h)) {
        Log::Warning("Screenshot '" + path + "' not written: the " + backend_->Name() +
                     " backend has no pixels");
        return false;
    }
    // The last argument is the row stride in bytes: four one-byte channels per pixel without
    // padding, so 5120 for a width of 1280.
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        Log::Error("Screenshot '" + path + "' could not be written");
        return false;
    }
    Log::Info("Screenshot written to '" + path + "'");
    return true;
}

}  // namespace Rz
