// The level built from its prefabs, played through physics: props meet the tornado's trigger
// and break, hazard boxes cost a level.

#include <gtest/gtest.h>

#include "FullLevel.h"
#include "gameplay/ObjectiveManager.h"
#include "gameplay/OnTriggerEvent.h"
#include "gameplay/ParticleBoxesHit.h"
#include "gameplay/PropIndex.h"
#include "gameplay/destruction.h"
#include "platform/packages/CarController.h"

using namespace GameplayTest;

namespace {
// Scans all destruction components and keeps the closest of the wanted kind; the distance includes
// height, and on a tie the first one found stays. Returns null when no prop of that kind lies
// within 1e9 units. The result is a raw pointer to a prop that may be removed once it breaks, so
// callers put it in a Ref before running frames.
destruction* Nearest(Rz::Vec3 from, PropType type) {
    destruction* best = nullptr;
    float bestD = 1e9f;
    for (auto* d : Rz::FindObjectsOfType<destruction>()) {
        auto* idx = d->GetComponent<PropIndex>();
        // The kind is stored in PropIndex, so a prop without one cannot match and is passed over.
        if (!idx || idx->propType != type) continue;
        float dist = glm::length(d->GetTransform().Position() - from);
        // The comma joins both assignments into the one statement the if governs, so distance and
        // prop change together.
        if (dist < bestD) bestD = dist, best = d;
    }
    return best;
}
}  // namespace

TEST(FullLevel, PrefabsLoadWithTheirWiring) {
    FullLevel level(3);
    ASSERT_TRUE(level.ok);
    level.runner->RunFrames(2);
    int fences = 0, huts = 0, windmills = 0, cars = 0;
    for (auto* d : Rz::FindObjectsOfType<destruction>()) {
        auto* idx = d->GetComponent<PropIndex>();
        // A fatal assertion, because the switch below dereferences idx.
        ASSERT_NE(idx, nullptr) << d->GetGameObject().Name();
        EXPECT_GE(d->Chunks.size(), 4u) << d->GetGameObject().Name();
        // Each chunk must hang below its own prop; the reference is tested first so that IsChildOf
        // is not called through an empty one.
        for (auto& c : d->Chunks)
            ASSERT_TRUE(c && c->GetTransform().IsChildOf(d->GetTransform()));
        switch (idx->propType) {
            case PropType::Fence:
                ++fences;
                break;
            case PropType::Huts:
                ++huts;
                break;
            case PropType::Windmills:
                ++windmills;
                break;
            case PropType::Cars:
                ++cars;
                break;
        }
    }
    // Lower bounds leave room for the map to gain props without breaking the test.
    EXPECT_GE(fences, 80);
    EXPECT_GE(huts, 30);
    EXPECT_GE(windmills, 30);
    EXPECT_GT(cars, 0);
    // The manager's player has to be the tornado's second child, index 1, and not the tornado's
    // root.
    EXPECT_EQ(level.modes->_player.Get(),
              &level.tornado->GetTransform().GetChild(1)->GetGameObject());
    EXPECT_TRUE(level.controller->joystick);
    EXPECT_TRUE(level.controller->rotationJoystick);
    EXPECT_TRUE(level.controller->rampageModeHandler);

    // The lock overlays follow the growth level.
    ModesManager& m = *level.modes;
    EXPECT_TRUE(m.HutsLocked->ActiveSelf());
    // The level is set by hand and GrowPlayerSize called directly, so the overlays are checked
    // without counting any fences. At level 1 only the huts open; cars and windmills stay locked.
    m.currentLevel = 1;
    m.GrowPlayerSize();
    EXPECT_FALSE(m.HutsLocked->ActiveSelf());
    EXPECT_TRUE(m.CarsLocked->ActiveSelf());
    EXPECT_TRUE(m.WindMillsLocked->ActiveSelf());
}

