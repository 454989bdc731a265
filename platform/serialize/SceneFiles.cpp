/*
 * Turns parsed JSON documents into game objects and serves scenes and prefabs from an asset
 * folder. Builder does the work for both in three phases: it creates the objects, reads their
 * component fields, then applies prefab overrides. A scene is built in one call or, through
 * FileSceneBuild, parsed on a worker thread and built in steps by the caller. A prefab goes
 * through the same Builder into a staging scene, and its root is cached as a template. Builder
 * asks for templates in turn, so prefabs can nest and loading can re-enter itself.
 */
#include "platform/serialize/SceneFiles.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <sstream>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/serialize/Resources.h"

namespace Rz {

namespace {

// TooLarge is separate from Missing because it comes with a reason in ReadFile's `out`, which
// callers put in their message.
enum class ReadResult { Ok, Missing, TooLarge };

// A file larger than the parser takes is not read at all (`out` then says how large it is).
ReadResult ReadFile(const std::string& path, std::string& out) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // When the size cannot be read, as for a missing file, `ec` is set and this check is skipped;
    // opening the stream then gives Missing. A file of exactly maxBytes is still read.
    if (!ec && size > Json::ParseLimits{}.maxBytes) {
        out = "the file is " + std::to_string(size) + " bytes, more than the " +
              std::to_string(Json::ParseLimits{}.maxBytes) + " allowed";
        return ReadResult::TooLarge;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return ReadResult::Missing;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return ReadResult::Ok;
}

// Reads and parses the file at `path`; false with `error` naming the file when it cannot.
bool ReadDocument(const std::string& path, Json::Value& doc, std::string& error) {
    std::string text;
    if (ReadResult r = ReadFile(path, text); r != ReadResult::Ok) {
        // After TooLarge, `text` holds the reason and not the contents of the file.
        error = path + ": " + (r == ReadResult::TooLarge ? text : "cannot be read");
        return false;
    }
    std::string parseError;
    doc = Json::Parse(text, &parseError);
    if (!doc.is_discarded()) return true;
    error = path + ": " + parseError;
    return false;
}

// Holds the state of one build. The queues point into the parsed document and `resolver_` captures
// `this`, so the document must stay where it is and a Builder must not be copied or moved. After
// an error, the objects made so far stay in the scene for the caller to discard.
class Builder {
  public:
    Builder(const std::string& file, Scene& scene) : file_(file), scene_(scene) {
        resolver_.resolve = [this](const Json::Value& j, std::string& error) {
            return Resolve(j, error);
        };
    }

    bool Build(const Json::Value& doc) {
        // With a budget this large, one Continue call runs all three phases to the end.
        int unlimited = std::numeric_limits<int>::max();
        return Begin(doc) && Continue(unlimited);
    }

    // Checks the top of `doc` (which must outlive the build) and queues its objects.
    bool Begin(const Json::Value& doc) {
        if (!doc.is_object()) return Fail("(top)", "expected an object");
        // Unknown keys are errors, so a misspelt "objects" fails here and does not pass as an
        // empty scene. "scene" is accepted but not read here.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects" && it.key() != "root" && it.key() != "scene")
                return Fail("(top)", "unknown key '" + it.key() + "'");
        if (auto o = doc.find("objects"); o != doc.end()) {
            if (!o->is_array()) return Fail("objects", "expected an array");
            for (size_t i = o->size(); i-- > 0;)
                todo_.push_back({&(*o)[i], nullptr, "objects[" + std::to_string(i) + "]"});
        }
        if (auto r = doc.find("root"); r != doc.end()) todo_.push_back({&*r, nullptr, "root"});
        return true;
    }

