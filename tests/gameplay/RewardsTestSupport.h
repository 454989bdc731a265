#pragma once
// A fresh engine, data folder and loaded save record per test, with a recording ad service
// whose rewarded videos the test completes (or closes early) by hand.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "interfaces/GameServices.h"
#include "interfaces/IAdsService.h"
#include "interfaces/IAnalyticsEvents.h"
#include "platform/engine/Random.h"
#include "platform/services/Prefs.h"
#include "platform/services/WallClock.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/UiComponents.h"
#include "tests/core/CoreTestSupport.h"

namespace RewardsTest {

class FakeAds : public Game::IAdsService {
  public:
    bool ready = true;
    std::vector<std::string> shown;  // placements of the rewarded videos shown
    std::map<int, std::function<void()>> handlers;

    std::map<int, std::function<void()>> closedHandlers;

    // The video on screen is watched to the end.
    void Complete() { Raise(handlers); }
    // The video on screen is closed before its end (or fails).
    void Close() { Raise(closedHandlers); }
    int Waiting() const { return static_cast<int>(handlers.size()); }
    int WaitingForClose() const { return static_cast<int>(closedHandlers.size()); }

    bool ShowAds(PlacementNames) override { return true; }
    void ShowBanner() override { ++banners; }
    void HideBanner() override {}
    void ShowMRECBanner() override {}
    void HideMRECBanner() override {}
    void ShowSpotlightVideo() override {}
    void HideSpotlightVideo() override {}
    // The service answers at once that the video cannot be shown (as a refused show does).
    bool failAtShow = false;
    void ShowRewardedVideo(const std::string& placement) override {
        shown.push_back(placement);
        if (failAtShow) Close();
    }
    bool IsRewardVideoAvailable() override { return ready; }
    void PauseBackgroundAds() override {}
    void ResumeBackgroundAds() override {}
    int SubscribeRewardedVideoComplete(std::function<void()> handler) override {
        handlers[++next] = std::move(handler);
        return next;
    }
    void UnsubscribeRewardedVideoComplete(int token) override { handlers.erase(token); }
    int SubscribeRewardedVideoClosed(std::function<void()> handler) override {
        closedHandlers[++next] = std::move(handler);
        return next;
    }
    void UnsubscribeRewardedVideoClosed(int token) override { closedHandlers.erase(token); }

    int banners = 0;

  private:
    // Every handler subscribed when it fires runs, unless an earlier one unsubscribed it.
    static void Raise(std::map<int, std::function<void()>>& list) {
        auto copy = list;
        for (auto& [token, fn] : copy)
            if (list.count(token)) fn();
    }
    int next = 0;
};

class FakeEvents : public Game::IAnalyticsEvents {
  public:
    std::vector<std::string> design;
    bool Has(const std::string& name) const {
        for (auto& d : design)
            if (d == name) return true;
        return false;
    }
    void GenericDesignEvent(const std::string& eventName) override { design.push_back(eventName); }
    void PlayButtonEvent() override {}
    void ShopOpenEvent() override {}
    void ShopExitEvent() override {}
    void GenericProgressionStart(const std::string&) override {}
    void GenericProgressionComplete(const std::string&) override {}
    void GenericProgressionFail(const std::string&) override {}
};

class RewardsFixture : public CoreTest::GameTest {
  protected:
    RewardsFixture() {
        Rz::RegisterUiComponents();
        engine.AddModule(std::make_unique<Rz::TweenModule>());
        Rz::Random::SetSeed(11);
        Rz::WallClock::ResetForTests();
        // A clock that moves only when a test moves it: no second ticks by between two reads.
        Rz::WallClock::FreezeForTests(Rz::WallClock::Now());
        Rz::Prefs::Reload();
        ads = std::make_shared<FakeAds>();
        Game::GameServices::Of(engine).Provide<Game::IAdsService>(ads);
        events = std::make_shared<FakeEvents>();
        Game::GameServices::Of(engine).Provide<Game::IAnalyticsEvents>(events);
        GameManager::Instance().InitializeGame();
    }
    ~RewardsFixture() override { Rz::WallClock::ResetForTests(); }

    // The balance as the save file holds it.
    static int SavedCoins() {
        const int inMemory = SaveData::Instance->Coins;
        SaveData::Instance->Coins = -1;
        Lumo_SaveSystem::LoadProgress();
        const int saved = SaveData::Instance->Coins;
        SaveData::Instance->Coins = inMemory;
        return saved;
    }
    static int Coins() { return SaveData::Instance->Coins; }

    // An object made inactive, so its components' fields are set before they wake.
    static Rz::GameObject& Dormant(const std::string& name, Rz::GameObject* parent = nullptr) {
        Rz::GameObject& o = Rz::GameObject::Create(name);
        if (parent) o.GetTransform().SetParent(&parent->GetTransform(), false);
        o.SetActive(false);
        return o;
    }
    static Rz::GameObject& Child(const std::string& name, Rz::GameObject& parent,
                                 bool active = true) {
        Rz::GameObject& o = Rz::GameObject::Create(name);
        o.GetTransform().SetParent(&parent.GetTransform(), false);
        o.SetActive(active);
        return o;
    }

    std::shared_ptr<FakeAds> ads;
    std::shared_ptr<FakeEvents> events;
};

}  // namespace RewardsTest