TEST(FullLevel, DrivingIntoAFenceBreaksAndCountsIt) {
    FullLevel level(4);
    ASSERT_TRUE(level.ok);
    level.runner->RunFrames(2);
    Rz::Transform& t = level.tornado->GetTransform();
    destruction* fence = Nearest(t.Position(), PropType::Fence);
    ASSERT_NE(fence, nullptr);
    // The Ref turns false when the prop is removed, which the raw pointer could not show.
    Rz::Ref<destruction> target(fence);
    Rz::Vec3 goal = fence->GetTransform().Position();
    // The lambda borrows the locals of this test, so frames that read the stick have to run while
    // they are in scope.
    GameplayPorts::Get().StickAxes = [&](Rz::GameObject* stick) -> Rz::Vec2 {
        // The rotation stick and any other get no input, so the tornado is steered by the move
        // stick alone.
        if (stick != level.controller->joystick.Get()) return {0, 0};
        // The offset is turned into the tornado's own frame because the stick is read relative to
        // it; height is dropped. With no rotation and no scaling, an offset of (3, 0, 4) becomes
        // the stick vector (0.6, 0.8).
        Rz::Vec3 local = t.InverseTransformDirection(goal - t.Position());
        Rz::Vec2 v{local.x, local.z};
        // Normalizing a zero vector divides by zero, so within a thousandth of a unit of the goal
        // the stick rests.
        return glm::length(v) > 1e-3f ? glm::normalize(v) : Rz::Vec2{0};
    };
    // The removed case is tested first, since IsCrushed may only be asked of a prop that still
    // exists. The limit is 20 seconds of game time.
    bool broke = level.runner->RunUntil([&] { return !target || target->IsCrushed(); }, 20);
    EXPECT_TRUE(broke);
    // Other fences may break on the way, so the count is a minimum.
    EXPECT_GE(level.modes->FencesCounter, 1);
    level.runner->RunSeconds(1.2);
    EXPECT_FALSE(target);  // removed a second after it broke
}

TEST(FullLevel, ComputerCarsDriveTheRingRoad) {
    FullLevel level(6);
    ASSERT_TRUE(level.ok);
    level.runner->RunSeconds(9);  // the opening wave is out and under way
    int cars = 0, driving = 0;
    for (auto* car : Rz::FindObjectsOfType<OnTriggerEvent>()) {
        ++cars;
        auto* c = car->GetComponent<Rz::CarController>();
        // A car without a controller still adds to cars but not to driving.
        if (c && c->ForwardSpeed() > 3) ++driving;
    }
    EXPECT_EQ(cars, 10);
    // Up to three of the ten may be slow at this moment, for example in a bend or behind another
    // car.
    EXPECT_GE(driving, 7);
}

TEST(FullLevel, HazardBoxAtTheFirstLevelLosesAndAtTheSecondCostsALevel) {
    // Both rounds use a new level with the same seed, so they differ only in the growth level the
    // tornado starts from.
    for (int startLevel : {0, 2}) {
        FullLevel level(7);
        ASSERT_TRUE(level.ok);
        level.runner->RunFrames(2);
        ModesManager& m = *level.modes;
        // Only the level number changes here; no objective is completed, so the count of open
        // objectives stays at its initial four. The last expectation of the second round depends
        // on that.
        m.currentLevel = startLevel;
        Rz::Transform& t = level.tornado->GetTransform();
        ParticleBoxesHit* box = nullptr;
        float best = 1e9f;
        for (auto* b : Rz::FindObjectsOfType<ParticleBoxesHit>()) {
            float d = glm::length(b->GetTransform().Position() - t.Position());
            if (d < best) best = d, box = b;
        }
        ASSERT_NE(box, nullptr);
        // Put the tornado beside the box and push it in.
        Rz::Vec3 at = box->GetTransform().Position() + Rz::Vec3{12, 0, 0};
        // The tornado keeps its own height and takes only the ground position, 12 units from the
        // box along x.
        t.SetPosition({at.x, t.Position().y, at.z});
        Rz::Vec3 goal = box->GetTransform().Position();
        GameplayPorts::Get().StickAxes = [&](Rz::GameObject* stick) -> Rz::Vec2 {
            if (stick != level.controller->joystick.Get()) return {0, 0};
            Rz::Vec3 local = t.InverseTransformDirection(goal - t.Position());
            Rz::Vec2 v{local.x, local.z};
            return glm::length(v) > 1e-3f ? glm::normalize(v) : Rz::Vec2{0};
        };
        Rz::Ref<ParticleBoxesHit> target(box);
        // Stops at whichever outcome comes first, a loss or the removal of the box, so the checks
        // below tell the two apart.
        level.runner->RunUntil([&] { return level.losses > 0 || !target; }, 5);
        if (startLevel == 0) {
            EXPECT_EQ(level.losses, 1);
            EXPECT_TRUE(target);
        } else {
            EXPECT_EQ(level.losses, 0);
            EXPECT_FALSE(target);
            EXPECT_EQ(m.currentLevel, 1);
            // Losing a level reopens one objective: the untouched four plus one gives five.
            EXPECT_EQ(m.RampageObjectivesCount, 5);
        }
    }
}

