/*
 * Holds typed preferences in one process-wide map and moves them to and from prefs.json in the
 * data folder. Lookups and changes go through Loaded, which takes the store's mutex and reads the
 * file on first use or when its path has changed. Changes stay in memory and set a dirty flag
 * until Save writes the whole map. The mutex is not recursive, so code that already holds it must
 * not call the public functions.
 */
#include "platform/services/Prefs.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <variant>

#include "platform/engine/Log.h"
#include "platform/serialize/Json.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"

namespace Rz::Prefs {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    std::mutex mutex;
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, Value, std::less<>> values;
    std::string file;  // where `values` came from; empty = not loaded
    bool dirty = false;
};

Store& TheStore() {
    static Store store;
    return store;
}

// The caller holds the mutex. The map is emptied before reading, so unsaved changes are lost and a
// missing or unreadable file leaves no preferences.
void LoadLocked(Store& s) {
    s.values.clear();
    s.dirty = false;
    // Set before the read, so that a failed one is not repeated on every access.
    s.file = DataFolder::Join("prefs.json");
    auto text = Files::ReadAllText(s.file);
    if (!text) return;
    // A flat object of numbers and strings: a few levels of nesting are already too many.
    Json::ParseLimits limits;
    limits.maxBytes = 1u << 20;
    limits.maxDepth = 8;
    std::string error;
    auto json = Json::Parse(*text, &error, limits);
    if (json.is_discarded() || !json.is_object()) {
        Log::Warning("Preferences file \"" + s.file + "\" is unreadable (" +
                     (json.is_discarded() ? error : std::string("not an object")) +
                     "); starting with none");
        return;
    }
    for (auto& [key, v] : json.items()) {
        // Each branch that stores a value continues the loop; the warning is left for failed
        // conversions and for other kinds, such as booleans, null and arrays.
        std::string why;
        if (v.is_number_integer()) {
            int n = 0;
            if (Json::detail::IntegerOf(v, n, why)) {
                s.values[key] = n;
                continue;
            }
        } else if (v.is_number_float()) {
            float f = 0;
            if (Json::detail::FloatOf(v, f, why)) {
                s.values[key] = f;
                continue;
            }
        } else if (v.is_string()) {
            s.values[key] = v.get<std::string>();
            continue;
        }
        Log::Warning("Preference " + Log::Quote(key, 80) + " has an unusable value; ignored");
    }
}

// Loads on first use, and again when the data folder was moved.
Store& Loaded(std::unique_lock<std::mutex>& lock) {
    Store& s = TheStore();
    // The lock is handed out to the caller, so the mutex stays held for as long as the returned
    // reference is in use.
    lock = std::unique_lock(s.mutex);
    if (s.file.empty() || s.file != DataFolder::Join("prefs.json")) LoadLocked(s);
    return s;
}

// A value of another type counts as absent: after SetInt("a", 1), GetFloat("a", 2) returns 2.
template <class T>
T Get(std::string_view key, T def) {
    std::unique_lock<std::mutex> lock;
    Store& s = Loaded(lock);
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

// An existing value is replaced along with its type, and the store becomes dirty even if the value
// is the same.
void Set(std::string_view key, Value value) {
    std::unique_lock<std::mutex> lock;
    Store& s = Loaded(lock);
    auto it = s.values.find(key);
    if (it == s.values.end())
        s.values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    s.dirty = true;
}

// The shortest decimal that reads back as the same float, so 0.1f is stored as 0.1.
double ShortestDouble(float f) {
    // to_chars writes no terminator, which strtod needs; the shortest form of a float leaves ample
    // room for it. Widening 0.1f directly would give about 0.10000000149.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

}  // namespace

// True for any type, so a getter can still return its default for this key.
bool HasKey(std::string_view key) {
    std::unique_lock<std::mutex> lock;
    Store& s = Loaded(lock);
    return s.values.find(key) != s.values.end();
}

int GetInt(std::string_view key, int def) {
    return Get<int>(key, def);
}
void SetInt(std::string_view key, int value) {
    Set(key, value);
}
float GetFloat(std::string_view key, float def) {
    return Get<float>(key, def);
}
void SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no form for these; storing one would make the whole file unreadable.
        Log::Warning("Preference \"" + std::string(key) + "\" not set: value is not finite");
        return;
    }
    Set(key, value);
}
std::string GetString(std::string_view key, std::string def) {
    return Get<std::string>(key, std::move(def));
}
void SetString(std::string_view key, std::string value) {
    Set(key, std::move(value));
}

void DeleteKey(std::string_view key) {
    std::unique_lock<std::mutex> lock;
    Store& s = Loaded(lock);
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void DeleteAll() {
    std::unique_lock<std::mutex> lock;
    Store& s = Loaded(lock);
    // Clearing an already empty store causes no write, but an earlier unsaved change stays marked.
    if (!s.values.empty()) s.dirty = true;
    s.values.clear();
}

void Save() {
    std::unique_lock<std::mutex> lock;
    Store& s = Loaded(lock);
    if (!s.dirty) return;
    Json::Value json = Json::Value::object();
    for (auto& [key, v] : s.values) {
        // The type survives in the number's spelling: int 1 is written as 1 and float 1 as 1.0,
        // which LoadLocked reads back as a float.
        if (auto* i = std::get_if<int>(&v))
            json[key] = *i;
        else if (auto* f = std::get_if<float>(&v))
            json[key] = ShortestDouble(*f);
        else
            json[key] = std::get<std::string>(v);
    }
    // Invalid UTF-8 in a string is replaced rather than failing the whole save.
    std::string text = json.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    // After a failed write the flag stays set, so the next Save tries again.
    if (Files::WriteAllText(s.file, text)) s.dirty = false;
}

// Skips Loaded, which on first use would read the file once more than needed.
void Reload() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
}

}  // namespace Rz::Prefs
