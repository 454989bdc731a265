// The Rampage level's feedback on the authored scene, with frames drawn (a null backend): the
// "+1" of a counted prop, the pieces carried round the funnel, the shake of a big prop, the
// growth burst, the pull ring, and the camera that keeps the funnel's size on screen.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Lumo_GameController.h"
#include "gameplay/CameraShake.h"
#include "gameplay/CountPopup.h"
#include "gameplay/DynamicCameraFollow.h"
#include "gameplay/FunnelDebris.h"
#include "gameplay/GroundRings.h"
#include "gameplay/Lightning.h"
#include "gameplay/ModesManager.h"
#include "gameplay/PropIndex.h"
#include "gameplay/destruction.h"
#include "platform/render/Camera.h"
#include "tests/integration/SceneTestSupport.h"

namespace LevelTest {
namespace {

// The angle in degrees between two turns.
float AngleBetween(Rz::Quat a, Rz::Quat b) {
    // A quaternion and its negative are the same turn, hence the absolute value. Rounding can push
    // the dot product just over 1, where acos gives NaN, hence the limit.
    const float d = std::min(1.f, std::abs(glm::dot(a, b)));
    // The dot product is the cosine of half the angle between the turns: 0.7071 gives 45 degrees,
    // doubled to 90. Dividing by Deg2Rad turns radians into degrees.
    return 2.f * std::acos(d) / Rz::Math::Deg2Rad;
}

// Brings a Rampage level into play and lets each test cause an event by hand: Touch makes the
// tornado meet one prop, GrowTo repeats that until a growth level is reached, and the tests then
// watch the effect over the following frames. The three pointers belong to the loaded scene and
// are looked up anew for each test.
class RampageJuiceTest : public AuthoredSceneTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(LoadRampageLevel(gm()));
        runner.RunSeconds(1);
        gc = Rz::FindObjectOfType<Lumo_GameController>();
        modes = ModesManager::Instance();
        tornado = TornadoTrigger();
        ASSERT_TRUE(gc && modes && tornado);
        // The level begins behind its briefing, which is closed here; the half second after it
        // lets the scene settle before a test takes its first readings.
        gc->SendMessage("HideLevelBrief");
        runner.RunSeconds(0.5);
    }

    // The nearest intact prop of `type` to the tornado.
    destruction* Prop(PropType type) {
        destruction* best = nullptr;
        float bestDistance = 1e30f;
        const Rz::Vec3 at = tornado->GetTransform().Position();
        for (auto* index : Rz::FindObjectsOfType<PropIndex>()) {
            auto* d = index->GetComponent<destruction>();
            // Props already crushed or marked by _isOnce are passed over, so calling Touch twice
            // for one type meets two different props.
            if (index->propType != type || !d || d->IsCrushed() || d->_isOnce) continue;
            float distance = Rz::Math::Distance(index->GetTransform().Position(), at);
            if (distance < bestDistance) bestDistance = distance, best = d;
        }
        // Null when no intact prop of the type is left; Touch passes that on to its caller.
        return best;
    }

    // Puts the prop beside the tornado and lets it meet the tornado's trigger.
    destruction* Touch(PropType type) {
        destruction* d = Prop(type);
        if (!d) return nullptr;
        Rz::Vec3 at = tornado->GetTransform().Position();
        d->GetTransform().SetPosition({at.x + 2, 0, at.z + 1});
        // The meeting is called directly instead of waiting for a physics step, so counters and
        // popups can be checked on the next line without running a frame.
        d->TriggerWith(*tornado);
        return d;
    }

