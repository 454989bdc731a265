/*
 * Finds the mud layer once at start, then turns each frame's downward ray hit into one splat-map
 * cell and compares that cell's mud weight with one half. If the terrain data or the layer is
 * missing, Update returns at once and the car keeps its usual speed. Only a change of state
 * reaches the car controller.
 */
#include "gameplay/MudDetection.h"

#include <cfenv>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/packages/CarController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Terrain.h"

void MudDetection::Start() {
    auto* t = terrain ? terrain->GetComponent<Rz::Terrain>() : nullptr;
    terrainData = t ? &t->terrainData : nullptr;
    mudTextureIndex = GetMudTextureIndex();
    if (mudTextureIndex < 0) Rz::Log::Error("Muddy texture not found!");
}

int MudDetection::GetMudTextureIndex() const {
    if (!terrainData) return -1;
    for (int i = 0; i < terrainData->LayerCount(); ++i)
        if (terrainData->terrainLayers[static_cast<size_t>(i)].name.find("Muddy_TerrainLayer") !=
            std::string::npos)
            return i;
    return -1;
}

// Scales the hit's offset from the terrain origin to map cells: on a 100-unit side with 512 cells,
// an offset of 25 gives cell 128.
Rz::Vec2 MudDetection::SplatCell(const Rz::TerrainData& data, Rz::Vec3 origin, Rz::Vec3 hit) {
    const int saved = std::fegetround();
    // nearbyint follows the current rounding mode, so the mode is set here and put back below for
    // other code; 2.5 becomes 2 and 3.5 becomes 4.
    std::fesetround(FE_TONEAREST);  // halves to even
    Rz::Vec2 cell{
        std::nearbyint((hit.x - origin.x) / data.size.x * static_cast<float>(data.alphamapWidth)),
        std::nearbyint((hit.z - origin.z) / data.size.z * static_cast<float>(data.alphamapHeight))};
    std::fesetround(saved);
    return cell;
}

void MudDetection::Update() {
    if (mudTextureIndex < 0 || !terrainData || !terrain) return;
    Rz::RaycastHit hit;
    if (!Rz::Physics::Raycast(GetTransform().Position(), {0, -1, 0}, INFINITY, hit)) return;
    // Over another object the last state is kept, so a car crossing a prop in the mud stays
    // slowed.
    if (!hit.collider || &hit.collider->GetGameObject() != terrain.Get()) return;
    const Rz::Vec2 cell = SplatCell(*terrainData, terrain->GetTransform().Position(), hit.point);
    auto patch =
        terrainData->GetAlphamaps(static_cast<int>(cell.x), static_cast<int>(cell.y), 1, 1);
    // Stays 0, which counts as dry ground, when the patch is empty or holds too few layers.
    float weight = 0;
    if (!patch.empty() && !patch[0].empty() &&
        static_cast<int>(patch[0][0].size()) > mudTextureIndex)
        weight = patch[0][0][static_cast<size_t>(mudTextureIndex)];
    SetOnMud(weight > 0.5f);
}

void MudDetection::SetOnMud(bool on) {
    if (on == onMud_) return;
    onMud_ = on;
    Rz::Log::Info(on ? "Car is on muddy terrain!" : "Car is not on muddy terrain.");
    if (auto* car = GetGameObject().GetComponent<Rz::CarController>())
        car->SetSurfaceFactor(on ? mudSpeedFactor : 1.f);
}
