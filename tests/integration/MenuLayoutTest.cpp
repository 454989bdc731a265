// Every menu screen laid out with its real scene files on a 16:9 screen and on two portrait
// phones (720x1280 and 1080x2340): each label drawn is at least 20 px per 720 px of the
// screen's short side and lies on the screen; each button a finger can reach is at least 80 px
// per 720 px both ways; no two reachable buttons overlap, no two visible labels overlap, and no
// label runs into a button it does not belong to. The engine's own views (an alert, the
// consent form) are laid out over the main menu too.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/SaveData.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderModule.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/services/Prefs.h"
#include "platform/services/WallClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "shell/CheckInternet.h"
#include "shell/Lumo_MainMenu.h"
#include "shell/Lumo_RateDialog.h"
#include "shell/Lumo_StoreManager.h"
#include "shell/NotificationSystem.h"
#include "tests/integration/ShellSupport.h"

namespace ShellTest {
namespace {

using VornikInteractive::Lumo::Generic::Scenes;

struct Shape {
    int w, h;
};

// One drawn element: what it is and where its pixels are.
struct Drawn {
    Rz::Graphic* graphic;
    Rz::UiRect box;     // the rectangle, or for a label the glyphs it drew
    float scale = 1.f;  // pixels per canvas unit
};

bool Overlap(const Rz::UiRect& a, const Rz::UiRect& b, float slack = 1.f) {
    return a.min.x + slack < b.max.x && b.min.x + slack < a.max.x && a.min.y + slack < b.max.y &&
           b.min.y + slack < a.max.y;
}

bool Within(const Rz::GameObject& child, const Rz::GameObject& ancestor) {
    for (const Rz::Transform* t = &child.GetTransform(); t; t = t->Parent())
        if (&t->GetGameObject() == &ancestor) return true;
    return false;
}

std::string Describe(const Rz::Graphic* g) {
    std::string path = g->GetGameObject().Name();
    for (const Rz::Transform* t = g->GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    if (auto* text = dynamic_cast<const Rz::Text*>(g)) path += " \"" + text->GetText() + "\"";
    return path;
}

class MenuLayoutTest : public GameFlow, public ::testing::WithParamInterface<Shape> {
  protected:
    MenuLayoutTest() : shape_(GetParam()) {
        static_cast<Rz::NullBackend&>(Rz::RenderModule::Find()->Backend())
            .SetSize(shape_.w, shape_.h);
    }

    // `scene` opened as a returning player reaches it (through the splash the first time).
    void Reach(const std::string& scene) {
        if (!launched_) {
            launched_ = true;
            Launch();
            ASSERT_TRUE(RunUntilScene("LoadingScreen", 5));
            SaveData& s = *SaveData::Instance;
            s.carTutorial = s.isTutorial = true;
            s.rerizorGameModes.assign(4, RerizorGameMode(true));
        } else {
            ASSERT_TRUE(Rz::SceneManager::LoadScene("LoadingScreen"));
        }
        GameManager::Instance().NextSceneToLoad =
            static_cast<Scenes>(Rz::SceneManager::BuildIndexOf(scene));
        ASSERT_TRUE(RunUntilScene(scene, 15));
        runner.RunSeconds(1);  // panels popped in, labels written
    }

    // Everything drawn now, in draw order, labels with their glyph bounds.
    std::vector<Drawn> Collect() {
        std::vector<Rz::UiModule::Entry> entries;
        Rz::UiModule::Find()->Collect(entries);
        std::vector<Drawn> out;
        for (auto& e : entries) {
            if (e.alpha < 0.05f) continue;
            Drawn d{e.graphic, {}, e.layout.PixelScale()};
            if (auto* text = dynamic_cast<Rz::Text*>(e.graphic)) {
                if (text->GetText().empty()) continue;
                Rz::FrameData scratch;
                Rz::UiMesh mesh(scratch.uiVertices, scratch.uiIndices);
                text->Populate(mesh, e.layout, e.alpha);
                if (scratch.uiVertices.empty()) continue;
                d.box = {scratch.uiVertices[0].position, scratch.uiVertices[0].position};
                for (auto& v : scratch.uiVertices) {
                    d.box.min = glm::min(d.box.min, v.position);
                    d.box.max = glm::max(d.box.max, v.position);
                }
            } else {
                auto* image = dynamic_cast<Rz::Image*>(e.graphic);
                if (image && image->color.a * e.alpha < 0.05f) continue;
                Rz::Vec2 c[4] = {e.layout.ToScreen(e.layout.min),
                                 e.layout.ToScreen({e.layout.max.x, e.layout.min.y}),
                                 e.layout.ToScreen(e.layout.max),
                                 e.layout.ToScreen({e.layout.min.x, e.layout.max.y})};
                d.box = {c[0], c[0]};
                for (auto& p : c) {
                    d.box.min = glm::min(d.box.min, p);
                    d.box.max = glm::max(d.box.max, p);
                }
            }
            out.push_back(d);
        }
        return out;
    }

    // The checks of the file comment on what is on screen now.
    void ExpectReadableAndTouchable(const std::string& what) {
        SCOPED_TRACE(what + " at " + std::to_string(shape_.w) + "x" + std::to_string(shape_.h));
        const float unit = static_cast<float>(std::min(shape_.w, shape_.h)) / 720.f;
        const Rz::UiRect screen{{-1, -1}, {shape_.w + 1.f, shape_.h + 1.f}};
        const std::vector<Drawn> drawn = Collect();
        auto* ui = Rz::UiModule::Find();
        std::vector<const Drawn*> buttons, labels;
        for (const Drawn& d : drawn) {
            auto& go = d.graphic->GetGameObject();
            if (auto* b = go.GetComponent<Rz::Button>();
                b && b->interactable && dynamic_cast<Rz::Image*>(d.graphic)) {
                Rz::GameObject* hit = ui->Raycast(d.box.Center());
                if (!hit || !Within(*hit, go)) continue;  // under a modal or a lock
                buttons.push_back(&d);
                EXPECT_GE(d.box.Size().x, 80 * unit - 0.5f) << Describe(d.graphic);
                EXPECT_GE(d.box.Size().y, 80 * unit - 0.5f) << Describe(d.graphic);
                EXPECT_TRUE(screen.Contains(d.box.min) && screen.Contains(d.box.max))
                    << Describe(d.graphic);
            }
        }
        for (size_t i = 0; i < drawn.size(); ++i) {
            auto* text = dynamic_cast<Rz::Text*>(drawn[i].graphic);
            if (!text) continue;
            // Hidden behind a later backdrop or overlay (a modal, a lock) is not shown.
            bool covered = false;
            for (size_t k = i + 1; k < drawn.size() && !covered; ++k) {
                auto* image = dynamic_cast<Rz::Image*>(drawn[k].graphic);
                covered = image && image->color.a >= 0.5f &&
                          drawn[k].box.Contains(drawn[i].box.Center()) &&
                          !Within(text->GetGameObject(), image->GetGameObject());
            }
            if (covered) continue;
            labels.push_back(&drawn[i]);
            EXPECT_GE(text->AppliedFontSize() * drawn[i].scale, 20 * unit - 0.5f) << Describe(text);
            EXPECT_TRUE(screen.Contains(drawn[i].box.min) && screen.Contains(drawn[i].box.max))
                << Describe(text);
        }
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t k = i + 1; k < buttons.size(); ++k)
                EXPECT_FALSE(Overlap(buttons[i]->box, buttons[k]->box))
                    << Describe(buttons[i]->graphic) << " and " << Describe(buttons[k]->graphic);
        for (size_t i = 0; i < labels.size(); ++i) {
            for (size_t k = i + 1; k < labels.size(); ++k)
                EXPECT_FALSE(Overlap(labels[i]->box, labels[k]->box))
                    << Describe(labels[i]->graphic) << " and " << Describe(labels[k]->graphic);
            for (const Drawn* b : buttons) {
                if (Within(labels[i]->graphic->GetGameObject(), b->graphic->GetGameObject()))
                    continue;
                EXPECT_FALSE(Overlap(labels[i]->box, b->box))
                    << Describe(labels[i]->graphic) << " runs into " << Describe(b->graphic);
            }
        }
    }

    const Shape shape_;
    bool launched_ = false;
};

TEST_P(MenuLayoutTest, SplashAndLoadingScreens) {
    Launch();
    runner.RunFrames(1);
    ExpectReadableAndTouchable("splash");
    ASSERT_TRUE(RunUntilScene("LoadingScreen", 5));
    runner.RunSeconds(1.5);
    ExpectReadableAndTouchable("loading");
}

TEST_P(MenuLayoutTest, MainMenuAndItsPanels) {
    // The prize wheel in its cool-down, so that the menu itself is in view.
    Rz::Prefs::SetString("LastSpinTime", Rz::WallClock::Format(Rz::WallClock::Now()));
    struct Panel {
        const char* name;
        std::function<void()> open, close;
    };
    auto menu = [] { return Rz::FindObjectOfType<Lumo_MainMenu>(); };
    auto press = [](const char* b) { return [b] { Press(b); }; };
    const Panel panels[] = {
        {"main menu", [] {}, [] {}},
        {"environment", press("ModeChaser"), press("BackButton")},
        {"exit", press("ExitButton"), press("No")},
        {"sound settings", press("SettingsButton"), [&] { menu()->CloseSettingsScreen(); }},
        {"store", press("StoreButton"), [] { Lumo_StoreManager::Instance()->CloseStore(); }},
        {"rating", [] { RateSystem::ShowRatePopup(); }, press("CloseRate")},
        {"toast",
         [] {
             NotificationSystem::ShowToast("Thank you for your rating.", NotificationType::Info,
                                           NotificationPosition::Bottom);
         },
         [] {}},
        {"alert",
         [] {
             Rz::Native::ShowAlert("Uhh Ohh !", "You don't have enough Coins.",
                                   {{"Get coins", [] {}}}, {"Ok", [] {}});
         },
         [] { Rz::Native::PressAlertButton("Ok"); }},
        {"consent form", [] { Rz::Consent::ConsentPlatform::ForceDisplay(); }, press("Decline")},
        {"no internet",
         [] { HudWidgets::SetActive(CheckInternet::Instance()->noInternetPanel.Get(), true); },
         [] { HudWidgets::SetActive(CheckInternet::Instance()->noInternetPanel.Get(), false); }},
    };
    Reach("MainMenu");
    for (const Panel& p : panels) {
        p.open();
        runner.RunSeconds(0.8);
        ExpectReadableAndTouchable(p.name);
        p.close();
        runner.RunSeconds(2.5);  // closed, and a toast gone
    }
}

TEST_P(MenuLayoutTest, LevelAndPlayerSelections) {
    for (const char* scene : {"LevelSelection", "PlayerSelection", "RerizorSelection"}) {
        Reach(scene);
        ExpectReadableAndTouchable(scene);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayoutTest,
                         ::testing::Values(Shape{720, 1280}, Shape{1080, 2340}, Shape{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace ShellTest