namespace {
// Steers the tornado towards `target` (followed as it moves) with the move stick.
void SteerTowards(FullLevel& level, Rz::Ref<destruction>& target) {
    // The lambda keeps references to the level and to the caller's Ref, so both must outlive the
    // driving. The transform belongs to the tornado and stays valid after this function returns.
    // Once the target is gone the stick rests.
    Rz::Transform& t = level.tornado->GetTransform();
    GameplayPorts::Get().StickAxes = [&level, &target, &t](Rz::GameObject* stick) -> Rz::Vec2 {
        if (stick != level.controller->joystick.Get() || !target) return {0, 0};
        Rz::Vec3 local =
            t.InverseTransformDirection(target->GetTransform().Position() - t.Position());
        Rz::Vec2 v{local.x, local.z};
        return glm::length(v) > 1e-3f ? glm::normalize(v) : Rz::Vec2{0};
    };
}

// Completes the objective of the current growth level by counting its props one by one.
void CompleteObjective(ModesManager& m) {
    // The table is indexed by growth level, so its order must match the order in which kinds open:
    // 0 fences, 1 huts, 2 cars, 3 windmills. Calling this at level 4 would read past its end.
    void (ModesManager::*count[4])() = {
        &ModesManager::UpdateFencesIndex, &ModesManager::UpdateHutsIndex,
        &ModesManager::UpdateCarsIndex, &ModesManager::UpdateWindMillsIndex};
    // The starting level is kept because the count that completes the objective raises
    // currentLevel, which ends the loop. The cap of 200 exceeds the largest total drawn, 79
    // fences, and stops the loop if counting has no effect.
    const int level = m.currentLevel;
    for (int i = 0; i < 200 && m.currentLevel == level; ++i)
        (m.*count[level])();
}

// Joins the names of all active icons, so two icons shown together give a string such as
// "FencesHuts" and fail the comparison, and none gives an empty string.
std::string ActiveIcon(ObjectiveManager& board) {
    std::string shown;
    Rz::Transform& icon = board.objectiveImage->GetTransform();
    for (int i = 0; i < icon.ChildCount(); ++i)
        if (icon.GetChild(i)->GetGameObject().ActiveSelf())
            shown += icon.GetChild(i)->GetGameObject().Name();
    return shown;
}
}  // namespace

TEST(FullLevel, ObjectiveBoardShowsTheDrawnIconAndCountOfEachObjective) {
    FullLevel level(8);
    ASSERT_TRUE(level.ok);
    level.runner->RunFrames(2);
    ModesManager& m = *level.modes;
    ObjectiveManager& board = *m.Objectives;
    EXPECT_EQ(ActiveIcon(board), "Fences");
    // Each round completes the objective before the named one; the windmills are shown last and
    // stay open.
    for (const char* next : {"Huts", "Cars", "Windmills"}) {
        CompleteObjective(m);
        level.runner->RunSeconds(1.2);  // the board slides out and back in
        EXPECT_EQ(ActiveIcon(board), next);
        EXPECT_EQ(GameplayPorts::Get().GetText(*board.objectiveTitleTxt), next);
    }
}