    // Builds up to `budget` more objects, then reads up to the rest of the budget of their
    // fields (one unit each); false on the first error.
    bool Continue(int& budget) {
        // With a budget of 400, 300 objects and 250 components with fields, the first call builds
        // all 300 objects and reads 100 components. The second call reads the other 150 and then
        // the overrides.
        while (budget > 0 && !todo_.empty()) {
            Todo next = std::move(todo_.back());
            todo_.pop_back();
            if (!BuildObject(*next.json, next.parent, next.where)) return false;
            ++built_;
            --budget;
        }
        // No field is read while objects are still queued, since a field may refer to an id that
        // only a later object registers.
        if (!todo_.empty()) return true;
        for (; budget > 0 && fieldsRead_ < pending_.size(); ++fieldsRead_, --budget)
            if (!ReadFields(pending_[fieldsRead_])) return false;
        if (fieldsRead_ < pending_.size() || overridesRead_) return true;
        // Overrides run once, in one go and outside the budget, in the call that reads the last
        // field. The flag is set even when there are none, as Finished depends on it.
        overridesRead_ = true;
        return ReadOverrides();
    }

    bool Finished() const { return todo_.empty() && overridesRead_; }
    int ObjectsBuilt() const { return built_; }
    const std::string& Error() const { return error_; }

  private:
    // An object still to build, in the order a depth-first walk of the file meets them.
    struct Todo {
        // For objects [A, B], where A has children A1 and A2, the stack yields A, A1, A2, B.
        const Json::Value* json;
        // Null for an object at the top of the file.
        Transform* parent;
        std::string where;
    };
    // A component already attached to its object, with the JSON fields that ReadFields will read
    // into it.
    struct Pending {
        Component* component;
        const ComponentSerializer* serializer;
        const Json::Value* fields;
        std::string where;
    };
    struct Override {
        // The prefab instance itself; the override's path is looked up from here.
        GameObject* root;
        const Json::Value* value;
        std::string where;
    };

    bool Fail(const std::string& where, const std::string& what) {
        // The first error is kept and later ones are dropped. `where` is a path into the document,
        // such as objects[0].components[1].
        if (error_.empty()) error_ = file_ + ": " + where + ": " + what;
        return false;
    }

    // A missing key leaves `out` untouched, so callers pass the present value in as the default.
    template <class V>
    bool ReadVec(const Json::Value& j, const char* key, V& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        Json::ReadContext ctx;
        ctx.path = where + "." + key;
        Json::ReadValue(*it, out, ctx);
        if (ctx.Failed()) return Fail(where, ctx.error);
        return true;
    }

    bool BuildObject(const Json::Value& j, Transform* parent, const std::string& where) {
        if (!j.is_object()) return Fail(where, "expected an object");
        static const char* kKeys[] = {"id",         "name",     "tag",      "layer",
                                      "active",     "position", "rotation", "scale",
                                      "components", "children", "prefab",   "overrides"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (auto* k : kKeys)
                known = known || it.key() == k;
            if (!known) return Fail(where, "unknown key '" + it.key() + "'");
        }
        std::string name = "GameObject";
        if (auto n = j.find("name"); n != j.end()) {
            if (!n->is_string()) return Fail(where, "name must be text");
            name = n->get<std::string>();
        }
        GameObject* go = nullptr;
        bool isPrefab = j.contains("prefab");
        if (isPrefab) {
            if (!j["prefab"].is_string()) return Fail(where, "prefab must be a path");
            std::string path = j["prefab"].get<std::string>();
            GameObject* tmpl = Resources::LoadPrefab(path);
            if (!tmpl) return Fail(where, "prefab '" + path + "' could not be loaded");
            go = parent ? &Instantiate(*tmpl, parent) : &Instantiate(*tmpl, scene_);
            // An instance without a name of its own takes the template's name; the "GameObject"
            // default is for plain objects.
            go->SetName(j.contains("name") ? name : tmpl->Name());
        } else {
            go = &scene_.CreateObject(name);
            if (parent) go->GetTransform().SetParent(parent, false);
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) return Fail(where, "tag must be text");
            go->SetTag(j["tag"].get<std::string>());
        }
        if (j.contains("layer")) {
            if (!j["layer"].is_number_integer()) return Fail(where, "layer must be an integer");
            const int64_t layer = j["layer"].get<int64_t>();
            // A number stored as unsigned is compared at its full 64 bits, and a signed one is
            // checked at both ends. 0 and 31 pass; 32 and -1 fail.
            if (j["layer"].is_number_unsigned() ? j["layer"].get<uint64_t>() > 31
                                                : layer < 0 || layer > 31)
                return Fail(where, "layer must be in 0..31");
            go->SetLayer(static_cast<int>(layer));
        }
        Transform& t = go->GetTransform();
        // Starting from the current values lets a prefab instance keep the template's placement
        // for each key the file leaves out.
        Vec3 pos = t.LocalPosition(), scale = t.LocalScale();
        Quat rot = t.LocalRotation();
        if (!ReadVec(j, "position", pos, where) || !ReadVec(j, "rotation", rot, where) ||
            !ReadVec(j, "scale", scale, where))
            return false;
        t.SetLocalPosition(pos);
        t.SetLocalRotation(rot);
        t.SetLocalScale(scale);

