#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentCall.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/serialize/Resources.h"
#include "platform/serialize/SceneFiles.h"

namespace Rz::Test {
namespace {

class Mover : public Behaviour {
    RZ_COMPONENT(Mover)
    float speed = 1;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<GameObject> spawn;
    UiEvent<> onDone;
    int hits = 0;
    void Hit() { ++hits; }
    void AddHits(int n) { hits += n; }
    static void Methods(MethodTable<Mover>& m) {
        m("Hit", &Mover::Hit);
        m("AddHits", &Mover::AddHits);
    }
    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("target", target);
        v("anchor", anchor);
        v("spawn", spawn);
        v("onDone", onDone);
    }
};

// First copy wins; a later copy destroys its whole object (the persistent-singleton rule).
class Keeper : public Behaviour {
    RZ_COMPONENT(Keeper)
    static inline Ref<Keeper> instance;
    void Awake() override {
        if (instance) {
            Destroy(GetGameObject());
            return;
        }
        instance = Ref<Keeper>(this);
        DontDestroyOnLoad(GetGameObject());
    }
};

class SceneFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterComponent<Mover>();
        RegisterComponent<Keeper>();
        Keeper::instance.Reset();
        dir = std::filesystem::temp_directory_path() /
              ("rz_scenes_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "Resources/Prefabs");
        UseAssetFolder(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel) << text;
    }

    std::filesystem::path dir;
    Engine engine;
    HeadlessRunner runner{engine};
};

TEST_F(SceneFilesTest, LoadsObjectsComponentsReferencesPrefabsAndCalls) {
    Write("Resources/Prefabs/Box.json", R"({"root": {"name": "Box", "children": [{"name": "Lid"}],
        "components": [{"type": "Mover", "fields": {"speed": 9}}]}})");
    Write("scenes/Main.json", R"({"objects": [
        {"id": 1, "name": "A", "tag": "Player", "layer": 14, "position": [1, 2, 3],
         "components": [{"type": "Mover", "fields": {"speed": 4.5, "target": {"ref": 2},
            "anchor": {"ref": 3, "path": "Lid"}, "spawn": {"prefab": "Prefabs/Box"},
            "onDone": {"calls": [{"target": {"ref": 2}, "component": "Mover", "method": "AddHits",
                                  "argument": 3}]}}}],
         "children": [{"id": 2, "name": "B", "components": [{"type": "Mover"}]}]},
        {"id": 3, "prefab": "Prefabs/Box", "name": "Crate", "position": [0, 5, 0],
         "overrides": [{"type": "Mover", "fields": {"speed": 2}}]}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Main"));
    GameObject* a = GameObject::FindWithTag("Player");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Layer(), 14);
    EXPECT_FLOAT_EQ(a->GetTransform().Position().y, 2);
    auto* m = a->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(m->speed, 4.5f);
    ASSERT_TRUE(m->target);
    EXPECT_EQ(m->target->Name(), "B");
    ASSERT_TRUE(m->anchor);
    EXPECT_EQ(m->anchor->GetGameObject().Name(), "Lid");
    ASSERT_TRUE(m->spawn);
    EXPECT_FALSE(m->spawn->IsLive());  // a template, not a scene object
    m->onDone.Invoke();
    EXPECT_EQ(m->target->GetComponent<Mover>()->hits, 3);

    GameObject* crate = GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_FLOAT_EQ(crate->GetComponent<Mover>()->speed, 2);
    GameObject& copy = Instantiate(*m->spawn, Vec3{0}, Quat{1, 0, 0, 0});
    EXPECT_FLOAT_EQ(copy.GetComponent<Mover>()->speed, 9);
    EXPECT_TRUE(copy.IsLive());
}

