/*
 * Checks the engine's object model: callback order, activation, deferred destruction, look-ups,
 * cloning and transforms. Recorder components append a line to the shared Calls() list on each
 * callback, and the tests compare that list with the expected sequence. The list outlives a single
 * test, so the fixture empties it first, and tests clear it again where earlier callbacks would
 * get in the way. Frames are advanced by hand, through the runner or the engine, so nothing
 * deferred happens until a test asks for it.
 */
#include "EngineTestSupport.h"

namespace Rz::Test {
namespace {

// The label is read when a callback runs, so changing it after AddComponent affects only later
// entries; Awake and OnEnable have by then been logged as "r".
class Recorder : public Behaviour {
    RZ_COMPONENT(Recorder)
    std::string label = "r";
    void Awake() override { Calls().push_back(label + ".Awake"); }
    void OnEnable() override { Calls().push_back(label + ".OnEnable"); }
    void Start() override { Calls().push_back(label + ".Start"); }
    void FixedUpdate() override { Calls().push_back(label + ".FixedUpdate"); }
    void Update() override { Calls().push_back(label + ".Update"); }
    void LateUpdate() override { Calls().push_back(label + ".LateUpdate"); }
    void OnDisable() override { Calls().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Calls().push_back(label + ".OnDestroy"); }
};

// Records what the other object looked like when Start ran.
class SeesOther : public Behaviour {
    RZ_COMPONENT(SeesOther)
    Ref<GameObject> other;
    bool otherAwokeFirst = false;
    // Searches the shared list at the moment Start runs and keeps the answer, because the list
    // goes on growing afterwards.
    void Start() override {
        otherAwokeFirst = std::find(Calls().begin(), Calls().end(), "late.Awake") != Calls().end();
    }
};

class EngineLifecycle : public EngineTest {
  protected:
    // Calls() is a static shared by every test in the process, so entries left by one test would
    // break the exact comparisons in the next.
    void SetUp() override { Calls().clear(); }
};

TEST_F(EngineLifecycle, AwakeAndOnEnableRunInsideAddComponent) {
    GameObject& go = GameObject::Create("a");
    auto* r = go.AddComponent<Recorder>();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    EXPECT_TRUE(r->IsActiveAndEnabled());
}

TEST_F(EngineLifecycle, OneFrameRunsCallbacksInEngineOrder) {
    GameObject::Create("a").AddComponent<Recorder>();
    // Drops the Awake and OnEnable entries that AddComponent has just logged, leaving only what
    // the frame itself produces.
    Calls().clear();
    engine.Frame(0.02);  // exactly one fixed step
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(EngineLifecycle, StartRunsAfterEveryAwakeOfTheSameLoad) {
    GameObject& a = GameObject::Create("a");
    auto* seer = a.AddComponent<SeesOther>();
    auto* late = GameObject::Create("b").AddComponent<Recorder>();
    late->label = "late";
    // The label was set after Awake ran; rerun by hand to mark the order for this test.
    Calls().push_back("late.Awake");
    // Start has to wait for this frame. If it ran inside AddComponent, seer would have searched
    // the list before "late.Awake" was in it and the flag would stay false.
    runner.RunFrames(1);
    EXPECT_TRUE(seer->otherAwokeFirst);
}

TEST_F(EngineLifecycle, InactiveObjectWakesOnFirstActivation) {
    GameObject& go = GameObject::Create("a");
    // Switched off before the component is added, so Awake and OnEnable are both held back until
    // the activation below.
    go.SetActive(false);
    go.AddComponent<Recorder>();
    EXPECT_TRUE(Calls().empty());
    go.SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    go.SetActive(false);
    EXPECT_EQ(Calls().back(), "r.OnDisable");
}

TEST_F(EngineLifecycle, ChildFollowsParentActivation) {
    GameObject& parent = GameObject::Create("p");
    GameObject& child = GameObject::Create("c");
    child.GetTransform().SetParent(&parent.GetTransform());
    parent.SetActive(false);
    // The child's own flag is untouched by its parent; only the combined state turns false, and
    // that is the one Find goes by.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(GameObject::Find("c"), nullptr);
    parent.SetActive(true);
    EXPECT_EQ(GameObject::Find("c"), &child);
}

TEST_F(EngineLifecycle, DestroyIsDeferredToEndOfFrameAndEmptiesRefs) {
    GameObject& go = GameObject::Create("a");
    auto* child = &GameObject::Create("child");
    child->GetTransform().SetParent(&go.GetTransform());
    go.AddComponent<Recorder>();
    Ref<GameObject> ref(go);
    Ref<GameObject> childRef(child);
    runner.RunFrames(1);
    Calls().clear();
    Destroy(go);
    EXPECT_TRUE(ref);  // still there for the rest of the frame
    runner.RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    // The destroyed object still gets its full last frame before OnDisable and OnDestroy.
    // FixedUpdate appears because two frames of about 16.7 ms add up to 33.3 ms, which passes the
    // 20 ms step.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate",
                                                 "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(EngineLifecycle, DelayedDestroyWaitsGameTime) {
    GameObject& go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Destroy(go, 1.0f);
    // 0.9 s falls short of the 1 s delay and the further 0.2 s makes 1.1 s. The margin of 0.1 s is
    // about six frames, so rounding to whole frames can't change the result.
    runner.RunSeconds(0.9);
    EXPECT_TRUE(ref);
    runner.RunSeconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(EngineLifecycle, DestroyingAComponentLeavesTheObject) {
    GameObject& go = GameObject::Create("a");
    auto* r = go.AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    Destroy(*r);
    runner.RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
}

TEST_F(EngineLifecycle, FindSeesOnlyActiveObjects) {
    GameObject& a = GameObject::Create("a");
    a.SetTag("Player");
    GameObject& b = GameObject::Create("b");
    b.SetTag("Player");
    // a was created first and has the same tag, so finding b shows that inactive objects are
    // skipped and not merely ranked lower.
    a.SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Player"), &b);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    a.AddComponent<Recorder>();
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    a.SetActive(true);
    EXPECT_NE(FindObjectOfType<Recorder>(), nullptr);
}

// A subclass, so look-ups by a base type must gather several exact types.
class LoudRecorder : public Recorder {
    RZ_COMPONENT(LoudRecorder)
};

// What a walk of every active object in hierarchy order finds: the engine's per-type lists
// must give the same components in the same order after any change to the scene.
template <class T>
std::vector<T*> WalkFind() {
    // The cast accepts subclasses too, and matches are gathered object by object, then in
    // component order within each object. Returning true keeps the walk going, since every match
    // is needed.
    std::vector<T*> out;
    detail::ForEachActiveObject([&](GameObject& go) {
        for (auto& c : go.Components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return true;
    });
    return out;
}

TEST_F(EngineLifecycle, TypeLookUpsMatchAHierarchyWalkThroughEveryChange) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    GameObject& c = GameObject::Create("c");
    a.AddComponent<Recorder>();
    b.AddComponent<LoudRecorder>();
    c.AddComponent<Recorder>();
    c.AddComponent<LoudRecorder>();
    // Compares the lists for an exact type with subclasses, for the subclass alone and for the
    // common base, then checks that the single look-up gives the first match or null. The step
    // text names the change that broke it.
    auto same = [&](const std::string& step) {
        EXPECT_EQ(FindObjectsOfType<Recorder>(), WalkFind<Recorder>()) << step;
        EXPECT_EQ(FindObjectsOfType<LoudRecorder>(), WalkFind<LoudRecorder>()) << step;
        EXPECT_EQ(FindObjectsOfType<Behaviour>(), WalkFind<Behaviour>()) << step;
        auto walk = WalkFind<Recorder>();
        EXPECT_EQ(FindObjectOfType<Recorder>(), walk.empty() ? nullptr : walk.front()) << step;
    };
    same("created");
    // One on a, one on b and two on c; a LoudRecorder counts as a Recorder.
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 4u);
    c.GetTransform().SetParent(&a.GetTransform());
    same("c under a: after a's own component, before b");
    c.GetTransform().SetSiblingIndex(0);
    // c is a's only child, so its move changes nothing, but this one puts b ahead of a among the
    // roots and so changes the expected order.
    b.GetTransform().SetSiblingIndex(0);
    same("reordered");
    a.SetActive(false);
    same("a (and c under it) off");
    // Only b's component is left, as c is switched off through its parent.
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    a.SetActive(true);
    c.SetActive(false);
    same("a back, c off");
    c.SetActive(true);
    GameObject& copy = Instantiate(a, Vec3{0}, Quat{1, 0, 0, 0});
    same("a copied");
    DontDestroyOnLoad(b);
    same("b persistent: last");
    Destroy(a);
    same("a pending destruction is still found");
    runner.RunFrames(1);
    same("a gone");
    copy.GetComponent<Recorder>()->SetEnabled(false);
    same("a disabled component is still found");
    Destroy(copy.GetComponent<Recorder>());
    runner.RunFrames(1);
    same("component destroyed");
    // b has one and the copy of a and c had three, which makes four; the copy's own component was
    // then destroyed, leaving three.
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 3u);
}

class Holder : public Behaviour {
    RZ_COMPONENT(Holder)
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    int count = 3;
    template <class V>
    void Fields(V& v) {
        v("inside", inside);
        v("outside", outside);
        v("count", count);
    }
};

TEST_F(EngineLifecycle, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    GameObject& outside = GameObject::Create("outside");
    GameObject& tmpl = GameObject::Create("tmpl");
    GameObject& part = GameObject::Create("part");
    part.GetTransform().SetParent(&tmpl.GetTransform());
    part.GetTransform().SetLocalPosition({1, 2, 3});
    auto* h = tmpl.AddComponent<Holder>();
    // One reference points into the tree being copied and one out of it: the first must lead to
    // the copy's own part, the second must still lead to the same outside object.
    h->inside = Ref<GameObject>(part);
    h->outside = Ref<GameObject>(outside);
    // Differs from the default of 3, so a clone that was built fresh without copying its fields
    // would be noticed.
    h->count = 7;

    GameObject& copy = Instantiate(tmpl, Vec3{10, 0, 0}, Quat{1, 0, 0, 0});
    auto* hc = copy.GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->count, 7);
    EXPECT_EQ(hc->outside.Get(), &outside);
    ASSERT_TRUE(hc->inside);
    EXPECT_NE(hc->inside.Get(), &part);
    EXPECT_EQ(hc->inside->GetTransform().Parent(), &copy.GetTransform());
    // The copy stands at x = 10 without rotation and the part keeps its local offset (1, 2, 3), so
    // its world position starts 11, 2.
    Vec3 p = hc->inside->GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, 11);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_EQ(copy.Name(), "tmpl(Clone)");
}

