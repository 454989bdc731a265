#pragma once
// Scene files (assets/scenes/<Name>.json) and prefab files (assets/Resources/<path>.json).
//
//   { "objects": [ OBJECT, ... ] }                       a scene
//   { "root": OBJECT }                                    a prefab
//   OBJECT = { "id": 7, "name": "HUD", "tag": "Untagged", "layer": 0, "active": true,
//              "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z],
//              "components": [ { "type": "Text", "enabled": true, "fields": { ... } } ],
//              "children": [ OBJECT, ... ] }
//          | { "prefab": "Prefabs/Fader", "id": 8, "name": ..., "position": ..., "active": ...,
//              "overrides": [ { "path": "Panel/Title", "type": "Text", "fields": { ... } } ],
//              "children": [ OBJECT, ... ] }
// Placement is local to the parent; rotation is Euler degrees. Object references in fields are
// { "ref": 7 } (the object with that id), { "ref": 7, "path": "Panel/Title" } (a descendant of
// it) or { "prefab": "Prefabs/Car" } (a template to Instantiate). A field typed as a component
// gets that component of the referenced object. Ids are local to their file.
//
// Reading is strict: an unknown component type or field, a wrong value type or a missing id
// fails the whole file with a message naming the file and the place, and nothing of it enters
// the open scenes.

#include <memory>
#include <string>

#include "platform/engine/SceneManager.h"
#include "platform/serialize/Json.h"

namespace Rz {

class SceneFiles : public SceneSource {
  public:
    // `scenesDir` holds <Name>.json files.
    explicit SceneFiles(std::string scenesDir);
    bool Exists(const std::string& name) const override;
    bool Build(const std::string& name, Scene& scene, std::string& error) override;
    // Reads and parses the file on a worker thread; each step then builds a fixed share of
    // its objects and fields.
    std::unique_ptr<SceneBuild> BeginBuild(const std::string& name) override;

    // Builds the objects of a parsed scene or prefab document into the dormant `scene`.
    // `file` names the document in error messages.
    static bool BuildDocument(const Json::Value& doc, const std::string& file, Scene& scene,
                              std::string& error);

  private:
    std::string dir_;
};

// Points the scene manager at scene files and the resources at `assetsDir` (scenes/ and
// Resources/ below it).
void UseAssetFolder(const std::string& assetsDir);
// The folder the game's assets come from: $RERIZOR_ASSETS, else the source tree's assets/.
std::string DefaultAssetFolder();

}  // namespace Rz
