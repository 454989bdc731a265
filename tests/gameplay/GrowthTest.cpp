// Growth levels, objective counters and the hazard boxes that take a level away.

#include "GameplayTestSupport.h"
#include "RampageRig.h"
#include "gameplay/ParticleBoxesHit.h"
#include "gameplay/PropIndex.h"

using namespace GameplayTest;

// Levels run from -1 to 4, one beyond each end of the thresholds. Fences break even at -1, while
// huts need 1, cars 2 and windmills 3. A kind outside the enum is refused at level 3 too, and its
// name falls back to its number.
TEST(GrowthGate, EachKindBreaksFromItsLevel) {
    struct Case {
        PropType type;
        int firstLevel;
    } cases[] = {
        {PropType::Fence, 0}, {PropType::Huts, 1}, {PropType::Cars, 2}, {PropType::Windmills, 3}};
    for (auto c : cases)
        for (int level = -1; level <= 4; ++level)
            EXPECT_EQ(PropIndex::CanDestroyProp(c.type, level),
                      c.type == PropType::Fence || level >= c.firstLevel)
                << PropTypeName(c.type) << " at level " << level;
    EXPECT_FALSE(PropIndex::CanDestroyProp(static_cast<PropType>(9), 3));
    EXPECT_EQ(PropTypeName(static_cast<PropType>(9)), "9");
}

class GrowthTest : public GameplayFixture {};

TEST_F(GrowthTest, ObjectivesAreDrawnInTheirRangesAndShown) {
    // Twenty seeds check the ranges over many draws; each one replaces the fixture's seed before
    // the rig draws its totals.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Rz::Random::SetSeed(seed);
        auto rig = RampageRig::Build();
        ModesManager& m = *rig.modes;
        EXPECT_GE(m.TotalFences, 40);
        EXPECT_LE(m.TotalFences, 79);
        for (int t : {m.TotalHuts, m.TotalCars, m.TotalWindMills}) {
            EXPECT_GE(t, 15);
            EXPECT_LE(t, 29);
        }
        EXPECT_EQ(Text(m.HutsTxt.Get()), "0/" + std::to_string(m.TotalHuts));
        EXPECT_EQ(Text(m.growthTxt.Get()), "Level: 1");
        EXPECT_FLOAT_EQ(GameplayPorts::Get().GetFill(*m.growthImage.Get()), 0.5f);
        // The panel keeps its own copy of each total, which must agree with the manager's; entry 1
        // is the huts.
        EXPECT_EQ(rig.panel->objectives[1].totalCount, m.TotalHuts);
        EXPECT_EQ(Text(rig.panel->objectiveText.Get()), "0 / " + std::to_string(m.TotalFences));
        EXPECT_EQ(rig.visual->GetTransform().LocalScale(), Rz::Vec3{0.5f});
    }
}

