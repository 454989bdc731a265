/*
 * Plays a tween component read from JSON through play, pause, restart and the death of its object,
 * judging it by the object's scale.
 */
#include "platform/engine/GameObject.h"
#include "platform/serialize/Json.h"
#include "platform/tween/TweenAnimation.h"
#include "tests/tween/TweenTestSupport.h"

namespace Rz::Test {
namespace {

TEST_F(TweenTest, AnAuthoredPulsePlaysPausesAndRestarts) {
    auto& label = GameObject::Create("TimerText");
    auto* pulse = label.AddComponent<TweenAnimation>();
    ASSERT_TRUE(Json::Read(
        R"({"kind": 0, "endValue": [1.5, 1.5, 1.5], "duration": 0.5, "ease": 1, "loops": -1,
            "loopType": 1})",
        *pulse));
    auto& t = label.GetTransform();
    pulse->Play();
    runner.RunSeconds(0.25);
    EXPECT_NEAR(t.LocalScale().x, 1.25f, 0.02f);
    runner.RunSeconds(0.5);  // on its way back
    // 0.5 s out to 1.5 and 0.25 s back give 1.25 again.
    EXPECT_NEAR(t.LocalScale().x, 1.25f, 0.02f);
    pulse->Pause();
    t.SetLocalScale(Vec3(1));
    runner.RunSeconds(0.5);
    EXPECT_EQ(t.LocalScale(), Vec3(1));
    EXPECT_FALSE(pulse->IsPlaying());
    // Restart is looked up by name in the type's method table, so renaming it there breaks this
    // call.
    const auto* restart = pulse->Type().methods.Find("Restart");
    ASSERT_NE(restart, nullptr);
    restart->call(*pulse, {});
    EXPECT_TRUE(pulse->IsPlaying());
    runner.RunSeconds(0.5);
    EXPECT_NEAR(t.LocalScale().x, 1.5f, 0.02f);
    Destroy(label);
    runner.RunFrames(2);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace Rz::Test
