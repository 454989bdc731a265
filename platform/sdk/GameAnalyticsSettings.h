#pragma once
// The analytics SDK's settings object as the mediation settings configure it: one entry per
// build platform with its game and secret keys, and where the build number comes from.

#include <string>
#include <vector>

namespace Rz {

class GameAnalyticsSettings {
  public:
    enum class Platform { Android, iOS };
    struct Entry {
        Platform platform = Platform::Android;
        std::string gameKey;
        std::string secretKey;
    };

    static GameAnalyticsSettings& Instance() {
        static GameAnalyticsSettings settings;
        return settings;
    }

    void RemoveAllPlatforms() { entries.clear(); }
    void AddPlatform(Platform platform) { entries.push_back({platform, {}, {}}); }
    // Ignored for an entry that does not exist.
    void UpdateGameKey(size_t index, const std::string& key) {
        if (index < entries.size()) entries[index].gameKey = key;
    }
    void UpdateSecretKey(size_t index, const std::string& key) {
        if (index < entries.size()) entries[index].secretKey = key;
    }

    std::vector<Entry> entries;
    bool useBuildNumberFromAppSettings = false;
};

}  // namespace Rz
