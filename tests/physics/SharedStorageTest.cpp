// Bodies kept side by side in pooled slots, and one shape shared by colliders of one size.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/physics/SlotPool.h"
#include "tests/physics/PhysicsTestSupport.h"

namespace Rz::Test {
namespace {

struct Counted {
    static inline int alive = 0;
    int value;
    explicit Counted(int v) : value(v) {
        if (v < 0) throw std::invalid_argument("negative");
        ++alive;
    }
    ~Counted() { --alive; }
};

TEST(SlotPoolTest, KeepsObjectsTogetherAndReusesFreedSlotsFirst) {
    {
        SlotPool<Counted, 4> pool;
        std::vector<SlotPool<Counted, 4>::Ptr> made;
        for (int i = 0; i < 6; ++i)
            made.push_back(pool.Make(i));
        EXPECT_EQ(Counted::alive, 6);
        EXPECT_EQ(pool.Live(), 6u);
        EXPECT_EQ(pool.Capacity(), 8u);  // two blocks of four
        // Within a block, one after another, each in its own cache line.
        auto at = [&](size_t i) { return reinterpret_cast<uintptr_t>(made[i].get()); };
        EXPECT_EQ(at(1) - at(0), 64u);
        EXPECT_EQ(at(3) - at(2), 64u);
        EXPECT_EQ(at(0) % 64, 0u);

        const Counted* freed = made[2].get();
        made[2].reset();
        EXPECT_EQ(Counted::alive, 5);
        made[2] = pool.Make(20);
        EXPECT_EQ(made[2].get(), freed);
        EXPECT_EQ(made[2]->value, 20);

        // A constructor that throws gives its slot back.
        EXPECT_THROW(pool.Make(-1), std::invalid_argument);
        EXPECT_EQ(pool.Live(), 6u);
        EXPECT_EQ(pool.Make(7).get(), reinterpret_cast<const Counted*>(at(5) + 64));
    }
    EXPECT_EQ(Counted::alive, 0);
}

// Colliders of one size share a shape; changing one collider's size must not change the other.
TEST_F(PhysicsTest, CollidersOfOneSizeStayApartWhenOneChanges) {
    GameObject& left = MakeBox("Left", {-5, 0, 0}, {2, 2, 2});
    GameObject& right = MakeBox("Right", {5, 0, 0}, {2, 2, 2}, 1);
    right.GetComponent<Rigidbody>()->SetUseGravity(false);
    engine.Frame(1.0 / 60);
    left.GetComponent<BoxCollider>()->SetSize({2, 8, 2});
    engine.Frame(1.0 / 60);

    // A ray down onto each box meets its own top.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 4, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);
    EXPECT_EQ(hit.collider, right.GetComponent<BoxCollider>());

    // Scaling the body's object gives it a shape of its own size too.
    right.GetTransform().SetLocalScale({1, 3, 1});
    engine.Frame(1.0 / 60);
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 3, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({-5, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 4, 1e-3f);
}

}  // namespace
}  // namespace Rz::Test