        if (j.contains("id")) {
            if (!j["id"].is_number_integer()) return Fail(where, "id must be an integer");
            int64_t id = j["id"].get<int64_t>();
            // emplace inserts nothing when the id is taken, which is how a duplicate shows. For a
            // prefab instance the id names its root; objects inside it are reached with "ref" plus
            // "path".
            if (!ids_.emplace(id, go).second)
                return Fail(where, "id " + std::to_string(id) + " is used twice");
        }
        if (auto c = j.find("components"); c != j.end()) {
            if (!c->is_array()) return Fail(where, "components must be an array");
            for (size_t i = 0; i < c->size(); ++i) {
                std::string cw = where + ".components[" + std::to_string(i) + "]";
                const Json::Value& cj = (*c)[i];
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    return Fail(cw, "a component needs a \"type\"");
                for (auto it = cj.begin(); it != cj.end(); ++it)
                    if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                        return Fail(cw, "unknown key '" + it.key() + "'");
                std::string type = cj["type"].get<std::string>();
                const ComponentSerializer* s = ComponentRegistry::Find(type);
                if (!s) return Fail(cw, "unknown component type '" + type + "'");
                // Attached now but filled later, so that references between components find their
                // targets in place.
                Component* comp = go->AddComponent(*s->type);
                if (!comp) return Fail(cw, "component '" + type + "' cannot be created");
                if (cj.contains("enabled")) {
                    // "enabled" must be a boolean on any component, but it takes effect only on
                    // one that is a Behaviour.
                    auto* b = dynamic_cast<Behaviour*>(comp);
                    if (!cj["enabled"].is_boolean()) return Fail(cw, "enabled must be true/false");
                    if (b) b->SetEnabled(cj["enabled"].get<bool>());
                }
                // A component without "fields" is not queued: it keeps the values it was created
                // with and uses no budget.
                if (auto f = cj.find("fields"); f != cj.end())
                    pending_.push_back({comp, s, &*f, cw + ".fields"});
            }
        }
        if (auto o = j.find("overrides"); o != j.end()) {
            if (!isPrefab) return Fail(where, "overrides belong to prefab instances");
            if (!o->is_array()) return Fail(where, "overrides must be an array");
            // Queued, not applied, because an override's fields may also refer to objects that are
            // not built yet.
            for (size_t i = 0; i < o->size(); ++i)
                overrides_.push_back(
                    {go, &(*o)[i], where + ".overrides[" + std::to_string(i) + "]"});
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) return Fail(where, "active must be true/false");
            go->SetActive(j["active"].get<bool>());
        }
        if (auto ch = j.find("children"); ch != j.end()) {
            if (!ch->is_array()) return Fail(where, "children must be an array");
            // Last first, so the first child is built next.
            for (size_t i = ch->size(); i-- > 0;)
                todo_.push_back({&(*ch)[i], &t, where + ".children[" + std::to_string(i) + "]"});
        }
        return true;
    }

