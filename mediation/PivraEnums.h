#pragma once
// The mediation's display enumerations and the AdMob ad-unit record. No member is 0, so 0
// stored in the settings means "not set".

#include <cstdint>
#include <string>

#include "project/EnumNames.h"

namespace VornikGames::Pivra {

enum class BannerSizes : int32_t { LARGE = 1, RECTANGLE = 2, BANNER = 3, SMART = 4 };

enum class BannerPositions : int32_t { TOP = 1, BOTTOM = 2 };

enum class MRECPositions : int32_t {
    TOP = 1,
    BOTTOM = 2,
    TOPLEFT = 3,
    TOPRIGHT = 4,
    BOTTOMLEFT = 5,
    BOTTOMRIGHT = 6,
    CENTER = 7,
};

// AdMob ad-unit identifiers of the five formats.
struct AdMobAdUnits {
    std::string BannerId;
    std::string AppOpenId;
    std::string MrecId;
    std::string InterstitialId;
    std::string RewardedId;

    template <class V>
    void Fields(V& v) {
        v("BannerId", BannerId);
        v("AppOpenId", AppOpenId);
        v("MrecId", MrecId);
        v("InterstitialId", InterstitialId);
        v("RewardedId", RewardedId);
    }
};

inline constexpr EnumText::Table<BannerSizes, 4> kBannerSizesNames{{
    {BannerSizes::LARGE, "LARGE"},
    {BannerSizes::RECTANGLE, "RECTANGLE"},
    {BannerSizes::BANNER, "BANNER"},
    {BannerSizes::SMART, "SMART"},
}};

}  // namespace VornikGames::Pivra
