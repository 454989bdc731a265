// Scene and prefab files: any text either fails with a message naming the file or builds a
// dormant scene that is then thrown away; nothing of a bad file crashes, hangs or leaks.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/PersistentCall.h"
#include "platform/engine/Scene.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/serialize/Resources.h"
#include "platform/serialize/SceneFiles.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

enum class Kind { A = 0, B = 1 };

// Element of the parts list, so that documents can hold arrays of objects, each with fields of its
// own.
struct Part {
    std::string label;
    int count = 0;
    template <class V>
    void Fields(V& v) {
        v("label", label);
        v("count", count);
    }
};

// One field of every kind a component may have.
class Probe : public Rz::Behaviour {
    RZ_COMPONENT(Probe)
    float speed = 1;
    int hits = 0;
    uint32_t mask = 0;
    bool on = false;
    Kind kind = Kind::A;
    std::string text;
    Rz::Vec3 where{0};
    Rz::Quat turn{1, 0, 0, 0};
    Rz::Color colour{1, 1, 1, 1};
    std::vector<Part> parts;
    std::vector<float> weights;
    // References of three sorts: to an object, to an engine component and to a component of this
    // same type.
    Rz::Ref<Rz::GameObject> target;
    Rz::Ref<Rz::Transform> anchor;
    Rz::Ref<Probe> other;
    Rz::UiEvent<> onDone;
    void Hit() { ++hits; }
    // Gives Hit a name, so that a call described in text can reach it.
    static void Methods(Rz::MethodTable<Probe>& m) { m("Hit", &Probe::Hit); }
    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("hits", hits);
        v("mask", mask);
        v("on", on);
        v("kind", kind);
        v("text", text);
        v("where", where);
        v("turn", turn);
        v("colour", colour);
        v("parts", parts);
        v("weights", weights);
        v("target", target);
        v("anchor", anchor);
        v("other", other);
        v("onDone", onDone);
    }
};

class Empty : public Rz::Behaviour {
    RZ_COMPONENT(Empty)
};

// Builds the engine, the component types and a prefab folder once per process, since the fuzz
// entry runs for many inputs. The types must be registered before a document names them.
Rz::Engine& Setup() {
    static std::unique_ptr<Rz::Engine> engine = [] {
        auto e = std::make_unique<Rz::Engine>();
        Rz::RegisterComponent<Probe>();
        Rz::RegisterComponent<Empty>();
        auto dir = std::filesystem::temp_directory_path() /
                   ("rz-fuzz-scene-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Prefabs");
        // The stream is a temporary closed at the end of this statement, so the prefab is complete
        // before its folder becomes the resource root.
        std::ofstream(dir / "Prefabs/Box.json")
            << R"({"root": {"name": "Box", "children": [{"name": "Lid"}],
                  "components": [{"type": "Probe", "fields": {"speed": 2}}]}})";
        Rz::Resources::SetRoot(dir.string());
        return e;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setup();
    std::string error;
    Rz::Json::Value doc = Rz::Json::Parse(FuzzText(data, size), &error);
    // A discarded value marks text that did not parse; the message must then say why, in bounded
    // length.
    if (doc.is_discarded()) {
        FUZZ_CHECK(!error.empty() && error.size() < 1000);
        return 0;
    }
    {
        // The scene lives only in this block, so whatever was built, whole or in part, is
        // destroyed before the next input.
        Rz::Scene staging("fuzz", -1, true);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. A successful build has no further check than that the scene can be destroyed
        // again.
        if (!Rz::SceneFiles::BuildDocument(doc, "fuzz.json", staging, error))
            FUZZ_CHECK(error.rfind("fuzz.json: ", 0) == 0);
    }
    return 0;
}
