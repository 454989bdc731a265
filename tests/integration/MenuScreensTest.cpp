// The menus with their real scene files: the main menu's modes, locks, environment and doors;
// the store; the player selection's purchases and upgrades.

#include "core/GameManager.h"
#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "platform/engine/Time.h"
#include "platform/services/WallClock.h"
#include "platform/ui/Text.h"
#include "project/LumoSettings.h"
#include "shell/Lumo_MainMenu.h"
#include "shell/Lumo_PlayerSelection.h"
#include "shell/Lumo_StoreManager.h"
#include "tests/integration/ShellSupport.h"

namespace ShellTest {
namespace {

using VornikGames::Lumo::Settings::LumoSettings;
using VornikInteractive::Lumo::Generic::GameMode;
using VornikInteractive::Lumo::Generic::Scenes;

// Starts the game from the splash for each test, edits the save while the loading screen is up,
// then steers that load to the wanted scene. After that the tests press buttons by object name and
// read the result from labels, alerts, the save and the GameManager, so the names in the scene
// files are part of what is checked.
class MenuScreensTest : public GameFlow {
  protected:
    // The splash's persistent objects (store, sound, fade), then `scene`, as a returning player.
    void Reach(const std::string& scene, const std::function<void(SaveData&)>& save = {}) {
        Launch();
        // The wait comes first because SaveData::Instance is dereferenced just below, and because
        // the next scene must be changed while the loading screen is still the active one.
        ASSERT_TRUE(RunUntilScene("LoadingScreen", 5));
        SaveData& s = *SaveData::Instance;
        // Both tutorial flags are set before `save` runs, so a test that wants a player without
        // tutorials can clear them again in its callback.
        s.carTutorial = s.isTutorial = true;
        if (save) save(s);
        // For a scene other than the main menu the build index is cast straight to the enum, so
        // the numbers in Scenes must agree with the build order.
        GameManager::Instance().NextSceneToLoad =
            scene == "MainMenu" ? Scenes::MainMenu
                                : static_cast<Scenes>(Rz::SceneManager::BuildIndexOf(scene));
        ASSERT_TRUE(RunUntilScene(scene, 15)) << log.Dump();
    }
    static std::string Label(const std::string& object) {
        Rz::GameObject* go = Rz::GameObject::Find(object);
        return go ? HudWidgets::Text(go) : "<none>";
    }
    // An object under an inactive parent counts as not shown, and so does one that Find does not
    // return; a false result does not tell the two apart.
    static bool Shown(const std::string& object) {
        Rz::GameObject* go = Rz::GameObject::Find(object);
        return go && go->ActiveInHierarchy();
    }
    // Title and message are joined so that one comparison covers both. With no alert up the result
    // is empty, which the sharing test uses to prove that nothing was said.
    static std::string AlertText() {
        const Rz::Native::Alert* a = Rz::Native::ActiveAlert();
        return a ? a->title + ": " + a->message : "";
    }
};

TEST_F(MenuScreensTest, LockOverlaysFollowTheModeListAndOpenOneMoreAfterALevel) {
    Reach("MainMenu");
    auto* menu = Rz::FindObjectOfType<Lumo_MainMenu>();
    ASSERT_NE(menu, nullptr);
    auto locked = [&] {
        std::vector<bool> out;
        for (auto& p : menu->lockedPanels)
            out.push_back(HudWidgets::IsActive(p.Get()));
        return out;
    };
    // The starting save has the first two modes open and the last two locked, in the order of the
    // panels.
    EXPECT_EQ(locked(), (std::vector<bool>{false, false, true, true}));
    SaveData::Instance->rerizorGameModes[2].isModeUnlocked = true;  // one level played
    // The panels are compared only after this call, which brings them in line with the edited
    // list. Index 2 opens and index 3 must stay locked.
    menu->RefreshLockedPanels();
    EXPECT_EQ(locked(), (std::vector<bool>{false, false, false, true}));
    // The lock overlay sits over the mode button and takes its touch.
    EXPECT_TRUE(Shown("ModeSurvival"));
}

TEST_F(MenuScreensTest, ThePrizeWheelOpensByItselfWhenFreeAndFromItsButtonInTheCoolDown) {
    for (bool coolingDown : {false, true}) {
        SCOPED_TRACE(coolingDown);
        // The time of the last spin is stored before the launch, so the menu already finds the
        // cool-down running when it opens.
        if (coolingDown)
            Rz::Prefs::SetString("LastSpinTime", Rz::WallClock::Format(Rz::WallClock::Now()));
        Reach("MainMenu");
        EXPECT_EQ(Shown("SpinPanel"), !coolingDown);
        EXPECT_TRUE(Shown("FreeCoinsButton"));
        if (!coolingDown) {
            Rz::GameObject* panel = Rz::GameObject::Find("SpinPanel");
            // The search for "Back" is limited to the wheel's panel, so a button of that name
            // elsewhere in the scene cannot be pressed instead.
            ASSERT_TRUE(Press("Back", panel));
            runner.RunSeconds(0.5);
            EXPECT_FALSE(Shown("SpinPanel"));
        }
        ASSERT_TRUE(Press("WheelButton"));
        runner.RunSeconds(0.5);
        EXPECT_TRUE(Shown("SpinPanel"));
        // rfind with position 0 compared to 0 is a "starts with" test: the time left that follows
        // "Next spin in: " changes from run to run and is not compared.
        EXPECT_EQ(Label("Cooldown").rfind(coolingDown ? "Next spin in: " : "Spin available!", 0),
                  0u)
            << Label("Cooldown");
        // The loop launches the game a second time, so the manager is reset before the next pass.
        GameManager::ResetForTests();
    }
}

TEST_F(MenuScreensTest, TheLastModePressedIsTheOneLaunched) {
    // All four modes are opened here, since a locked one could not be pressed and the test needs
    // to change its mind between two.
    Reach("MainMenu", [](SaveData& s) { s.rerizorGameModes.assign(4, RerizorGameMode(true)); });
    GameManager& gm = GameManager::Instance();
    ASSERT_TRUE(Press("ModeLevel"));
    EXPECT_EQ(gm.CurrentGameMode, GameMode::LevelMode);
    EXPECT_TRUE(Shown("EnvironmentPanel"));
    EXPECT_FALSE(Shown("ModeSelectionPanel"));
    ASSERT_TRUE(Press("BackButton"));
    runner.RunSeconds(0.5);
    ASSERT_TRUE(Press("ModeSurvival"));
    EXPECT_EQ(gm.CurrentGameMode, GameMode::RerizorSurvival);
    // Press reports false for a button that cannot be pressed; choosing a land is what makes Play
    // available.
    EXPECT_FALSE(Press("PlayButton"));  // no land chosen yet
    ASSERT_TRUE(Press("Desert"));
    // Desert is environment 1, counted from 0.
    EXPECT_EQ(gm.EnvironmentIndex, 1);
    ASSERT_TRUE(Press("PlayButton"));
    ASSERT_TRUE(RunUntilScene("LoadingScreen", 5));
    EXPECT_EQ(gm.NextSceneToLoad, Scenes::Prototype);
    // The mode is checked again after Play: the abandoned first choice, LevelMode, must not come
    // back on the way to the level.
    EXPECT_EQ(gm.CurrentGameMode, GameMode::RerizorSurvival);
    EXPECT_EQ(gm.SessionStartScene, Scenes::MainMenu);
}

TEST_F(MenuScreensTest, AModeWhoseTutorialIsNotDoneOpensTheTutorial) {
    for (bool chaser : {true, false}) {
        SCOPED_TRACE(chaser);
        // This callback runs after Reach has set both flags, so the save ends up with neither
        // tutorial done.
        Reach("MainMenu", [](SaveData& s) { s.carTutorial = s.isTutorial = false; });
        ASSERT_TRUE(Press(chaser ? "ModeChaser" : "ModeRampage"));
        GameManager& gm = GameManager::Instance();
        EXPECT_EQ(gm.CurrentGameMode, GameMode::Tutorial);
        // The pressed mode is replaced by Tutorial, and the kind of tutorial follows the button:
        // the car one for Chaser, the tornado one for Rampage.
        EXPECT_EQ(gm.CurrentTutMode,
                  chaser ? TutorialModes::CarTutorial : TutorialModes::RerizorTutorial);
        ASSERT_TRUE(RunUntilScene("LoadingScreen", 5));
        EXPECT_EQ(gm.NextSceneToLoad, Scenes::Tutorial);
        GameManager::ResetForTests();
    }
}

TEST_F(MenuScreensTest, ResetRefillsTheListsAtOnceAndSharingThanksOnlyWhenShared) {
    Reach("MainMenu", [](SaveData& s) { s.Coins = 900; });
    auto* menu = Rz::FindObjectOfType<Lumo_MainMenu>();
    menu->ResetGame();
    // No frame runs between ResetGame and these checks, so the lists have to be refilled inside
    // the call itself and not by a later update.
    const SaveData& s = *SaveData::Instance;
    EXPECT_EQ(s.Coins, 0);
    ASSERT_EQ(s.rerizorGameModes.size(), 4u);
    EXPECT_TRUE(s.rerizorGameModes[1].isModeUnlocked);
    EXPECT_GE(s.PlayersData.size(), 8u);
    EXPECT_TRUE(HudWidgets::IsActive(menu->lockedPanels[2].Get()));

    // Cancelled has to come first: after a successful share the thank-you alert would still be up
    // and the check for no alert would fail.
    for (auto result : {Rz::Native::ShareResult::Cancelled, Rz::Native::ShareResult::Shared}) {
        Rz::Native::SetShareResult(result);
        ASSERT_TRUE(Press("ShareButton"));
        runner.RunFrames(2);
        if (result == Rz::Native::ShareResult::Shared)
            EXPECT_EQ(AlertText(), "Share Successfull: Thank you for sharing our game.");
        else
            EXPECT_EQ(AlertText(), "");
    }
    // Both attempts handed a text to the share sheet, the cancelled one included; only the thanks
    // depend on the result.
    ASSERT_EQ(Rz::Native::SharedTexts().size(), 2u);
    EXPECT_NE(Rz::Native::SharedTexts()[0].find("\n Get this game now , It is awesome !"),
              std::string::npos);
}

TEST_F(MenuScreensTest, OnTheUdpStoreTheStoreRateAndMoreGamesButtonsAreHidden) {
    // The platform is chosen before the launch so that the menu already sees it when it sets up
    // its buttons.
    LumoSettings::Instance().Platform = VornikGames::Shared::Platforms::UDP;
    Reach("MainMenu");
    EXPECT_FALSE(Shown("StoreButton"));
    EXPECT_FALSE(Shown("RateButton"));
    EXPECT_FALSE(Shown("MoreGamesButton"));
    EXPECT_TRUE(Shown("ShareButton"));
}

TEST_F(MenuScreensTest, TheStoreConfirmsExchangesAndRewritesBothBalances) {
    Reach("MainMenu", [](SaveData& s) {
        // One coin short of the 100 that the first item costs, to test the limit from below.
        s.Coins = 99;
        s.Gems = 2;
    });
    ASSERT_TRUE(Press("StoreButton"));
    auto* store = Lumo_StoreManager::Instance();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->IsOpen());
    EXPECT_EQ(store->VirtualButtons.size(), store->VirtualItems.size());
    store->QueuePurchaseVirtualItem(0);  // Gem Pouch: 100 coins for 5 gems
    EXPECT_EQ(AlertText(), "Uhh Ohh !: You don't have enough Coins.");
    ASSERT_TRUE(Rz::Native::PressAlertButton("Ok"));

