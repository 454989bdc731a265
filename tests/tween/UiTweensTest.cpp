/*
 * Checks the tweens that write UI components: image fill and colour, group alpha and typed text.
 * The fixture adds the headless modules to the tween engine, and the tests read results from the
 * components rather than from drawn frames. They cover the last frame, running on real time while
 * the game stands still, and the death of a component in mid-tween.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/PlatformModules.h"
#include "tests/tween/TweenTestSupport.h"

namespace Rz::Test {
namespace {

class UiTweensTest : public TweenTest {
  protected:
    // The base class has already built the engine and added the tween module when this runs.
    UiTweensTest() { InstallHeadlessModules(engine); }
};

TEST_F(UiTweensTest, AFillTweenReachesItsEndValueOnTheLastFrame) {
    auto* bar = GameObject::Create("FlagBarFill").AddComponent<Image>();
    bar->SetFillAmount(0.25f);
    std::vector<float> seen;
    Tw::DOFillAmount(*bar, 0.75f, 0.5f).OnUpdate([&] { seen.push_back(bar->FillAmount()); });
    runner.RunFrames(30);  // 0.5 s at 60 frames a second
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_EQ(seen.back(), 0.75f);
    // Index 28 is the frame before the last: the end must not come early.
    EXPECT_LT(seen[28], 0.75f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(UiTweensTest, FadesRunOnRealTimeWhenAskedAndColoursBlend) {
    auto& overlay = GameObject::Create("Fader");
    auto* group = overlay.AddComponent<CanvasGroup>();
    auto* image = overlay.AddComponent<Image>();
    group->SetAlpha(0);
    bool loaded = false;
    // SetUpdate(true) puts the fade on real time; without it the time scale of 0 below would hold
    // it at alpha 0.
    Tw::DOFade(*group, 1.f, 0.5f).SetUpdate(true).OnComplete([&] { loaded = true; });
    Tw::DOColor(*image, Color(0, 0, 0, 1), 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    runner.RunSeconds(0.55);
    EXPECT_EQ(group->Alpha(), 1.f);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(image->color, Color(0, 0, 0, 1));

    Time::SetTimeScale(1);
    Tw::DOFade(*image, 0.f, 0.25f);
    runner.RunSeconds(0.3);
    EXPECT_EQ(image->color.a, 0.f);
    // Red was left at 0 by the colour tween, and the fade may change only alpha.
    EXPECT_EQ(image->color.r, 0.f);
}

TEST_F(UiTweensTest, ALabelIsTypedAndATweenOfADestroyedLabelStops) {
    auto& go = GameObject::Create("InstructionTxt");
    auto* label = go.AddComponent<Text>();
    const std::string full = "Drive near the storm";
    Tw::DOText(*label, full, full.size() / 20.f).SetEase(Ease::Linear);
    runner.RunSeconds(0.5);
    // 20 characters at 20 a second take 1 s, so half a second shows the first 10, "Drive near".
    EXPECT_EQ(label->GetText(), full.substr(0, 10));
    runner.RunSeconds(0.55);
    EXPECT_EQ(label->GetText(), full);

    auto* fill = GameObject::Create("Gone").AddComponent<Image>();
    auto tween = Tw::DOFillAmount(*fill, 0.f, 1.f);
    Destroy(fill->GetGameObject());
    runner.RunSeconds(1.2);  // no write into freed memory: sanitizers would say
    EXPECT_FALSE(tween.IsActive());
    // Stopped by the loss of its image, the tween is neither active nor complete.
    EXPECT_FALSE(tween.IsComplete());
}

}  // namespace
}  // namespace Rz::Test