    // Called through `resolver_` while fields and overrides are read, when `ids_` is complete.
    // Failure is a null result with `error` set.
    GameObject* Resolve(const Json::Value& j, std::string& error) {
        if (!j.is_object()) {
            error = "a reference is {\"ref\": id} or {\"prefab\": path}";
            return nullptr;
        }
        // A "prefab" path wins over "ref" when both are present. The result is the shared
        // template, not an instance of it.
        if (auto p = j.find("prefab"); p != j.end() && p->is_string()) {
            GameObject* tmpl = Resources::LoadPrefab(p->get<std::string>());
            if (!tmpl) error = "prefab '" + p->get<std::string>() + "' could not be loaded";
            return tmpl;
        }
        auto r = j.find("ref");
        if (r == j.end() || !r->is_number_integer()) {
            error = "a reference is {\"ref\": id} or {\"prefab\": path}";
            return nullptr;
        }
        // `ids_` belongs to one Builder and a prefab file is built by its own, so the same id can
        // appear in a scene and in a prefab it uses.
        auto it = ids_.find(r->get<int64_t>());
        if (it == ids_.end()) {
            error = "references missing id " + std::to_string(r->get<int64_t>());
            return nullptr;
        }
        GameObject* go = it->second;
        if (auto path = j.find("path"); path != j.end() && path->is_string()) {
            Transform* t = go->GetTransform().Find(path->get<std::string>());
            if (!t) {
                error = "object " + std::to_string(r->get<int64_t>()) + " has no child '" +
                        path->get<std::string>() + "'";
                return nullptr;
            }
            go = &t->GetGameObject();
        }
        return go;
    }

    // Each component gets a fresh context, so an error belongs to the component named by `where`.
    bool ReadFields(const Pending& p) {
        Json::ReadContext ctx;
        ctx.options.strict = true;
        ctx.resolver = &resolver_;
        p.serializer->read(*p.component, *p.fields, ctx);
        if (ctx.Failed()) return Fail(p.where, ctx.error);
        return true;
    }

    // An instance already has the template's values, so only what an override names is written on
    // top. Overrides apply in the order they were queued, so a later one wins on the same field.
    bool ReadOverrides() {
        for (auto& o : overrides_) {
            const Json::Value& v = *o.value;
            if (!v.is_object() || !v.contains("type") || !v["type"].is_string())
                return Fail(o.where, "an override needs a \"type\"");
            std::string path;
            if (auto p = v.find("path"); p != v.end()) {
                if (!p->is_string()) return Fail(o.where, "path must be text");
                path = p->get<std::string>();
            }
            // An empty or absent path means the root of the instance.
            Transform* t =
                path.empty() ? &o.root->GetTransform() : o.root->GetTransform().Find(path);
            if (!t) return Fail(o.where, "no child '" + path + "' in the prefab instance");
            std::string type = v["type"].get<std::string>();
            Component* target = nullptr;
            // When an object has several components of this type, the first one in its list is the
            // target.
            for (auto& c : t->GetGameObject().Components())
                if (c->Type().name == type) {
                    target = c.get();
                    break;
                }
            const ComponentSerializer* s = ComponentRegistry::Find(type);
            if (!target || !s) return Fail(o.where, "no " + type + " at '" + path + "'");
            if (v.contains("enabled") && v["enabled"].is_boolean())
                if (auto* b = dynamic_cast<Behaviour*>(target))
                    b->SetEnabled(v["enabled"].get<bool>());
            // "active" applies to the object at `path`, while "enabled" and "fields" apply to the
            // component.
            if (v.contains("active") && v["active"].is_boolean())
                t->GetGameObject().SetActive(v["active"].get<bool>());
            if (auto f = v.find("fields"); f != v.end()) {
                Json::ReadContext ctx;
                ctx.options.strict = true;
                ctx.resolver = &resolver_;
                s->read(*target, *f, ctx);
                if (ctx.Failed()) return Fail(o.where, ctx.error);
            }
        }
        return true;
    }

    // A reference to the caller's string, which must outlive the Builder. FileSceneBuild passes
    // its own `path_` for this reason.
    const std::string& file_;
    Scene& scene_;
    std::string error_;
    Json::RefResolver resolver_;
    std::unordered_map<int64_t, GameObject*> ids_;
    std::vector<Pending> pending_;
    std::vector<Override> overrides_;
    std::vector<Todo> todo_;
    int built_ = 0;
    // Index of the next `pending_` entry to read. Entries are not removed, so reading is complete
    // when it equals the size.
    size_t fieldsRead_ = 0;
    bool overridesRead_ = false;
};

