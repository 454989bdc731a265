#pragma once
// The in-level fader: a full-screen overlay shown at once with "Loading Scene..." when a mode or
// the first objective starts, held for `waitTime`, then faded out over `fadeDuration` (both in
// real time, so a paused or slowed level still clears).

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class ScreenFader : public Rz::Behaviour {
    RZ_COMPONENT(ScreenFader)

    // The overlay's canvas group.
    Rz::Ref<Rz::GameObject> canvasGroup;
    float fadeDuration = 1.f;
    float waitTime = 1.f;
    Rz::Ref<Rz::GameObject> LoadingText;

    template <class V>
    void Fields(V& v) {
        v("canvasGroup", canvasGroup);
        v("fadeDuration", fadeDuration);
        v("waitTime", waitTime);
        v("LoadingText", LoadingText);
    }

    Rz::Routine FadeInAndOut();

    static void Methods(Rz::MethodTable<ScreenFader>& m) {
        m("FadeInAndOut", &ScreenFader::FadeInAndOut);
    }
};
