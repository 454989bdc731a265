#pragma once
// Bakes the navigation mesh when its scene starts: from the scene's static solid colliders
// (those without a rigid body, on the layers of `layerMask`), and/or from an authored walkable
// area (a flat floor at the bottom of the box `areaCenter` +- `areaSize` / 2, which also limits
// the baked region).

#include "platform/engine/Behaviour.h"
#include "platform/navigation/NavMesh.h"

namespace Rz {

class NavMeshSurface : public Behaviour {
    RZ_COMPONENT(NavMeshSurface)
    NavMeshBuildSettings settings;
    int layerMask = -1;
    bool useWalkableArea = false;
    Vec3 areaCenter{0};
    Vec3 areaSize{100, 10, 100};
    bool bakeOnStart = true;

    // Gathers the geometry and bakes; false (with a log line) when nothing walkable was found.
    bool BuildNavMesh();

    void Start() override;

    // BuildNavMesh for authored events (calls by name take methods without a result).
    void Rebake() { BuildNavMesh(); }
    static void Methods(MethodTable<NavMeshSurface>& m) {
        m("BuildNavMesh", &NavMeshSurface::Rebake);
    }

    template <class V>
    void Fields(V& v) {
        v("settings", settings);
        v("layerMask", layerMask);
        v("useWalkableArea", useWalkableArea);
        v("areaCenter", areaCenter);
        v("areaSize", areaSize);
        v("bakeOnStart", bakeOnStart);
    }
};

}  // namespace Rz
