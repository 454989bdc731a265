#pragma once
// The naming of ad events shared by the analytics adapters: each ad format has a name prefix
// and, per service, the network and type its log line names. An event type "show" also sends
// the bare prefix + "show"; every event sends prefix + type + "_" + placement.

#include <string>
#include <vector>

namespace PivraAdEvents {

enum class Format { AppOpen, Banner, Mrec, Interstitial, RewardedVideo };

struct FormatNames {
    const char* prefix;
    const char* firebaseNetwork;
    const char* firebaseType;
    const char* gameAnalyticsNetwork;
    const char* gameAnalyticsType;
};

inline const FormatNames& Names(Format format) {
    static const FormatNames table[] = {
        {"appopen_", "AdMob", "AppOpen", "mediation", "AppOpen"},
        {"banner_", "Mediation", "Banner", "mediation", "Banner"},
        {"mrec_", "AdMob", "MREC", "\"mediation\"", "MREC"},
        {"interstitial_", "Mediation", "Interstitial", "mediation", "Interstitial"},
        {"rewardedvideo_", "Mediation", "RewardedVideo", "mediation", "RewardedVideo"},
    };
    return table[static_cast<int>(format)];
}

// The event names one ad event sends, in order.
inline std::vector<std::string> EventNames(Format format, const std::string& eventType,
                                           const std::string& placement) {
    const std::string prefix = Names(format).prefix;
    std::vector<std::string> names;
    if (eventType == "show") names.push_back(prefix + "show");
    names.push_back(prefix + eventType + "_" + placement);
    return names;
}

}  // namespace PivraAdEvents
