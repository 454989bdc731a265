/*
 * Flattens the enabled canvases into a list of graphics in paint order and uses it for both
 * drawing and hit-testing. Draw walks it forwards, so later entries cover earlier ones; Raycast
 * walks it backwards, so the topmost graphic wins. BeginFrame turns touches into pointer events: a
 * press records which objects handle down, click and drag, and later phases go to those objects
 * rather than to whatever is under the finger. That state lives between frames in presses_ and
 * overUi_, keyed by finger.
 */
#include "platform/ui/UiModule.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"

namespace Rz {

namespace {

void Visit(GameObject& go, const UiLayout& parent, float alpha, bool blocks,
           std::vector<UiModule::Entry>& out, bool isRoot) {
    if (!go.ActiveSelf()) return;
    UiLayout layout = parent;
    // A root canvas receives its own finished layout, so its RectTransform must not be applied on
    // top.
    if (!isRoot)
        if (auto* rt = go.GetComponent<RectTransform>()) layout = rt->LayoutIn(parent);
    // Groups are read before graphics are emitted, so a group covers its own object whatever the
    // component order. Nested alphas multiply, 0.5 in 0.5 giving 0.25, and the by-value parameters
    // keep siblings unaffected.
    for (auto& c : go.Components())
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->Enabled()) {
            alpha *= Math::Clamp01(g->alpha);
            blocks = blocks && g->blocksRaycasts;
        }
    for (auto& c : go.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled())
            out.push_back({g, layout, alpha, blocks});
    // Children follow their parent in the list and so paint over it.
    const Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        Visit(t.GetChild(i)->GetGameObject(), layout, alpha, blocks, out, false);
}

// The first enabled component of type H on `go` or above it, and its object.
template <class H>
H* FindHandler(GameObject* start, GameObject** owner) {
    // Climbing lets a hit on a button's label reach the button itself.
    for (GameObject* go = start; go;) {
        for (auto& c : go->Components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || !b->IsActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<H*>(c.get())) {
                if (owner) *owner = go;
                return h;
            }
        }
        Transform* p = go->GetTransform().Parent();
        go = p ? &p->GetGameObject() : nullptr;
    }
    return nullptr;
}

// Looks on the recorded object only, without climbing. It checks the state again because the
// object may have been destroyed or disabled since the press.
template <class H>
H* HandlerOn(const Ref<GameObject>& target) {
    GameObject* go = target.Get();
    if (!go || !go->ActiveInHierarchy()) return nullptr;
    for (auto& c : go->Components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || !b->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c.get())) return h;
    }
    return nullptr;
}

}  // namespace

UiModule::UiModule() {
    Font::PrepareDefaults();
}

UiModule::~UiModule() {
    *alive_ = false;
}

UiModule* UiModule::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindModule<UiModule>() : nullptr;
}

void UiModule::EnsureOverlay() {
    // BeginFrame calls this every frame, so the overlay is added once a render module can be
    // found.
    if (overlayAdded_) return;
    if (auto* r = RenderModule::Find()) {
        // The callback is never removed here and may outlive this module, so it tests the shared
        // flag before it uses `this`.
        std::weak_ptr<bool> alive = alive_;
        r->AddOverlay([this, alive](FrameData& frame) {
            auto a = alive.lock();
            if (a && *a) Draw(frame);
        });
        overlayAdded_ = true;
    }
}

void UiModule::Collect(std::vector<Entry>& out) const {
    out.clear();
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_.Get()) {
        if (!c->Enabled()) continue;
        const Transform* p = c->GetTransform().Parent();
        bool nested = false;
        // A nested canvas is reached by Visit through its outer one; as a root it would be
        // collected twice.
        for (; p && !nested; p = p->Parent())
            nested = p->GetGameObject().GetComponent<Canvas>() != nullptr;
        if (!nested) roots.push_back(c);
    }
    // Stable, so canvases of equal sortOrder keep the order in which canvases_ lists them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* c : roots)
        Visit(c->GetGameObject(), c->RootLayout(), 1.f, true, out, true);
}

GameObject* UiModule::Raycast(Vec2 screen) const {
    std::vector<Entry> entries;
    Collect(entries);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->graphic->raycastTarget && it->blocksRaycasts && it->layout.Contains(screen))
            return &it->graphic->GetGameObject();
    return nullptr;
}

