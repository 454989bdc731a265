#pragma once
// The muddy-ground probe of a car: each frame a ray straight down finds the terrain under the
// car and reads the terrain's splat weights there; where the mud layer (the layer whose name
// contains "Muddy_TerrainLayer") weighs more than half, the car drives through mud: its engine
// and top speed drop to `mudSpeedFactor` of their usual values until it is out again.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace Rz {
class Terrain;
struct TerrainData;
}  // namespace Rz

class MudDetection : public Rz::Behaviour {
    RZ_COMPONENT(MudDetection)
    Rz::Ref<Rz::GameObject> terrain;
    const Rz::TerrainData* terrainData = nullptr;
    int mudTextureIndex = -1;
    float mudSpeedFactor = 0.5f;

    void Start() override;
    void Update() override;
    // Index of the terrain layer whose name contains "Muddy_TerrainLayer", or -1.
    int GetMudTextureIndex() const;
    // The splat-map cell under world point `hit` of a terrain at `origin` (halves to even).
    static Rz::Vec2 SplatCell(const Rz::TerrainData& data, Rz::Vec3 origin, Rz::Vec3 hit);
    bool OnMud() const { return onMud_; }

    template <class V>
    void Fields(V& v) {
        v("terrain", terrain);
        v("mudSpeedFactor", mudSpeedFactor);
    }

  private:
    void SetOnMud(bool on);
    bool onMud_ = false;
};
