/*
 * Builds a panel from the mediation report and replaces it when the report's text changes. Update
 * reads the toggle input and, while open, asks for a rebuild at intervals; SetOpen builds the
 * panel at once or destroys it. The current inspector is held in a static reference, and a request
 * to open that comes too early waits in a static flag until Awake takes it.
 */
#include "mediation/MediationInspector.h"

#include "mediation/MediationReport.h"
#include "mediation/Pivra.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Filled by Awake rather than by Ensure, so an inspector carried by a scene is found too.
Rz::Ref<MediationInspector>& Instance() {
    static Rz::Ref<MediationInspector> inspector;
    return inspector;
}

bool& OpenWhenMade() {
    static bool open = false;
    return open;
}

Rz::GameObject& Child(Rz::GameObject& parent, const std::string& name) {
    Rz::GameObject& go = Rz::GameObject::Create(name);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    Rz::RectTransform::Of(go);
    return go;
}

// The corners min and max are fractions of the parent; with a zero sizeDelta the label fills the
// area between them.
Rz::Text& Label(Rz::GameObject& parent, const std::string& name, const std::string& text,
                float size, Rz::Vec2 min, Rz::Vec2 max) {
    Rz::GameObject& go = Child(parent, name);
    auto& rt = Rz::RectTransform::Of(go);
    rt.SetAnchors(min, max);
    rt.sizeDelta = {0, 0};
    Rz::Text* t = go.AddComponent<Rz::Text>();
    t->text = text;
    t->fontSize = size;
    // A fixed-width font keeps characters aligned from line to line; the title and button captions
    // clear it.
    t->font = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    t->alignment = Rz::Text::Alignment::UpperLeft;
    t->wrap = false;
    // A caption covers its whole button, so it must not catch the taps meant for the button.
    t->raycastTarget = false;
    t->color = Rz::Color::FromHex("#E8ECF4");
    return *t;
}

// The action is a plain function pointer, so a lambda passed here must capture nothing.
void ForceButton(Rz::GameObject& parent, const char* caption, float x, void (*show)(Pivra&)) {
    Rz::GameObject& go = Child(parent, std::string("Force ") + caption);
    auto& rt = Rz::RectTransform::Of(go);
    // Both anchors are the same point, so the size stays fixed. The callers place buttons 0.16 of
    // the panel width apart; at 190 units wide they overlap once the panel is narrower than about
    // 1188 units.
    rt.SetAnchors({x, 0.02f}, {x, 0.02f});
    rt.pivot = {0.f, 0.f};
    rt.sizeDelta = {190, 56};
    Rz::Image* bg = go.AddComponent<Rz::Image>();
    bg->color = Rz::Color::FromHex("#3B5BA5");
    bg->shape = Rz::Image::Shape::RoundedRect;
    Rz::Button* b = go.AddComponent<Rz::Button>();
    Rz::Text& t = Label(go, "Caption", std::string("Show ") + caption, 20, {0, 0}, {1, 1});
    t.alignment = Rz::Text::Alignment::MiddleCenter;
    t.font.clear();
    t.bold = true;
    // Pivra is looked up at the press, so the button holds no pointer that could go stale, and a
    // press without an instance does nothing.
    b->onClick.AddListener([show] {
        if (auto* p = Pivra::Instance()) show(*p);
    });
}

}  // namespace

MediationInspector* MediationInspector::Current() {
    return Instance().Get();
}

MediationInspector* MediationInspector::Ensure() {
    if (auto* i = Instance().Get()) return i;
    if (!Rz::Engine::TryCurrent()) return nullptr;
    Rz::GameObject& go = Rz::GameObject::Create("MediationInspector");
    Rz::DontDestroyOnLoad(go);
    return go.AddComponent<MediationInspector>();
}

// An existing inspector is opened directly, because its Awake has already run. Otherwise the flag
// must be set before Ensure, as Awake reads it.
void MediationInspector::OpenAtStart() {
    if (auto* i = Instance().Get()) {
        i->SetOpen(true);
        return;
    }
    OpenWhenMade() = true;  // taken by the inspector made now, or by the next one
    Ensure();
}

void MediationInspector::Awake() {
    Instance() = Rz::Ref<MediationInspector>(this);
    if (!GetComponent<Rz::Canvas>())
        GetGameObject().AddComponent<Rz::Canvas>()->sortOrder = kSortOrder;
    // The canvas is in place before this opens the panel under it. Clearing the flag first makes
    // one request open one inspector.
    if (OpenWhenMade()) {
        OpenWhenMade() = false;
        SetOpen(true);
    }
}