TEST_F(EngineLifecycle, TransformHierarchyKeepsWorldPlacement) {
    GameObject& parent = GameObject::Create("p");
    parent.GetTransform().SetPosition({5, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    GameObject& child = GameObject::Create("c");
    child.GetTransform().SetPosition({5, 0, 1});
    // Parenting must keep the world position and recompute the local one. The offset from the
    // parent is (0, 0, 1), which becomes x = -1 in the parent's turned frame.
    child.GetTransform().SetParent(&parent.GetTransform());
    Vec3 wp = child.GetTransform().Position();
    EXPECT_NEAR(wp.x, 5, 1e-4);
    EXPECT_NEAR(wp.z, 1, 1e-4);
    Vec3 lp = child.GetTransform().LocalPosition();
    EXPECT_NEAR(lp.x, -1, 1e-4);  // +z in the world is -x in a frame turned 90 degrees
    Vec3 e = parent.GetTransform().EulerAngles();
    EXPECT_NEAR(e.y, 90, 1e-3);
    Vec3 f = parent.GetTransform().Forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    child.GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(parent.GetTransform().GetChild(0), &child.GetTransform());
}

TEST_F(EngineLifecycle, EulerAnglesRoundTripInZeroTo360) {
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{0, 270, 0}, Vec3{350, 5, 359}, Vec3{0, 0, 180}}) {
        Vec3 back = Math::EulerAngles(Math::Euler(e));
        Quat a = Math::Euler(e), b = Math::Euler(back);
        // Different angle triples can describe the same turn, so rotations are compared instead of
        // angles. The absolute value is needed because a quaternion and its negative are the same
        // rotation.
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-4) << e.x << " " << e.y << " " << e.z;
        for (int i = 0; i < 3; ++i) {
            // Zero is allowed and 360 is not, so an angle such as 350 must not come back as -10.
            EXPECT_GE(back[i], 0);
            EXPECT_LT(back[i], 360);
        }
    }
}

}  // namespace
}  // namespace Rz::Test