    // Grows the tornado to `level` by meeting the objectives of the levels below it.
    void GrowTo(int level) {
        // The loop ends only because each touch raises currentLevel. The assertion inside stops it
        // when no prop is left, but it returns from this helper alone, and the calling test goes
        // on.
        while (modes->currentLevel < level) {
            const PropType kinds[] = {PropType::Fence, PropType::Huts, PropType::Cars};
            // The level picks the objective: 0 wants fences, 1 huts, 2 cars. The table has three
            // entries, so `level` may be 3 at most.
            PropType kind = kinds[modes->currentLevel];
            int* counter = kind == PropType::Fence  ? &modes->FencesCounter
                           : kind == PropType::Huts ? &modes->HutsCounter
                                                    : &modes->CarsCounter;
            int total = kind == PropType::Fence  ? modes->TotalFences
                        : kind == PropType::Huts ? modes->TotalHuts
                                                 : modes->TotalCars;
            *counter = total - 1;
            // The counter was put one below its total, so this single prop completes the
            // objective: with a total of 10 it goes from 9 to 10 and the tornado grows.
            ASSERT_NE(Touch(kind), nullptr);
        }
    }

    CountPopup* Popups() { return modes->CountPopups.Get(); }

    Lumo_GameController* gc = nullptr;
    ModesManager* modes = nullptr;
    Rz::GameObject* tornado = nullptr;
};

TEST_F(RampageJuiceTest, EachCountedPropSendsOnePlusOneThatIsGoneAfterItsFlight) {
    CountPopup* popups = Popups();
    ASSERT_NE(popups, nullptr);
    destruction* fence = Touch(PropType::Fence);
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(modes->FencesCounter, 1);
    EXPECT_EQ(popups->Flying(), 1);
    fence->TriggerWith(*tornado);               // the same fence again: not counted, no popup
    ASSERT_NE(Touch(PropType::Huts), nullptr);  // too early for huts: not counted
    EXPECT_EQ(modes->FencesCounter, 1);
    EXPECT_EQ(popups->Flying(), 1);
    ASSERT_NE(Touch(PropType::Fence), nullptr);
    EXPECT_EQ(popups->Flying(), 2);

    // Halfway through the flight both labels must still exist as objects; the second half plus a
    // small margin then takes them past their end.
    runner.RunSeconds(popups->life * 0.5);
    std::vector<Rz::Transform*> labels;
    for (int i = 0; i < popups->GetTransform().ChildCount(); ++i)
        if (popups->GetTransform().GetChild(i)->GetGameObject().Name() == "CountPopup")
            labels.push_back(popups->GetTransform().GetChild(i));
    EXPECT_EQ(labels.size(), 2u);
    runner.RunSeconds(popups->life * 0.5 + 0.1);
    EXPECT_EQ(popups->Flying(), 0);
    // Flying() could reach 0 while the label objects stayed behind, so the children are counted as
    // well.
    int left = 0;
    for (int i = 0; i < popups->GetTransform().ChildCount(); ++i)
        left += popups->GetTransform().GetChild(i)->GetGameObject().Name() == "CountPopup";
    EXPECT_EQ(left, 0);
}

TEST_F(RampageJuiceTest, BrokenPiecesCircleAndClimbTheFunnelThenFall) {
    destruction* fence = Touch(PropType::Fence);
    ASSERT_NE(fence, nullptr);
    ASSERT_FALSE(fence->Chunks.empty());
    Rz::GameObject* chunk = fence->Chunks.front().Get();
    ASSERT_NE(chunk, nullptr);
    auto* debris = chunk->GetComponent<FunnelDebris>();
    ASSERT_NE(debris, nullptr);
    Rz::GameObject* funnel = modes->_player.Get();
    ASSERT_NE(funnel, nullptr);
    // One frame lets the piece begin its ride before the starting height is taken.
    runner.RunFrames(1);
    const float startHeight = chunk->GetTransform().Position().y;
    float turned = 0, lastAngle = 0;
    bool first = true;
    while (debris->Carried()) {
        const Rz::Vec3 p = chunk->GetTransform().Position();
        const Rz::Vec3 foot = funnel->GetTransform().Position();
        // The wall is measured with the funnel's present scale, as the funnel's size changes with
        // growth.
        const float s = funnel->GetTransform().LocalScale().y;
        const float reach = std::hypot(p.x - foot.x, p.z - foot.z);
        // Within the funnel's flaring wall (and the distance it started at).
        EXPECT_LE(reach, debris->radius * s + debris->flare * (p.y - foot.y) + 3.f);
        const float angle = std::atan2(p.z - foot.z, p.x - foot.x);
        // remainder folds the step into -pi to pi. Going from 179 to -179 degrees then counts as
        // +2 and not -358, so the sum keeps the true turn across the seam of atan2.
        if (!first) turned += std::remainder(angle - lastAngle, 2 * Rz::Math::Pi);
        // The first pass has no earlier angle to compare with, so it only stores one.
        lastAngle = angle, first = false;
        runner.RunFrames(1);
    }
    EXPECT_GT(chunk->GetTransform().Position().y, startHeight + 2.f);
    EXPECT_GT(std::abs(turned), Rz::Math::Pi);  // more than half a turn round the funnel
    const float released = chunk->GetTransform().Position().y;
    // A released piece may still rise a little on the speed it had; staying less than 3 above the
    // release point shows that it is no longer being lifted.
    runner.RunSeconds(0.25);
    ASSERT_TRUE(chunk->ActiveInHierarchy());
    EXPECT_LT(chunk->GetTransform().Position().y, released + 3.f);  // falling, not climbing on
}

