/*
 * Mirrors the sandbox's state into widgets by polling. Each LateUpdate condenses the active
 * overlay, the visible banners and the consent form into one key string, and a key that differs
 * from the last one makes Rebuild clear the canvas and draw everything anew. No widget is updated
 * in place, so a change that leaves the key the same is not drawn. Button presses go straight to
 * SandboxAds or ConsentPlatform, and their effect shows up at a later key comparison.
 */
#include "platform/sdk/SandboxAdsView.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace Rz {

namespace {

// Held inside a function so that it is constructed on first use, whatever the order of static
// initialisation elsewhere.
Ref<SandboxAdsView>& Instance() {
    static Ref<SandboxAdsView> view;
    return view;
}

// A button of the sandbox's views: 240x84 (touch targets of at least 80 px).
Button& PressButton(GameObject& parent, const std::string& caption, Vec2 anchor, Color color,
                    std::function<void()> action) {
    return Widgets::CaptionButton(parent, caption, 28, anchor, {0, 0}, {240, 84}, color,
                                  std::move(action));
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, float size,
            Vec2 anchor, Vec2 box) {
    return Widgets::Label(parent, name, text, size, anchor, {0, 0}, box);
}

// On a portrait screen the label keeps its place in a narrower box (its text wraps).
void NarrowInPortrait(Text& label, Vec2 box) {
    auto& rt = RectTransform::Of(label.GetGameObject());
    // Anchors, position and pivot are copied as they are now and only the size differs, so the
    // label must have its final placement before this call.
    rt.portrait = RectPlacement{rt.anchorMin, rt.anchorMax, rt.anchoredPosition, box, rt.pivot};
}

// Anchor point and pivot for the sandbox's anchor codes (0 top ... 6 centre).
Vec2 AnchorOf(int anchor) {
    // y runs upwards: code 2 gives {0, 1}, the top left corner. Codes outside 0 to 5 fall to the
    // centre.
    switch (anchor) {
        case 0:
            return {0.5f, 1.f};
        case 1:
            return {0.5f, 0.f};
        case 2:
            return {0.f, 1.f};
        case 3:
            return {1.f, 1.f};
        case 4:
            return {0.f, 0.f};
        case 5:
            return {1.f, 0.f};
        default:
            return {0.5f, 0.5f};
    }
}

}  // namespace

SandboxAdsView* SandboxAdsView::Current() {
    return Instance().Get();
}

SandboxAdsView* SandboxAdsView::Ensure() {
    if (auto* v = Instance().Get()) return v;
    // Without an engine there is nothing to create the object in, so callers have to expect null.
    if (!Engine::TryCurrent()) return nullptr;
    GameObject& go = GameObject::Create("SandboxAdsView");
    DontDestroyOnLoad(go);
    // Awake puts the new view into Instance(), which is how a later Ensure finds it and does not
    // make a second one.
    return go.AddComponent<SandboxAdsView>();
}

void SandboxAdsView::Awake() {
    Instance() = Ref<SandboxAdsView>(this);
    Widgets::OverlayCanvas(GetGameObject(), kSortOrder);
}

std::string SandboxAdsView::StateKey() const {
    std::string key;
    if (SandboxOverlay* o = SandboxAds::ActiveOverlay()) {
        // Rounding up to whole seconds keeps the key steady between ticks: overlay 3 with 4.2 s
        // left gives "overlay:3:5" until 4 s remain, so the countdown costs about one rebuild a
        // second and not one a frame.
        key += "overlay:" + std::to_string(o->id) + ":" +
               std::to_string(static_cast<int>(std::ceil(o->CountdownLeft())));
    }
    for (auto& b : SandboxAds::Banners())
        if (b->visible) key += "|banner:" + std::to_string(b->id);
    if (Consent::ConsentPlatform::FormVisible()) key += "|form";
    return key;
}

void SandboxAdsView::LateUpdate() {
    std::string key = StateKey();
    // With nothing to show the key is empty, as shown_ is at the start, so an idle view builds
    // nothing. When the last item goes, the key turns empty again and Rebuild only clears.
    if (key == shown_) return;
    shown_ = key;
    Rebuild();
}