bool MediationInspector::HiddenTapPattern() {
    bool tapped = false;
    for (const Rz::Touch& t : Rz::Input::Touches())
        if (t.phase == Rz::TouchPhase::Began) {
            // The left tenth and top tenth of the screen, with y growing upwards: on 1000 by 2000
            // pixels, x below 100 and y above 1800. Several such touches in one frame count as one
            // tap.
            const bool corner = t.position.x < Rz::Screen::Width() * 0.1f &&
                                t.position.y > Rz::Screen::Height() * 0.9f;
            if (corner) tapped = true;
        }
    if (!tapped) return false;
    const double now = Rz::Time::RealTime();
    // Slides the window so that taps_[0] is the fifth latest tap. Taps at 10, 12, 12.5, 13 and
    // 13.5 span 3.5 seconds and fail; one more at 14 leaves 12 to 14 and succeeds. The count keeps
    // unfilled zero entries from passing as times.
    for (int i = 0; i < 4; ++i)
        taps_[i] = taps_[i + 1];
    taps_[4] = now;
    tapCount_ = tapCount_ < 5 ? tapCount_ + 1 : 5;
    if (tapCount_ == 5 && now - taps_[0] <= 3.0) {
        // Starting over means a sixth quick tap does not toggle the inspector straight back.
        tapCount_ = 0;
        return true;
    }
    return false;
}

void MediationInspector::Update() {
    if (Rz::Input::GetKeyDown(Rz::KeyCode::F9) || HiddenTapPattern()) SetOpen(!open_);
    if (!open_) return;
    const double now = Rz::Time::RealTime();
    if (now < nextRefresh_) return;
    nextRefresh_ = now + 0.5;  // twice a second is plenty for people
    Rebuild();
}

void MediationInspector::SetOpen(bool open) {
    open_ = open;
    nextRefresh_ = 0;
    if (open) {
        Rebuild();
        return;
    }
    Rz::Transform& root = GetTransform();
    // Counting down keeps the remaining indexes right whether or not Destroy detaches a child at
    // once.
    for (int i = root.ChildCount() - 1; i >= 0; --i)
        Rz::Destroy(root.GetChild(i)->GetGameObject());
    // With the text cleared, reopening does not match the old report and builds a new panel even
    // if the old children are still attached.
    shown_.clear();
}

void MediationInspector::Rebuild() {
    std::string text;
    if (const Pivra* p = Pivra::Instance()) {
        for (const std::string& line : MediationReport::TextLines(MediationReport::Take(*p)))
            text += line + "\n";
    } else {
        text = "Mediation: not created yet\n";
    }
    // An unchanged report keeps the panel and its buttons; the child test still lets a first
    // opening build them.
    if (text == shown_ && GetTransform().ChildCount() > 0) return;
    shown_ = text;
    Rz::Transform& root = GetTransform();
    for (int i = root.ChildCount() - 1; i >= 0; --i)
        Rz::Destroy(root.GetChild(i)->GetGameObject());
    Rz::GameObject& self = GetGameObject();
    Rz::GameObject& panel = Child(self, "Panel");
    auto& rt = Rz::RectTransform::Of(panel);
    rt.SetAnchors({0.02f, 0.03f}, {0.98f, 0.97f});
    rt.sizeDelta = {0, 0};
    Rz::Image* bg = panel.AddComponent<Rz::Image>();
    bg->color = Rz::Color(0.04f, 0.05f, 0.09f, 0.95f);
    Rz::Text& title = Label(panel, "Title", "Mediation inspector  (F9 closes)", 20, {0.015f, 0.9f},
                            {0.98f, 0.985f});
    title.font.clear();
    title.bold = true;
    Label(panel, "State", text, 17, {0.015f, 0.12f}, {0.985f, 0.9f});
    // These buttons call Pivra directly, so the placement, first-mode and cross-promotion tests in
    // MediationAds do not apply to them.
    ForceButton(panel, "App Open", 0.015f, [](Pivra& p) { p.ShowAppOpen(0, true); });
    ForceButton(panel, "Interstitial", 0.175f,
                [](Pivra& p) { p.ShowInterstitial("Inspector", 0); });
    ForceButton(panel, "Rewarded", 0.335f, [](Pivra& p) { p.ShowRewardedVideo("Inspector", 0); });
    ForceButton(panel, "Banner", 0.495f, [](Pivra& p) { p.ShowBanner(0); });
    ForceButton(panel, "MREC", 0.655f, [](Pivra& p) { p.ShowMRECBanner(0); });
    ForceButton(panel, "Spotlight", 0.815f, [](Pivra& p) { p.ShowSpotlightAd(); });
}
