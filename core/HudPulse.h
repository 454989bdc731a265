#pragma once
// The clock label's pulse: a gentle breathing of its scale while playing, in real time so that it
// keeps beating in the slowed-down last seconds of a level.

#include "platform/engine/Behaviour.h"

class HudPulse : public Rz::Behaviour {
    RZ_COMPONENT(HudPulse)

    float amplitude = 0.12f;
    float beatsPerSecond = 1.f;

    template <class V>
    void Fields(V& v) {
        v("amplitude", amplitude);
        v("beatsPerSecond", beatsPerSecond);
    }

    void Play();
    void Pause();
    bool IsPlaying() const { return playing_; }
    void Update() override;

    static void Methods(Rz::MethodTable<HudPulse>& m) {
        m("Play", &HudPulse::Play);
        m("Pause", &HudPulse::Pause);
    }

  private:
    bool playing_ = false;
    double phase_ = 0;
};