TEST_F(RampageJuiceTest, BigPropsShakeTheCameraBrieflyAndItComesBackToRest) {
    auto* shake = Rz::FindObjectOfType<CameraShake>();
    ASSERT_NE(shake, nullptr);
    Rz::GameObject* camera = shake->cameraTransform.Get();
    ASSERT_NE(camera, nullptr);
    // Taken before anything shakes, as the measure for both the strength of the shake and the
    // return to rest.
    const Rz::Quat rest = camera->GetTransform().LocalRotation();

    ASSERT_NE(Touch(PropType::Fence), nullptr);
    EXPECT_EQ(shake->Running(), 0);  // a fence is too small to shake anything

    GrowTo(1);
    // Growing touched a fence and changed the tornado; this pause keeps that out of the shake
    // count checked next.
    runner.RunSeconds(0.5);
    ASSERT_NE(Touch(PropType::Huts), nullptr);
    EXPECT_EQ(shake->Running(), 1);
    float largest = 0;
    // A shake passes near its rest position again and again, so a single frame could show almost
    // nothing; the largest turn over 12 frames is kept instead.
    for (int i = 0; i < 12; ++i) {
        runner.RunFrames(1);
        largest = std::max(largest, AngleBetween(camera->GetTransform().LocalRotation(), rest));
    }
    EXPECT_GT(largest, 0.05f);
    EXPECT_LT(largest, 1.f);  // a few pixels at most: well under a degree
    // Two more while it runs: overlapping shakes still end at rest.
    ASSERT_NE(Touch(PropType::Huts), nullptr);
    runner.RunSeconds(0.1);
    ASSERT_NE(Touch(PropType::Huts), nullptr);
    // Waits a full shake length from the last touch, plus a margin, so the latest of the
    // overlapping shakes is over too.
    runner.RunSeconds(shake->shakeDuration + 0.3);
    EXPECT_EQ(shake->Running(), 0);
    // This fails if a shake takes the camera's turn at its own start as the rest position: one
    // begun during another would then leave the camera tilted.
    EXPECT_LT(AngleBetween(camera->GetTransform().LocalRotation(), rest), 1e-3f);
}

TEST_F(RampageJuiceTest, GrowingBurstsARingWaveAndPopsTheLevelLabelIn) {
    GrowTo(1);
    runner.RunFrames(1);
    auto waves = Rz::FindObjectsOfType<RingWave>();
    ASSERT_EQ(waves.size(), 1u);
    // The wave's size one frame after the growth, when it has barely spread; the later size is
    // compared with this.
    const float r0 = waves[0]->GetTransform().LossyScale().x;
    Rz::GameObject* label = modes->growthTxt.Get();
    ASSERT_NE(label, nullptr);
    // The label has to start visibly smaller than full size, or there would be no pop to see; half
    // a second later it is back at 1.
    EXPECT_LT(label->GetTransform().LocalScale().x, 0.9f);
    runner.RunSeconds(0.5);
    // The count is checked before waves[0] is used again, since that pointer is good only while
    // the wave lives. At 1.2 seconds in all it must be gone.
    ASSERT_EQ(Rz::FindObjectsOfType<RingWave>().size(), 1u);
    EXPECT_GT(waves[0]->GetTransform().LossyScale().x, r0 + 5.f);
    EXPECT_NEAR(label->GetTransform().LocalScale().x, 1.f, 1e-3f);
    runner.RunSeconds(0.7);
    EXPECT_TRUE(Rz::FindObjectsOfType<RingWave>().empty());
}

