// Every interface header compiles on its own, on the engine only, and names itself uniquely (the
// name is what the holder's warning shows).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "interfaces/IAdsService.h"
#include "interfaces/IAnalyticsEvents.h"
#include "interfaces/IAppTracking.h"
#include "interfaces/ICarModeBehaviour.h"
#include "interfaces/IConsentStep.h"
#include "interfaces/IIndicatorService.h"
#include "interfaces/IMediationService.h"
#include "interfaces/IModeGameplay.h"
#include "interfaces/IPlayerProgress.h"
#include "interfaces/IPrivacyConsent.h"
#include "interfaces/IRemoteConfigService.h"
#include "interfaces/IRemoteData.h"
#include "interfaces/ISceneTransitions.h"
#include "interfaces/ISoundService.h"
#include "interfaces/IStoreService.h"
#include "interfaces/IVehicleService.h"

namespace {

TEST(InterfaceHeaders, ServiceNamesAreDistinct) {
    // The list is kept by hand, so an interface added to the includes above is checked only once
    // its name is entered here too. Holding the names as std::string makes the comparison go by
    // their characters, not by the addresses of the constants.
    const std::string names[] = {
        Game::IAdsService::kServiceName,       Game::IAnalyticsEvents::kServiceName,
        Game::ICarModeBehaviour::kServiceName, Game::IIndicatorService::kServiceName,
        Game::IMediationService::kServiceName, Game::IModeGameplay::kServiceName,
        Game::IPlayerProgress::kServiceName,   Game::IRemoteConfigService::kServiceName,
        Game::ISceneTransitions::kServiceName, Game::ISoundService::kServiceName,
        Game::IStoreService::kServiceName,     Game::IVehicleService::kServiceName,
        Game::IAppTracking::kServiceName,      Game::IRemoteData::kServiceName,
        Game::IConsentStep::kServiceName,      Game::IPrivacyConsent::kServiceName,
    };
    // A set drops repeated entries, so a clash shows as a smaller size: if two of the 16 names
    // were equal, the set would hold 15. The sizes tell that there is a clash but not which two
    // names share it.
    std::set<std::string> unique(std::begin(names), std::end(names));
    EXPECT_EQ(unique.size(), std::size(names));
}

}  // namespace
