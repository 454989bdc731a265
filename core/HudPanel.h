#pragma once
// A panel of the heads-up display that buttons open and close by authored calls (Show, Hide,
// Toggle). When it appears, its card pops in (0.8 to full size, overshooting a little) on real
// time, so result panels shown behind a frozen level still animate.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class HudPanel : public Rz::Behaviour {
    RZ_COMPONENT(HudPanel)

    // The object that pops in; the panel's own object when absent.
    Rz::Ref<Rz::GameObject> card;
    bool pop = true;
    float popDuration = 0.25f;

    template <class V>
    void Fields(V& v) {
        v("card", card);
        v("pop", pop);
        v("popDuration", popDuration);
    }

    void Show();
    void Hide();
    void Toggle();
    void OnEnable() override;

    static void Methods(Rz::MethodTable<HudPanel>& m) {
        m("Show", &HudPanel::Show);
        m("Hide", &HudPanel::Hide);
        m("Toggle", &HudPanel::Toggle);
    }
};
