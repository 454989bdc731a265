/*
 * Writes scene and prefab files into a temporary asset folder and loads them through SceneManager
 * and Resources. The fixture registers two components, Mover to exercise fields, references and
 * calls, and Keeper to exercise objects that outlive a scene. The tests then look at the live
 * objects, the log and the active scene. Two rules run through them: a file with a fault leaves
 * the previous scene untouched, and a background load shows nothing of the new scene until it is
 * complete. Frames advance only when a test asks the runner for them.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
    // The three references cover the three forms a file can use: an object by id, a component
    // reached by id and child path, and a prefab by name.
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<GameObject> spawn;
    UiEvent<> onDone;
    // Left out of Fields, so a file cannot set it: a value other than 0 proves that a call really
    // arrived.
    int hits = 0;
    void Hit() { ++hits; }
    void AddHits(int n) { hits += n; }
    // Calls in a scene file name their method by text, and this table links that text to the
    // function. AddHits takes the int given as "argument" in the file.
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
            // Returning here keeps `instance` on the first copy; going on would hand it to the
            // object that is being destroyed.
            return;
        }
        instance = Ref<Keeper>(this);
        // Without this the first copy would go away with its scene, and the next scene's copy
        // would take its place.
        DontDestroyOnLoad(GetGameObject());
    }
};

class SceneFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Files name component types by text, so both types have to be registered before a scene
        // is loaded.
        RegisterComponent<Mover>();
        RegisterComponent<Keeper>();
        // The reference is static and outlives a test; cleared here, it cannot make the next
        // test's first Keeper look like a second copy.
        Keeper::instance.Reset();
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() /
              ("rz_scenes_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "Resources/Prefabs");
        UseAssetFolder(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& rel, const std::string& text) {
        // The stream is a temporary, so it closes at the end of this statement and the text is on
        // disk before the next line loads it.
        std::ofstream(dir / rel) << text;
    }

    std::filesystem::path dir;
    Engine engine;
    // Built from `engine`, so it must stay declared after it: members are constructed in
    // declaration order and destroyed in reverse.
    HeadlessRunner runner{engine};
};

TEST_F(SceneFilesTest, LoadsObjectsComponentsReferencesPrefabsAndCalls) {
    Write("Resources/Prefabs/Box.json", R"({"root": {"name": "Box", "children": [{"name": "Lid"}],
        "components": [{"type": "Mover", "fields": {"speed": 9}}]}})");
    // A refers to ids 2 and 3, which both come later in the text, so references can only be
    // settled once all the objects exist. The anchor goes one step further: it starts at id 3 and
    // follows "Lid" into a child that comes from the prefab.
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
    // The call read from the file targets B and carries the argument 3, so B's counter goes from 0
    // to 3.
    m->onDone.Invoke();
    EXPECT_EQ(m->target->GetComponent<Mover>()->hits, 3);

    GameObject* crate = GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    // The override changes the speed from the prefab's 9 to 2 for this one object. The copy made
    // below from the template still gets 9, so the template itself was not altered.
    EXPECT_FLOAT_EQ(crate->GetComponent<Mover>()->speed, 2);
    GameObject& copy = Instantiate(*m->spawn, Vec3{0}, Quat{1, 0, 0, 0});
    EXPECT_FLOAT_EQ(copy.GetComponent<Mover>()->speed, 9);
    EXPECT_TRUE(copy.IsLive());
}

TEST_F(SceneFilesTest, BadFilesLoadNothingAndKeepThePreviousScene) {
    Write("Resources/Prefabs/Box.json", R"({"root": {"name": "Box",
        "components": [{"type": "Mover"}]}})");
    Write("scenes/Good.json", R"({"objects": [{"name": "Keep"}]})");
    // A good scene goes in first, so that each failure below has something to preserve.
    ASSERT_TRUE(SceneManager::LoadScene("Good"));
    struct Case {
        const char* text;
        const char* fragment;
    };
    // Each row pairs a faulty file with a piece of the message it must cause. The layer 4294967310
    // is 2^32 + 14, which would wrap to the valid layer 14 if it were cut to 32 bits before the
    // range check.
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
        // The same file name is reused for each row, so a load has to read the file afresh.
        Write("scenes/Bad.json", c.text);
        // Made anew for each row, so that a message from an earlier row cannot satisfy this one.
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadScene("Bad"));
        EXPECT_TRUE(log.Contains(c.fragment)) << log.Dump();
        EXPECT_TRUE(log.Contains("Bad.json")) << log.Dump();
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Good");
        EXPECT_NE(GameObject::Find("Keep"), nullptr);
        // The faulty object must not appear even where its name was read before the fault was
        // found.
        EXPECT_EQ(GameObject::Find("X"), nullptr);
    }
}

// Deep "children" and huge files are refused before they are built: no stack overflow, no
// minutes of work.
TEST_F(SceneFilesTest, DeepOrHugeFilesAreRefusedWithAClearLine) {
    // Each round opens an object and an array, so 5000 rounds nest 10000 levels deep. The second
    // loop closes them in matching order, which leaves valid JSON whose only problem is its depth.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += R"({"name": "n", "children": [)";
    for (int i = 0; i < 5000; ++i)
        deep += "]}";
    Write("scenes/Deep.json", R"({"objects": [)" + deep + "]}");
    Write("Resources/Prefabs/Deep.json", R"({"root": )" + deep + "}");
    // 9 << 20 is 9437184 letters, and the 27 characters around them give the 9437211 bytes in the
    // message below. The limit there, 8388608, is 8 << 20.
    Write("scenes/Huge.json",
          R"({"objects": [{"name": ")" + std::string(9u << 20, 'x') + R"("}]})");
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Deep"));
    EXPECT_TRUE(log.Contains("nesting deeper than")) << log.Dump();
    EXPECT_EQ(Resources::LoadPrefab("Prefabs/Deep"), nullptr);
    // One line comes from the scene and one from the prefab, so both kinds of file are held to the
    // depth limit.
    EXPECT_EQ(log.Count("nesting deeper than"), 2) << log.Dump();
    EXPECT_FALSE(SceneManager::LoadScene("Huge"));
    EXPECT_TRUE(log.Contains("Huge.json: the file is 9437211 bytes, more than the 8388608 allowed"))
        << log.Dump();
}

TEST_F(SceneFilesTest, PersistentObjectInTwoScenesKeepsTheFirstCopy) {
    Write(
        "scenes/One.json",
        R"({"objects": [{"name": "K1", "components": [{"type": "Keeper"}]}, {"name": "Only1"}]})");
    Write(
        "scenes/Two.json",
        R"({"objects": [{"name": "K2", "components": [{"type": "Keeper"}]}, {"name": "Only2"}]})");
    ASSERT_TRUE(SceneManager::LoadScene("One"));
    // Lets the first Keeper settle in before the second scene arrives with its own copy.
    runner.RunFrames(1);
    SceneManager::LoadScene("Two");
    runner.RunFrames(2);
    // K1 lives on although its scene was replaced, while Only1, from the same file, is gone.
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
    // Added after the first scene is in, so the list holds only what the background load reports.
    SceneManager::SceneLoaded().Add([&](SceneInfo s, LoadSceneMode) { loaded.push_back(s.name); });
    auto op = SceneManager::LoadSceneAsync("Next");
    // Must come before any frame runs, or the scene could activate before the hold is in place.
    op->SetAllowSceneActivation(false);
    runner.RunFrames(10);
    // Ten frames are ample for a one-object scene, so it is the hold that keeps progress at 0.9
    // and the old scene active.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    op->SetAllowSceneActivation(true);
    // With the scene already prepared, a single frame is enough to switch over.
    runner.RunFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Next");
    EXPECT_EQ(loaded, std::vector<std::string>{"Next"});
    EXPECT_EQ(GameObject::Find("F"), nullptr);
}

// A scene of `roots` objects, each with two children; each root's Mover targets the previous
// root's second child. `lastField` goes into the last root's Mover fields.
std::string LargeScene(int roots, const std::string& lastField = "") {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < roots; ++i) {
        const std::string n = std::to_string(i);
        std::string fields = R"("speed": )" + n;
        // The first root has no predecessor and gets no target. Root 3, for example, gets {"ref":
        // 2, "path": "b"}.
        if (i > 0)
            fields += R"(, "target": {"ref": )" + std::to_string(i - 1) + R"(, "path": "b"})";
        // The comma is added here, so `lastField` must be a bare pair such as "sped": 1.
        if (i == roots - 1 && !lastField.empty()) fields += ", " + lastField;
        text += (i ? ", " : "") + std::string(R"({"id": )") + n + R"(, "name": "r)" + n +
                R"(", "components": [{"type": "Mover", "fields": {)" + fields +
                R"(}}], "children": [{"name": "a"}, {"name": "b", "children": [{"name": "c"}]}]})";
    }
    return text + "]}";
}

// What a loaded scene holds, in the order its roots and their children were made.
std::vector<std::string> Outline(const Scene& scene) {
    // Walks the tree depth first with a stack instead of recursion, giving one line per object. A
    // root of LargeScene reads like "r1 speed 1.000000 target r0/b". The target's parent is used
    // without a check, so a target must not itself be a root.
    std::vector<std::string> out;
    std::vector<const Transform*> todo;
    // Entries are taken from the back, so putting each root at the front makes the first root come
    // out first.
    for (GameObject* r : scene.RootObjects())
        todo.insert(todo.begin(), &r->GetTransform());
    while (!todo.empty()) {
        const Transform* t = todo.back();
        todo.pop_back();
        const GameObject& go = t->GetGameObject();
        std::string line = go.Name();
        if (auto* m = go.GetComponent<Mover>())
            line += " speed " + std::to_string(m->speed) + " target " +
                    (m->target ? m->target->GetTransform().Parent()->GetGameObject().Name() + "/" +
                                     m->target->Name()
                               : "-");
        out.push_back(line);
        // Pushed from last to first, so that the first child is taken next and its whole branch
        // comes before its siblings.
        for (int i = t->ChildCount(); i-- > 0;)
            todo.push_back(t->GetChild(i));
    }
    return out;
}

TEST_F(SceneFilesTest, ABackgroundLoadBuildsALargeSceneAShareEachFrame) {
    Write("scenes/First.json", R"({"objects": [{"name": "F"}]})");
    Write("scenes/Large.json", LargeScene(600));
    ASSERT_TRUE(SceneManager::LoadScene("Large"));
    // The direct load serves as the reference: the background load has to end in exactly the same
    // outline.
    const std::vector<std::string> whole = Outline(*SceneManager::GetActive());
    // 600 roots with a, b and c below each make 600 * 4 = 2400 objects.
    ASSERT_EQ(whole.size(), 2400u);
    ASSERT_TRUE(SceneManager::LoadScene("First"));

    auto op = SceneManager::LoadSceneAsync("Large");
    std::vector<float> progress;
    // The cap of 100 frames turns a load that never finishes into a failed assertion instead of an
    // endless loop.
    for (int frame = 0; frame < 100 && !op->IsDone(); ++frame) {
        EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
        EXPECT_EQ(GameObject::Find("r0"), nullptr);  // nothing of it wakes before the end
        runner.RunFrames(1);
        progress.push_back(op->Progress());
    }
    ASSERT_TRUE(op->IsDone());
    // A load done in one go would take only a frame or so; more than three entries show that the
    // work was spread out.
    EXPECT_GT(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress[progress.size() / 2], 0.f);
    // The last entry is taken once the load is done, so the one before it is the final reading of
    // the building phase, still short of the 0.9 mark.
    EXPECT_LT(progress[progress.size() - 2], 0.9f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Large");
    EXPECT_EQ(GameObject::Find("F"), nullptr);
    EXPECT_EQ(Outline(*SceneManager::GetActive()), whole);
}

TEST_F(SceneFilesTest, AFaultAtTheEndOfALargeSceneLoadsNoneOfIt) {
    Write("scenes/First.json", R"({"objects": [{"name": "F"}]})");
    // The misspelled field sits in the last root, index 599, so the fault turns up only after the
    // rest of the scene has been gone through.
    Write("scenes/Large.json", LargeScene(600, R"("sped": 1)"));
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    std::vector<std::string> failed;
    SceneManager::SceneLoadFailed().Add([&](const std::string& name) { failed.push_back(name); });
    LogCapture log;
    auto op = SceneManager::LoadSceneAsync("Large");
    runner.RunFrames(100);
    // A failed load also counts as done, so code that waits on IsDone() does not hang. Failure is
    // told through SceneLoadFailed and the log.
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(failed, std::vector<std::string>{"Large"});
    EXPECT_TRUE(log.Contains("Large.json: objects[599].components[0].fields")) << log.Dump();
    EXPECT_TRUE(log.Contains("unknown field 'sped'")) << log.Dump();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    EXPECT_NE(GameObject::Find("F"), nullptr);
    EXPECT_EQ(GameObject::Find("r0"), nullptr);
}

TEST_F(SceneFilesTest, LoadsTakeEffectInTheOrderTheyWereAskedFor) {
    Write("scenes/First.json", R"({"objects": [{"name": "F"}]})");
    Write("scenes/Large.json", LargeScene(600));
    Write("scenes/Zone.json", R"({"objects": [{"name": "Z"}]})");
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    std::vector<std::string> loaded;
    SceneManager::SceneLoaded().Add([&](SceneInfo s, LoadSceneMode) { loaded.push_back(s.name); });
    auto large = SceneManager::LoadSceneAsync("Large");
    // The zone is a single object and could be ready long before the 600 roots. If it went in
    // first, the large scene, which replaces what is loaded, would remove it again.
    auto zone = SceneManager::LoadSceneAsync("Zone", LoadSceneMode::Additive);
    runner.RunFrames(100);
    ASSERT_TRUE(large->IsDone() && zone->IsDone());
    EXPECT_EQ(loaded, (std::vector<std::string>{"Large", "Zone"}));
    EXPECT_NE(GameObject::Find("Z"), nullptr);  // the zone went in after the large scene
    EXPECT_NE(GameObject::Find("r599"), nullptr);
}

TEST_F(SceneFilesTest, ResourcesFormatFillsTheOrientationVariant) {
    // The braces are replaced while the parentheses around them stay as part of the file name.
    EXPECT_EQ(Resources::Format("Prefabs/Rate-Dialog ({0})", "Landscape"),
              "Prefabs/Rate-Dialog (Landscape)");
    Write("Resources/Settings.json", R"({"a": 1})");
    // Names are relative to the Resources folder and carry no extension.
    EXPECT_EQ(Resources::LoadText("Settings").value_or(""), R"({"a": 1})");
    LogCapture log;
    // A missing text gives an empty optional, not an empty string, so the two can be told apart;
    // the log names what was asked for.
    EXPECT_FALSE(Resources::LoadText("Nope").has_value());
    EXPECT_TRUE(log.Contains("Nope"));
}

}  // namespace
}  // namespace Rz::Test