TEST_F(SceneFilesTest, BadFilesLoadNothingAndKeepThePreviousScene) {
    Write("Resources/Prefabs/Box.json", R"({"root": {"name": "Box",
        "components": [{"type": "Mover"}]}})");
    Write("scenes/Good.json", R"({"objects": [{"name": "Keep"}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Good"));
    struct Case {
        const char* text;
        const char* fragment;
    };
    for (Case c : {
             Case{R"({"objects": [{"name": "X",)", "Bad.json"},
             Case{R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})",
                  "objects[0].components[0]: unknown component type 'Nope'"},
             Case{R"({"objects": [{"name": "X", "components": [{"type": "Mover",
                    "fields": {"sped": 1}}]}]})",
                  "unknown field 'sped'"},
             Case{R"({"objects": [{"name": "X", "components": [{"type": "Mover",
                    "fields": {"target": {"ref": 99}}}]}]})",
                  "references missing id 99"},
             Case{R"({"objects": [{"prefab": "Prefabs/Missing"}]})", "Prefabs/Missing"},
             // Values of the wrong type are errors of the file, never an abort of the game.
             Case{R"({"objects": [{"name": {}}]})", "objects[0]: name must be text"},
             Case{R"({"objects": [{"prefab": "Prefabs/Box", "name": 5}]})", "name must be text"},
             Case{R"({"objects": [{"prefab": "Prefabs/Box", "overrides": [{"type": "Mover",
                    "path": 5}]}]})",
                  "path must be text"},
             Case{R"({"objects": [{"name": "X", "layer": 4294967310}]})", "layer must be in 0..31"},
             Case{R"({"objects": [{"name": "X", "position": [1, "2", 3]}]})", "expected numbers"},
             Case{R"({"objects": [{"name": "X", "position": [1, 1e39, 3]}]})",
                  "position: number out of range"},
             Case{R"({"objects": [{"name": "X", "position": [1, 1e400, 3]}]})", "not valid JSON"},
             Case{R"({"objects": [{"name": "X", "components": [{"type": "Mover",
                    "fields": {"speed": null}}]}]})",
                  "speed: expected a number"},
         }) {
        Write("scenes/Bad.json", c.text);
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadScene("Bad"));
        EXPECT_TRUE(log.Contains(c.fragment)) << log.Dump();
        EXPECT_TRUE(log.Contains("Bad.json")) << log.Dump();
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Good");
        EXPECT_NE(GameObject::Find("Keep"), nullptr);
        EXPECT_EQ(GameObject::Find("X"), nullptr);
    }
}

// Deep "children" and huge files are refused before they are built: no stack overflow, no
// minutes of work.
TEST_F(SceneFilesTest, DeepOrHugeFilesAreRefusedWithAClearLine) {
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += R"({"name": "n", "children": [)";
    for (int i = 0; i < 5000; ++i)
        deep += "]}";
    Write("scenes/Deep.json", R"({"objects": [)" + deep + "]}");
    Write("Resources/Prefabs/Deep.json", R"({"root": )" + deep + "}");
    Write("scenes/Huge.json",
          R"({"objects": [{"name": ")" + std::string(9u << 20, 'x') + R"("}]})");
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Deep"));
    EXPECT_TRUE(log.Contains("nesting deeper than")) << log.Dump();
    EXPECT_EQ(Resources::LoadPrefab("Prefabs/Deep"), nullptr);
    EXPECT_EQ(log.Count("nesting deeper than"), 2) << log.Dump();
    EXPECT_FALSE(SceneManager::LoadScene("Huge"));
    EXPECT_TRUE(log.Contains("allowed")) << log.Dump();
}

TEST_F(SceneFilesTest, PersistentObjectInTwoScenesKeepsTheFirstCopy) {
    Write(
        "scenes/One.json",
        R"({"objects": [{"name": "K1", "components": [{"type": "Keeper"}]}, {"name": "Only1"}]})");
    Write(
        "scenes/Two.json",
        R"({"objects": [{"name": "K2", "components": [{"type": "Keeper"}]}, {"name": "Only2"}]})");
    ASSERT_TRUE(SceneManager::LoadScene("One"));
    runner.RunFrames(1);
    SceneManager::LoadScene("Two");
    runner.RunFrames(2);
    EXPECT_NE(GameObject::Find("K1"), nullptr);
    EXPECT_EQ(GameObject::Find("K2"), nullptr);
    EXPECT_EQ(GameObject::Find("Only1"), nullptr);
    EXPECT_NE(GameObject::Find("Only2"), nullptr);
    EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(SceneFilesTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    Write("scenes/First.json", R"({"objects": [{"name": "F"}]})");
    Write("scenes/Next.json", R"({"objects": [{"name": "N"}]})");
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    std::vector<std::string> loaded;
    SceneManager::SceneLoaded().Add([&](SceneInfo s, LoadSceneMode) { loaded.push_back(s.name); });
    auto op = SceneManager::LoadSceneAsync("Next");
    op->SetAllowSceneActivation(false);
    runner.RunFrames(10);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    op->SetAllowSceneActivation(true);
    runner.RunFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Next");
    EXPECT_EQ(loaded, std::vector<std::string>{"Next"});
    EXPECT_EQ(GameObject::Find("F"), nullptr);
}

TEST_F(SceneFilesTest, ResourcesFormatFillsTheOrientationVariant) {
    EXPECT_EQ(Resources::Format("Prefabs/Rate-Dialog ({0})", "Landscape"),
              "Prefabs/Rate-Dialog (Landscape)");
    Write("Resources/Settings.json", R"({"a": 1})");
    EXPECT_EQ(Resources::LoadText("Settings").value_or(""), R"({"a": 1})");
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText("Nope").has_value());
    EXPECT_TRUE(log.Contains("Nope"));
}

}  // namespace
}  // namespace Rz::Test