TEST_F(GrowthTest, FortiethFenceGrowsToLevelTwoAndResetsHuts) {
    auto rig = RampageRig::Build();
    ModesManager& m = *rig.modes;
    // The manager and the panel each store a total: the first decides when the objective is done,
    // the second is printed on the board. Both are set, or the board would not read "39 / 40".
    m.TotalFences = 40;
    rig.panel->objectives[0].totalCount = 40;
    m.HutsCounter = 3;  // stale count from before must not carry over
    // Stops one short, to show that neither the level nor the log changes before the last fence.
    for (int i = 0; i < 39; ++i)
        m.UpdateFencesIndex();
    EXPECT_EQ(m.currentLevel, 0);
    EXPECT_EQ(Text(m.FenceTxt.Get()), "39/40");
    EXPECT_EQ(Text(rig.panel->objectiveText.Get()), "39 / 40");
    EXPECT_FALSE(log.Contains("Objectives Left"));
    m.UpdateFencesIndex();
    EXPECT_EQ(m.currentLevel, 1);
    EXPECT_EQ(m.RampageObjectivesCount, 3);
    EXPECT_TRUE(log.Contains("Objectives Left 3"));
    EXPECT_EQ(Text(m.growthTxt.Get()), "Level: 2");
    EXPECT_EQ(m.HutsCounter, 0);
    EXPECT_EQ(Text(m.HutsTxt.Get()), "0/" + std::to_string(m.TotalHuts));
    EXPECT_EQ(rig.panel->currentObjectiveIndex, 1);
    EXPECT_EQ(Text(rig.panel->objectiveText.Get()), "0 / " + std::to_string(m.TotalHuts));
    ASSERT_EQ(sequences.size(), 1u);
    // Growth overshoots and then settles: 1.2 * 0.67 = 0.804 first, then 0.67. The fake jumps to
    // the last step, so the visual ends at 0.67.
    EXPECT_FLOAT_EQ(sequences[0][0].scale.x, 1.2f * 0.67f);
    EXPECT_FLOAT_EQ(sequences[0][1].scale.x, 0.67f);
    EXPECT_NEAR(rig.visual->GetTransform().LocalScale().x, 0.67f, 1e-6);
    // A full counter takes no more.
    m.UpdateFencesIndex();
    EXPECT_EQ(m.FencesCounter, 40);
}

TEST_F(GrowthTest, CountersRefuseKindsAboveTheLevel) {
    auto rig = RampageRig::Build();
    ModesManager& m = *rig.modes;
    m.UpdateHutsIndex();
    m.UpdateCarsIndex();
    m.UpdateWindMillsIndex();
    // One sum covers the three counters, all of which must refuse at level 0.
    EXPECT_EQ(m.HutsCounter + m.CarsCounter + m.WindMillsCounter, 0);
    m.currentLevel = 1;
    m.UpdateHutsIndex();
    m.UpdateCarsIndex();
    EXPECT_EQ(m.HutsCounter, 1);
    EXPECT_EQ(m.CarsCounter, 0);
}

TEST_F(GrowthTest, AllFourObjectivesReachLevelFourThenOnlyRefresh) {
    auto rig = RampageRig::Build();
    ModesManager& m = *rig.modes;
    // With totals of one, each call below completes its objective and opens the next kind, so the
    // order of the calls matters: a counter called too early would be refused.
    m.TotalFences = m.TotalHuts = m.TotalCars = m.TotalWindMills = 1;
    m.UpdateFencesIndex();
    m.UpdateHutsIndex();
    m.UpdateCarsIndex();
    m.UpdateWindMillsIndex();
    EXPECT_EQ(m.RampageObjectivesCount, 0);
    EXPECT_EQ(m.currentLevel, 4);
    EXPECT_TRUE(log.Contains("All objectives are completed"));
    // Four completions give only three growth steps. The label normally shows the level plus one
    // but stops at 4, and the panel stays on its last entry, index 3.
    EXPECT_EQ(sequences.size(), 3u);  // no growth past the last size
    EXPECT_EQ(Text(m.growthTxt.Get()), "Level: 4");
    EXPECT_EQ(rig.panel->currentObjectiveIndex, 3);
}

TEST_F(GrowthTest, HazardBoxAtLevelZeroLosesAndStays) {
    auto rig = RampageRig::Build();
    Rz::GameObject& box = Make("Box");
    auto* hit = box.AddComponent<ParticleBoxesHit>();
    // One touch can report twice, as trigger and as collision; the second call must not add
    // another loss.
    hit->HitBy(*rig.trigger);
    hit->HitBy(*rig.trigger);  // the collision of the same touch
    EXPECT_EQ(losses, std::vector<int>{kHazardBoxReason});
    // Running a frame gives a wrongly requested removal the chance to take place before the box is
    // checked.
    runner.RunFrames(1);
    EXPECT_FALSE(box.IsDestroyPending());
    EXPECT_EQ(rig.modes->currentLevel, 0);
}