    // 99 + 1 = 100, exactly the price: a balance equal to the cost must be enough.
    SaveData::AddCoins(1);
    store->QueuePurchaseVirtualItem(0);
    EXPECT_EQ(AlertText(), "Confirm your purchase: Do you want to buy Gem Pouch for 100 Coins?");
    ASSERT_TRUE(Rz::Native::PressAlertButton("Purchase"));
    EXPECT_EQ(SaveData::Instance->Coins, 0);
    // 2 gems held + 5 bought = 7, while the coins go from 100 to 0.
    EXPECT_EQ(SaveData::Instance->Gems, 7);
    EXPECT_EQ(AlertText(),
              "Item Purchased: Gem Pouch has been purchased and 5 Gems have been to your "
              "inventory.");
    EXPECT_EQ(Label("CoinsValue"), "0");
    EXPECT_EQ(Label("GemsValue"), "7");
    ASSERT_TRUE(Rz::Native::PressAlertButton("Ok"));

    // Two prompts queued: each buys what it named, and never past the balance.
    SaveData::AddCoins(100);
    // Both prompts are queued while 100 coins are there, so the balance has to be checked again
    // when Purchase is pressed. The first takes 100 coins and brings the gems from 7 to 12; the
    // second finds 0 coins and must change nothing.
    store->QueuePurchaseVirtualItem(0);
    store->QueuePurchaseVirtualItem(0);
    ASSERT_TRUE(Rz::Native::PressAlertButton("Purchase"));
    ASSERT_TRUE(Rz::Native::PressAlertButton("Purchase"));  // the second prompt
    EXPECT_EQ(SaveData::Instance->Coins, 0);
    EXPECT_EQ(SaveData::Instance->Gems, 12);

