#pragma once
// What the mediation asks of the cross-promotion network (its own spotlight video ads). The
// cross-promotion adapter derives from this and fills the slot from its registration; while
// the slot is empty no cross-promotion network starts and spotlight calls do nothing.

#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "project/ProjectRecords.h"

class PivraCrossPromoNetwork : public Rz::Behaviour {
  public:
    bool isSpotlightAdAvailable = false;

    virtual void Initialize(
        const std::optional<std::vector<VornikGames::Shared::CampaignData>>& campaigns) = 0;
    virtual void RequestSpotlightAd() = 0;
    virtual void ShowSpotlightAd() = 0;
    virtual void HideSpotlightAd() = 0;

    struct Slot {
        std::function<PivraCrossPromoNetwork*(Rz::GameObject&)> find;
        std::function<PivraCrossPromoNetwork*(Rz::GameObject&)> add;
        explicit operator bool() const { return find && add; }
    };
    static inline Slot VornikAds;
};