TEST_F(GrowthTest, HazardBoxAtLevelTwoDropsToOneAndReopensHuts) {
    auto rig = RampageRig::Build();
    ModesManager& m = *rig.modes;
    // One fence and one hut lead quickly to level 2; twenty cars keep the car objective open while
    // ten are counted.
    m.TotalFences = 1, m.TotalHuts = 1, m.TotalCars = 20;
    m.UpdateFencesIndex();
    m.UpdateHutsIndex();
    ASSERT_EQ(m.currentLevel, 2);
    for (int i = 0; i < 10; ++i)
        m.UpdateCarsIndex();
    EXPECT_EQ(Text(m.CarsTxt.Get()), "10/20");

    Rz::GameObject& fxTemplate = Make("DamageFX");
    m.PlayerDmgFX = &fxTemplate;
    Rz::GameObject& box = Make("Box");
    auto* hit = box.AddComponent<ParticleBoxesHit>();
    Rz::GameObject& boxFx = Make("BoxFX");
    // The effect starts as a child of the box. It has to be detached on the hit, or it would be
    // destroyed together with the box.
    boxFx.GetTransform().SetParent(&box.GetTransform());
    boxFx.SetActive(false);
    hit->DestructionFX = &boxFx;
    hit->HitBy(*rig.trigger);
    // The repeated touch must cost nothing more: the level ends at 1 and not at 0.
    hit->HitBy(*rig.trigger);

    EXPECT_TRUE(losses.empty());
    EXPECT_EQ(m.currentLevel, 1);
    // Four objectives less two completed, plus the one reopened, gives three.
    EXPECT_EQ(m.RampageObjectivesCount, 3);
    EXPECT_EQ(m.HutsCounter, 0);
    EXPECT_EQ(Text(m.HutsTxt.Get()), "0/1");
    // The drop resets the huts only; the car label keeps its old text until the car level is
    // reached again.
    EXPECT_EQ(Text(m.CarsTxt.Get()), "10/20");
    EXPECT_EQ(Text(m.growthTxt.Get()), "Level: 2");
    EXPECT_EQ(rig.panel->currentObjectiveIndex, 1);
    EXPECT_NEAR(rig.visual->GetTransform().LocalScale().x, 0.67f, 1e-6);
    // Shrinking dips below the target first: 0.8 * 0.67 = 0.536, then back up to 0.67.
    EXPECT_EQ(sequences.back()[0].scale.x, 0.8f * 0.67f);
    EXPECT_TRUE(boxFx.ActiveSelf());
    EXPECT_EQ(boxFx.GetTransform().Parent(), nullptr);
    ASSERT_EQ(rig.tornado->GetTransform().ChildCount(), 3);  // the damage effect joined it
    EXPECT_EQ(rig.tornado->GetTransform().GetChild(2)->LocalPosition(), (Rz::Vec3{0, 0, -5}));
    // The box is gone after a frame, while its detached effect lives on and is removed within the
    // 1.6 seconds run next.
    runner.RunFrames(1);
    EXPECT_EQ(Rz::GameObject::Find("Box"), nullptr);
    runner.RunSeconds(1.6);
    EXPECT_EQ(Rz::GameObject::Find("BoxFX"), nullptr);

    // Back at the car level the car count starts again.
    m.UpdateHutsIndex();
    EXPECT_EQ(m.currentLevel, 2);
    EXPECT_EQ(Text(m.CarsTxt.Get()), "0/20");
}

TEST_F(GrowthTest, TornadoHitLosesOneSecondLater) {
    auto rig = RampageRig::Build();
    rig.modes->RerizorHitFailed();
    // The two runs stand on either side of the delay: nothing at 0.9 seconds, one loss with reason
    // 0 by 1.1.
    runner.RunSeconds(0.9);
    EXPECT_TRUE(losses.empty());
    runner.RunSeconds(0.2);
    EXPECT_EQ(losses, std::vector<int>{0});
}