    // Opening it again builds nothing new; from a level it slows time to the pause scale.
    store->CloseStore();
    store->OpenStore(true);
    // If reopening built the buttons again, there would be more buttons than items.
    EXPECT_EQ(store->VirtualButtons.size(), store->VirtualItems.size());
    EXPECT_FLOAT_EQ(Rz::Time::TimeScale(), LumoSettings::GetPauseTimeScale());
    store->CloseStore();
    EXPECT_FLOAT_EQ(Rz::Time::TimeScale(), LumoSettings::GetDefaultTimeScale());
}

TEST_F(MenuScreensTest, PlayersAreBoughtWithCoinsAndUpgradedOnTheirOwnRecords) {
    // With 3 here and more players on the screen, code that sized its lists or offsets by this
    // setting would go wrong in these tests.
    LumoSettings::Instance().TotalPlayers = 3;  // fewer than the screens show
    Reach("PlayerSelection", [](SaveData& s) { s.Coins = 499; });
    auto* sel = Rz::FindObjectOfType<Lumo_PlayerSelection>();
    ASSERT_NE(sel, nullptr);
    EXPECT_FALSE(Press("Previous"));
    ASSERT_TRUE(Press("Next"));  // Car 2: 500 coins
    // A locked player may be looked at but not taken into a game.
    EXPECT_FALSE(Find("Play")->interactable);
    ASSERT_TRUE(Press("Buy"));
    EXPECT_EQ(AlertText(), "Purchase Failed: You need 500 coins to buy this item.");
    Rz::Native::PressAlertButton("Ok");
    // 530 pays the 500 for the car and leaves 30, which the upgrade below uses up exactly.
    SaveData::Instance->Coins = 530;
    ASSERT_TRUE(Press("Buy"));
    EXPECT_EQ(AlertText(), "Player Unlocked: You have unlocked Car 2.");
    EXPECT_EQ(SaveData::Instance->Coins, 30);
    EXPECT_TRUE(SaveData::Instance->PlayersData[1].isUnlocked);
    EXPECT_TRUE(Find("Play")->interactable);
    // A player other than the first can be upgraded before it has an upgrade record.
    ASSERT_TRUE(sel->IsUpgradeButtonPressable(1));
    ASSERT_TRUE(Press("Upgrade1"));
    EXPECT_EQ(SaveData::Instance->Coins, 0);
    EXPECT_EQ(SaveData::Instance->PlayersData[1].playerName, "Car 2");
    // Five attributes, and only the one whose button was pressed is set; the record is created
    // with all its flags on first use.
    EXPECT_EQ(SaveData::Instance->PlayersData[1].UpgradedAttributes,
              (std::vector<bool>{false, true, false, false, false}));
    EXPECT_FALSE(sel->IsUpgradeButtonPressable(1));
    // The button stays pressable without coins, because the press is what brings up the pop-up.
    // The pop-up then hides by itself within the 1.2 seconds below.
    ASSERT_TRUE(Press("Upgrade0"));  // no coins left: the pop-up, nothing deducted
    EXPECT_TRUE(Shown("NotEnoughCoins"));
    runner.RunSeconds(1.2);
    EXPECT_FALSE(Shown("NotEnoughCoins"));
    ASSERT_TRUE(Press("Play"));
    // CurrentPlayer counts from 1 while PlayersData counts from 0: Car 2 is record 1 and player 2.
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 2);
}