// The objects of a scene file: those listed and their children, at any depth.
int CountObjects(const Json::Value& doc) {
    int n = 0;
    // An explicit stack keeps deep nesting off the call stack. Two listed objects, one of them
    // with two children, count as 4. A prefab instance counts as one, whatever its template holds,
    // which matches how ObjectsBuilt counts.
    std::vector<const Json::Value*> todo{&doc};
    while (!todo.empty()) {
        const Json::Value* j = todo.back();
        todo.pop_back();
        if (!j->is_object()) continue;
        for (const char* key : {"objects", "children"})
            if (auto list = j->find(key); list != j->end() && list->is_array())
                for (const auto& child : *list) {
                    ++n;
                    todo.push_back(&child);
                }
        if (auto r = j->find("root"); r != j->end()) {
            ++n;
            todo.push_back(&*r);
        }
    }
    return n;
}

// A scene file read and parsed on a worker thread, then built a share a frame.
class FileSceneBuild : public SceneBuild {
  public:
    // Units of work (an object built or a component's fields read) per step: about 4 ms for
    // a large scene in an optimised build.
    static constexpr int kStepWork = 400;

    explicit FileSceneBuild(std::string path) : path_(std::move(path)) {
        // The worker has its own copy of the path and touches no member. The future comes from
        // std::async, so destroying this object early waits for the worker to finish.
        parsed_ = std::async(std::launch::async, [file = path_] {
            Parsed p;
            if (ReadDocument(file, p.doc, p.error)) p.objects = CountObjects(p.doc);
            return p;
        });
    }

    // The first call takes over the parsed document and creates the Builder; each call, the first
    // included, then spends one budget.
    Status Step(Scene& scene, std::string& error) override {
        if (!builder_) {
            // Blocks if the worker is still parsing. get() empties the future, so it can be called
            // only once.
            Parsed p = parsed_.get();  // usually read by now: it had the rest of a frame
            if (!p.error.empty()) {
                error = p.error;
                return Status::Failed;
            }
            // The document must be in its final place before Begin, which stores pointers into it.
            doc_ = std::move(p.doc);
            objects_ = p.objects;
            builder_ = std::make_unique<Builder>(path_, scene);
            if (!builder_->Begin(doc_)) {
                error = builder_->Error();
                return Status::Failed;
            }
        }
        int budget = kStepWork;
        if (!builder_->Continue(budget)) {
            error = builder_->Error();
            return Status::Failed;
        }
        return builder_->Finished() ? Status::Done : Status::Working;
    }

    // Measures objects only, so it can reach 1 while fields are still being read. It is 0 until
    // the first step takes the document; then 50 of 200 objects gives 0.25. A file without objects
    // gives 1 and avoids dividing by zero.
    float Progress() const override {
        if (!builder_) return 0.f;
        if (builder_->Finished() || objects_ == 0) return 1.f;
        return static_cast<float>(builder_->ObjectsBuilt()) / static_cast<float>(objects_);
    }

  private:
    struct Parsed {
        Json::Value doc;
        int objects = 0;
        std::string error;
    };
    // `builder_` refers to `path_` and `doc_`. It is declared after them so that it is destroyed
    // first.
    std::string path_;
    std::future<Parsed> parsed_;
    Json::Value doc_;
    int objects_ = 0;
    std::unique_ptr<Builder> builder_;
};

}  // namespace

SceneFiles::SceneFiles(std::string scenesDir) : dir_(std::move(scenesDir)) {}

bool SceneFiles::Exists(const std::string& name) const {
    return std::filesystem::exists(dir_ + "/" + name + ".json");
}

bool SceneFiles::Build(const std::string& name, Scene& scene, std::string& error) {
    const std::string path = dir_ + "/" + name + ".json";
    Json::Value doc;
    // Whichever half fails has filled `error`; nothing is built when reading fails.
    return ReadDocument(path, doc, error) && BuildDocument(doc, path, scene, error);
}

std::unique_ptr<SceneBuild> SceneFiles::BeginBuild(const std::string& name) {
    // Returns before the file is read, so a missing or malformed file is reported by the first
    // Step.
    return std::make_unique<FileSceneBuild>(dir_ + "/" + name + ".json");
}

bool SceneFiles::BuildDocument(const Json::Value& doc, const std::string& file, Scene& scene,
                               std::string& error) {
    // Safe to keep on the stack because the whole build ends inside this call, while `doc` and
    // `file` are still alive.
    Builder b(file, scene);
    if (b.Build(doc)) return true;
    error = b.Error();
    return false;
}

