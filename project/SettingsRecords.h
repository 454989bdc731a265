#pragma once
// Records held inside the framework settings asset (`LumoSettings`) and used by its editor
// tooling.

#include <cstdint>
#include <string>

#include "project/ProjectEnums.h"

namespace VornikGames::Lumo::Settings {

// A project's identity on one store platform.
struct ProjectInfo {
    std::string ProjectName;
    VornikGames::Shared::Brands Brand = VornikGames::Shared::Brands::VornikGames;
    VornikGames::Shared::ProjectCategory Category = VornikGames::Shared::ProjectCategory::Action;
    std::string BundleIdentifier;
    std::string Version;
    int32_t BuildCode = 0;

    ProjectInfo() = default;
    ProjectInfo(std::string name, VornikGames::Shared::Brands brand,
                VornikGames::Shared::ProjectCategory category, std::string bundleIdentifier)
        : ProjectName(std::move(name)),
          Brand(brand),
          Category(category),
          BundleIdentifier(std::move(bundleIdentifier)) {}

    template <class V>
    void Fields(V& v) {
        v("ProjectName", ProjectName);
        v("Brand", Brand);
        v("Category", Category);
        v("BundleIdentifier", BundleIdentifier);
        v("Version", Version);
        v("BuildCode", BuildCode);
    }
};

// One entry of the settings' placement list: the local, typed twin of the server's
// `AdPlacement`.
struct AdPlacements {
    bool Use = false;
    VornikGames::Shared::PlacementNames PlacementName =
        VornikGames::Shared::PlacementNames::MainMenu;

    AdPlacements() = default;
    AdPlacements(bool use, VornikGames::Shared::PlacementNames placementName)
        : Use(use), PlacementName(placementName) {}

    template <class V>
    void Fields(V& v) {
        v("Use", Use);
        v("PlacementName", PlacementName);
    }
};

// A project as the server lists it for the editor tooling.
struct ProjectData {
    int32_t Id = 0;
    std::string Platform, Name, Brand, Category, BundleId, AppleId, Version, AccountURL;

    template <class V>
    void Fields(V& v) {
        v("Id", Id);
        v("Platform", Platform);
        v("Name", Name);
        v("Brand", Brand);
        v("Category", Category);
        v("BundleId", BundleId);
        v("AppleId", AppleId);
        v("Version", Version);
        v("AccountURL", AccountURL);
    }
};

struct MoreFunURL {
    std::string Platform, Link;

    template <class V>
    void Fields(V& v) {
        v("Platform", Platform);
        v("Link", Link);
    }
};

struct SocialMediaURL {
    std::string SMName, Link;

    template <class V>
    void Fields(V& v) {
        v("SMName", SMName);
        v("Link", Link);
    }
};

}  // namespace VornikGames::Lumo::Settings