TEST(FullLevel, ACounterBumpReturnsToItsRestScale) {
    FullLevel level(9);
    ASSERT_TRUE(level.ok);
    level.runner->RunFrames(2);
    ModesManager& m = *level.modes;
    Rz::Transform& label = m.FenceTxt->GetTransform();
    // The bumps start 0.1 seconds apart, so a new one can begin while the label is still enlarged.
    // If a bump took the current scale as its rest scale, the label would end too large.
    for (int i = 0; i < 3; ++i) {  // bumps in quick succession as well as one alone
        m.UpdateFencesIndex();
        level.runner->RunSeconds(0.1);
    }
    // Proves that a bump is under way; without it the rest check below would also pass if nothing
    // had moved.
    EXPECT_GT(label.LocalScale().x, 1.02f);
    level.runner->RunSeconds(0.8);
    EXPECT_NEAR(label.LocalScale().x, 1.f, 1e-4f);
    EXPECT_EQ(m.FencesCounter, 3);
}

TEST(FullLevel, HazardBoxAfterTheLastObjectiveReopensTheWindmills) {
    FullLevel level(10);
    ASSERT_TRUE(level.ok);
    level.runner->RunFrames(2);
    ModesManager& m = *level.modes;
    for (int i = 0; i < 4; ++i)
        CompleteObjective(m);
    // Four completions lead from level 0 to 4, one past the last kind. The drop then has to land
    // on level 3 with one objective open, 0 + 1.
    ASSERT_EQ(m.currentLevel, 4);
    ASSERT_EQ(m.RampageObjectivesCount, 0);
    level.runner->RunSeconds(1.2);
    m.ReducePlayerSize();  // what a hazard box does above the first level
    level.runner->RunSeconds(1.2);
    ObjectiveManager& board = *m.Objectives;
    EXPECT_EQ(m.currentLevel, 3);
    EXPECT_EQ(m.RampageObjectivesCount, 1);
    EXPECT_EQ(board.currentObjectiveIndex, 3);
    EXPECT_EQ(GameplayPorts::Get().GetText(*board.objectiveTitleTxt), "Windmills");
    // The windmill count was full before the drop and has to start again from zero.
    EXPECT_EQ(GameplayPorts::Get().GetText(*board.objectiveText),
              "0 / " + std::to_string(m.TotalWindMills));
    EXPECT_EQ(ActiveIcon(board), "Windmills");
}

// A hut met at the first growth level stays whole; once the tornado has grown it breaks and
// counts at the next touch.
TEST(FullLevel, APropTouchedTooSoonBreaksOnceTheTornadoHasGrown) {
    FullLevel level(11);
    ASSERT_TRUE(level.ok);
    level.runner->RunFrames(2);
    ModesManager& m = *level.modes;
    Rz::Transform& t = level.tornado->GetTransform();
    destruction* hut = Nearest(t.Position(), PropType::Huts);
    ASSERT_NE(hut, nullptr);
    Rz::Ref<destruction> target(hut);
    // Start beside it, drive into it and through it.
    Rz::Vec3 at = hut->GetTransform().Position() + Rz::Vec3{14, 0, 0};
    t.SetPosition({at.x, t.Position().y, at.z});
    SteerTowards(level, target);
    level.runner->RunSeconds(3);
    // The hut must still exist before IsCrushed is asked, so this check is fatal.
    ASSERT_TRUE(target);
    EXPECT_FALSE(target->IsCrushed());
    EXPECT_EQ(m.HutsCounter, 0);

    CompleteObjective(m);  // fences done: huts can break now
    ASSERT_EQ(m.currentLevel, 1);
    // The second approach comes from another side, 16 units along z. The stick lambda bound
    // earlier still follows the same Ref, so steering needs no second call.
    at = target->GetTransform().Position() + Rz::Vec3{0, 0, 16};
    t.SetPosition({at.x, t.Position().y, at.z});
    level.runner->RunFrames(2);
    bool broke = level.runner->RunUntil([&] { return !target || target->IsCrushed(); }, 10);
    EXPECT_TRUE(broke);
    // Exactly one: the touches made too soon must not be counted later.
    EXPECT_EQ(m.HutsCounter, 1);
}