void UseAssetFolder(const std::string& assetsDir) {
    SceneManager::SetSource(std::make_shared<SceneFiles>(assetsDir + "/scenes"));
    Resources::SetRoot(assetsDir + "/Resources");
}

std::string DefaultAssetFolder() {
    // A variable that is set but empty counts as unset. The last fallback, "assets", is relative
    // to the working directory.
    if (const char* env = std::getenv("RERIZOR_ASSETS"); env && *env) return env;
#ifdef RERIZOR_ASSETS_DIR
    return RERIZOR_ASSETS_DIR;
#else
    return "assets";
#endif
}

// ---------------------------------------------------------------- Resources

namespace Resources {

namespace {
std::string g_root = DefaultAssetFolder() + "/Resources";
// Kept in a function so that the map is constructed on first use.
std::unordered_map<std::string, Ref<GameObject>>& Cache() {
    static std::unordered_map<std::string, Ref<GameObject>> cache;
    return cache;
}
// Paths of the prefabs being built now, outermost first. Nested prefabs make LoadPrefab call
// itself through Builder.
std::vector<std::string> g_loading;
}  // namespace

void SetRoot(std::string dir) {
    g_root = std::move(dir);
    // Cache keys do not include the root, so a template from the old folder would otherwise be
    // returned for the same path.
    ClearCache();
}

const std::string& Root() {
    return g_root;
}

bool Exists(const std::string& path) {
    return std::filesystem::exists(g_root + "/" + path + ".json");
}

std::optional<std::string> LoadText(const std::string& path) {
    std::string text;
    if (ReadResult r = ReadFile(g_root + "/" + path + ".json", text); r != ReadResult::Ok) {
        Log::Warning(r == ReadResult::TooLarge ? "Resource " + path + " not read: " + text
                                               : "Resource not found: " + path);
        return std::nullopt;
    }
    return text;
}

GameObject* LoadPrefab(const std::string& path) {
    // An entry whose reference has become empty is treated as absent and loaded again.
    if (auto it = Cache().find(path); it != Cache().end() && it->second) return it->second.Get();
    // A prefab enters the cache only after it is built, so a cycle must be caught here. If A holds
    // B and B holds A, the inner request for A returns null, which fails B and then A.
    if (std::find(g_loading.begin(), g_loading.end(), path) != g_loading.end()) {
        Log::Error("Prefab " + path + " contains itself");
        return nullptr;
    }
    std::string file = g_root + "/" + path + ".json";
    std::string text;
    if (ReadResult r = ReadFile(file, text); r != ReadResult::Ok) {
        Log::Error(r == ReadResult::TooLarge ? file + ": " + text : "Prefab not found: " + path);
        return nullptr;
    }
    std::string error;
    Json::Value doc = Json::Parse(text, &error);
    if (doc.is_discarded()) {
        Log::Error(file + ": " + error);
        return nullptr;
    }
    // Building in a local scene means that a failed prefab leaves nothing among the templates.
    // Failures are not cached, so the next request reads the file again.
    Scene staging("prefab " + path, -1, true);
    g_loading.push_back(path);
    bool ok = SceneFiles::BuildDocument(doc, file, staging, error);
    g_loading.pop_back();
    // Zero roots and several roots both fail, since callers receive a single object to copy.
    if (!ok || staging.RootCount() != 1) {
        Log::Error(ok ? file + ": a prefab has exactly one root object" : error);
        return nullptr;
    }
    GameObject& root = staging.Root(0);
    // The root must leave `staging` before that scene goes out of scope at the end of this
    // function.
    staging.MoveRootTo(root, Engine::Current().Templates());
    Cache()[path] = Ref<GameObject>(root);
    return &root;
}

void ClearCache() {
    Cache().clear();
}

std::string Format(const std::string& path, const std::string& value) {
    std::string out = path;
    // Only the first "{0}" is replaced, and a path without one comes back unchanged.
    auto pos = out.find("{0}");
    if (pos != std::string::npos) out.replace(pos, 3, value);
    return out;
}

}  // namespace Resources
}  // namespace Rz