bool UiModule::IsPointerOverUi(int pointerId) const {
    auto it = overUi_.find(pointerId);
    // A held pointer keeps the answer from where it went down, even when dragged elsewhere. Only
    // -1, the mouse, falls through to the hover test.
    if (it != overUi_.end()) return it->second;
    if (pointerId != -1) return false;
    // Hover is asked for often (every gameplay Update); one raycast a frame serves them all.
    Vec2 mouse = Input::MousePosition();
    if (hoverFrame_ != Time::FrameCount() || hoverPosition_ != mouse) {
        hoverFrame_ = Time::FrameCount();
        hoverPosition_ = mouse;
        hover_ = Raycast(mouse) != nullptr;
    }
    return hover_;
}

void UiModule::BeginFrame() {
    // The sticks read this frame's fingers and keys before any Update reads them.
    Joystick::PollAll();
    EnsureOverlay();
    // Pointers that lifted last frame are no longer over anything.
    for (auto it = overUi_.begin(); it != overUi_.end();)
        it = presses_.count(it->first) ? std::next(it) : overUi_.erase(it);
    const auto& touches = Input::Touches();
    if (touches.empty() && presses_.empty()) return;
    for (const Touch& t : touches) {
        PointerEvent e{t.fingerId, t.position, t.position, t.deltaPosition};
        if (t.phase == TouchPhase::Began) {
            GameObject* hit = Raycast(t.position);
            overUi_[t.fingerId] = hit != nullptr;
            // Without a Press entry, the later phases of this finger are ignored, even if it
            // slides onto a control.
            if (!hit) continue;
            Press press;
            press.pressPosition = t.position;
            GameObject* owner = nullptr;
            if (auto* h = FindHandler<IPointerDownHandler>(hit, &owner)) {
                press.downTarget = owner;
                h->OnPointerDown(e);
            }
            // Each handler type is searched separately, so down, click and drag may belong to
            // different objects.
            owner = nullptr;
            if (FindHandler<IPointerClickHandler>(hit, &owner)) press.clickTarget = owner;
            owner = nullptr;
            if (FindHandler<IDragHandler>(hit, &owner)) press.dragTarget = owner;
            // Stored even if no handler was found, so the finger still counts as over the UI while
            // held.
            presses_[t.fingerId] = press;
            continue;
        }
        auto it = presses_.find(t.fingerId);
        if (it == presses_.end()) continue;
        // A copy, because the entry is erased before the release handlers run.
        Press press = it->second;
        e.pressPosition = press.pressPosition;
        if (t.phase == TouchPhase::Moved) {
            if (auto* h = HandlerOn<IDragHandler>(press.dragTarget)) h->OnDrag(e);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            presses_.erase(t.fingerId);
            if (auto* h = HandlerOn<IPointerUpHandler>(press.downTarget)) h->OnPointerUp(e);
            if (t.phase == TouchPhase::Ended && press.clickTarget) {
                // A click needs the release to resolve to the same owner as the press, so sliding
                // off a button cancels it. The raycast is repeated after OnPointerUp, which may
                // have changed the UI.
                GameObject* hit = Raycast(t.position);
                GameObject* owner = nullptr;
                if (hit && FindHandler<IPointerClickHandler>(hit, &owner) &&
                    owner == press.clickTarget.Get())
                    if (auto* h = HandlerOn<IPointerClickHandler>(press.clickTarget))
                        h->OnPointerClick(e);
            }
        }
    }
    // A pressed finger that vanished without an end (input reset) releases quietly.
    for (auto it = presses_.begin(); it != presses_.end();) {
        bool present = std::any_of(touches.begin(), touches.end(),
                                   [&](const Touch& t) { return t.fingerId == it->first; });
        if (present) {
            ++it;
            continue;
        }
        if (auto* h = HandlerOn<IPointerUpHandler>(it->second.downTarget))
            h->OnPointerUp({it->first, {}, it->second.pressPosition, {}});
        it = presses_.erase(it);
    }
}

void UiModule::Draw(FrameData& frame) {
    // scratch_ is a member so that its storage is reused from frame to frame.
    Collect(scratch_);
    UiMesh mesh(frame.uiVertices, frame.uiIndices, &frame.uiImages);
    // Fully faded graphics are skipped here but not in Raycast, so a group at alpha 0 still takes
    // touches unless blocksRaycasts is off.
    for (const Entry& e : scratch_)
        if (e.alpha > 0.f) e.graphic->Populate(mesh, e.layout, e.alpha);
    // A pointer, not a copy, so glyphs added during Populate are included.
    frame.uiAtlas = &Font::Atlas().Image();
}

}  // namespace Rz