TEST_F(MenuScreensTest, TornadoRecordsFollowTheVehicleRecords) {
    LumoSettings::Instance().TotalPlayers = 3;
    Reach("RerizorSelection", [](SaveData& s) { s.Coins = 800; });
    ASSERT_TRUE(Press("Next"));  // Twister: 800 coins
    ASSERT_TRUE(Press("Buy"));
    Rz::Native::PressAlertButton("Ok");
    ASSERT_GE(SaveData::Instance->PlayersData.size(), 8u);
    // The second tornado is record 6, so five vehicle records come before the first one. The
    // offset does not follow TotalPlayers, which would give 3 + 1 = 4 here.
    EXPECT_TRUE(SaveData::Instance->PlayersData[6].isUnlocked);
    EXPECT_FALSE(SaveData::Instance->PlayersData[1].isUnlocked);
    ASSERT_TRUE(Press("Play"));
    // Record 6 is player 7, as the number counts from 1 across vehicles and tornadoes together.
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 7);
    ASSERT_TRUE(RunUntilScene("LoadingScreen", 5));
    EXPECT_EQ(GameManager::Instance().NextSceneToLoad, Scenes::Prototype);
    EXPECT_EQ(GameManager::Instance().SessionStartScene, Scenes::RerizorSelection);
}

}  // namespace
}  // namespace ShellTest