TEST_F(RampageJuiceTest, PullRingShowsThePullVolumesReachAndTheCameraKeepsTheFunnelsSize) {
    auto* ring = Rz::FindObjectOfType<PullRing>();
    ASSERT_NE(ring, nullptr);
    Rz::GameObject* funnel = modes->_player.Get();
    ASSERT_NE(funnel, nullptr);
    // The widest ring of the funnel, in pixels across a 1280x720 screen.
    auto funnelPixels = [&] {
        auto* camera = Rz::Camera::Main();
        float widest = 0;
        for (int i = 0; i < funnel->GetTransform().ChildCount(); ++i) {
            Rz::Transform* cone = funnel->GetTransform().GetChild(i);
            // Only children whose name begins with "Funnel" are measured; others would distort the
            // width.
            if (cone->GetGameObject().Name().rfind("Funnel", 0) != 0) continue;
            const Rz::Vec3 c = cone->Position();
            const float r = cone->LossyScale().x * 0.5f;
            // Both ends of the ring's diameter are taken along the camera's right, so the width
            // seen on screen is measured whichever way the camera faces.
            const Rz::Vec3 right = camera->GetTransform().Right();
            const Rz::Vec3 a = camera->WorldToScreenPoint(c - right * r);
            const Rz::Vec3 b = camera->WorldToScreenPoint(c + right * r);
            widest = std::max(widest, std::abs(b.x - a.x));
        }
        return widest;
    };
    // The levels are climbed in one run. GrowTo(0) does nothing, and each later pass adds one
    // growth to the state left by the pass before.
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE("growth level " + std::to_string(level));
        GrowTo(level);
        runner.RunSeconds(3);  // the growth's bounce and the camera's easing settle
        EXPECT_NEAR(funnel->GetTransform().LocalScale().y, modes->growthLevels[level], 1e-3f);
        EXPECT_GT(ring->PullRadius(), 0.f);
        // The ring's world scale is the pull radius itself, so the drawn ring follows the real
        // reach even when a parent is scaled.
        EXPECT_NEAR(ring->GetTransform().LossyScale().x, ring->PullRadius(), 1e-3f);
        const float pixels = funnelPixels();
        std::printf("Funnel at growth level %d: %.0f px across\n", level + 1, pixels);
        // The same band holds at each growth level: the funnel gets larger in the world, so the
        // camera has to draw back enough to keep it between 100 and 140 pixels.
        EXPECT_GE(pixels, 100.f);
        EXPECT_LE(pixels, 140.f);
    }
}

TEST_F(RampageJuiceTest, TheStormFlashesNowAndThenNeverFasterThanThreeTimesASecond) {
    auto* storm = Rz::FindObjectOfType<Lightning>();
    ASSERT_NE(storm, nullptr);
    Rz::GameObject* bolt = storm->lightning.Get();
    ASSERT_NE(bolt, nullptr);
    // The bolt stays off for at least a third of a second between flashes, so two flashes cannot
    // start closer together than that, which keeps the rate to three a second or less.
    EXPECT_GE(storm->lightningOffMin, 1.f / 3.f);
    bool was = bolt->ActiveSelf();
    int flashes = 0;
    runner.RunUntil(
        [&] {
            bool now = bolt->ActiveSelf();
            // Counts the change from off to on, so a bolt that stays lit for several frames is one
            // flash.
            if (now && !was) ++flashes;
            was = now;
            // Stops once the first flash has come and gone. If there is none within the 40
            // seconds, the count stays 0 and the check below fails.
            return flashes == 1 && !now;
        },
        40);
    EXPECT_EQ(flashes, 1);
    EXPECT_FALSE(bolt->ActiveSelf());
}

}  // namespace
}  // namespace LevelTest
