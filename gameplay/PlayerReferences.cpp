/*
 * Starts and stops the confetti, doing nothing to it when none is assigned; the object is
 * activated before its particles are played, and stopping leaves it active.
 */
#include "gameplay/PlayerReferences.h"

#include "gameplay/GameplayPorts.h"
#include "platform/engine/Log.h"

void PlayerReferences::PlayConfettiParticles() {
    Rz::Log::Info("PLAY CONFETTI PARTICLE");
    if (auto* p = ConfettiParticles.Get()) {
        p->SetActive(true);
        GameplayPorts::Get().PlayParticles(*p, true);
    }
}

void PlayerReferences::StopConfettiParticles() {
    if (auto* p = ConfettiParticles.Get()) GameplayPorts::Get().PlayParticles(*p, false);
}