void SandboxAdsView::Rebuild() {
    // Everything below is created from scratch, so the old children must go first or they would
    // pile up. The order of the blocks is the stacking order: banners, then the overlay, then the
    // consent form.
    Widgets::Clear(GetGameObject());
    GameObject& self = GetGameObject();

    for (auto& b : SandboxAds::Banners()) {
        if (!b->visible) continue;
        GameObject& area = Widgets::Child(self, "Banner " + std::to_string(b->id));
        auto& rt = RectTransform::Of(area);
        Vec2 a = AnchorOf(b->anchor);
        rt.SetAnchors(a, a);
        // The pivot equals the anchor, so the banner's own corner or edge lies on the matching one
        // of the screen and the banner extends inwards.
        rt.pivot = a;
        rt.sizeDelta = {static_cast<float>(b->width), static_cast<float>(b->height)};
        Widgets::Fill(area, Color::FromHex("#2E3A59"));
        Label(area, "Label",
              std::string("Test Ad: ") + SandboxNetworkName(b->network) + " " +
                  SandboxFormatName(b->format),
              b->format == SandboxFormat::Mrec ? 24.f : 20.f, {0.5f, 0.5f}, rt.sizeDelta);
    }

    if (SandboxOverlay* o = SandboxAds::ActiveOverlay()) {
        GameObject& panel = Widgets::Child(self, "Overlay");
        RectTransform::Of(panel).Stretch();
        Widgets::Fill(panel, Color(0.05f, 0.06f, 0.1f, 0.96f));  // catches every touch under it
        Text& title = Label(panel, "Title", o->label, 44, {0.5f, 0.62f}, {1000, 80});
        title.bold = true;
        NarrowInPortrait(title, {680, 130});
        NarrowInPortrait(
            Label(panel, "AdUnit", "Ad unit: " + o->adUnit, 22, {0.5f, 0.52f}, {1000, 40}),
            {680, 60});
        // Uses the same rounding as StateKey, so text and key change together: 0.3 s left still
        // reads "Reward in 1 s". Formats other than Rewarded get no countdown line.
        if (o->format == SandboxFormat::Rewarded && !o->rewardGranted) {
            int left = static_cast<int>(std::ceil(o->CountdownLeft()));
            Label(panel, "Countdown", "Reward in " + std::to_string(left) + " s", 30, {0.5f, 0.4f},
                  {600, 50});
        } else if (o->format == SandboxFormat::Rewarded) {
            Label(panel, "Countdown", "Reward granted", 30, {0.5f, 0.4f}, {600, 50});
        }
        // The button exists only while the overlay allows closing. Its action captures nothing and
        // closes whichever overlay is active at the press, so it holds no pointer to o that could
        // outlive it.
        if (o->CloseButtonVisible())
            PressButton(panel, "Close", {0.5f, 0.25f}, Color::FromHex("#D9534F"),
                        [] { SandboxAds::CloseActiveOverlay(); });
    }

    if (Consent::ConsentPlatform::FormVisible()) {
        // Modal: a dimmed backdrop takes every touch beside the form.
        GameObject& backdrop = Widgets::Child(self, "ConsentBackdrop");
        RectTransform::Of(backdrop).Stretch();
        Widgets::Fill(backdrop, Color(0, 0, 0, 0.55f));
        // The card is a sibling of the backdrop, created after it, so it lies above the dimming
        // and its buttons receive their touches.
        GameObject& form =
            Widgets::Card(self, "ConsentForm", {700, 420}, Color::FromHex("#F4F6FA"));
        Text& title = Label(form, "Title", "We value your privacy", 34, {0.5f, 0.82f}, {640, 60});
        title.color = Color::FromHex("#1B2333");
        Text& body = Label(form, "Body",
                           "This game and its ad partners use data from your device to show "
                           "and measure ads. Do you accept?",
                           24, {0.5f, 0.55f}, {640, 140});
        body.color = Color::FromHex("#1B2333");
        // Neither answer touches the widgets: the form disappears once FormVisible() is false and
        // "|form" drops out of the key.
        PressButton(form, "Accept", {0.7f, 0.18f}, Color::FromHex("#3C9D5D"),
                    [] { Consent::ConsentPlatform::Accept(); });
        PressButton(form, "Decline", {0.3f, 0.18f}, Color::FromHex("#8A94A6"),
                    [] { Consent::ConsentPlatform::Decline(); });
    }
}

}  // namespace Rz
