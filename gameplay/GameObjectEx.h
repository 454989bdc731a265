#pragma once
// A tornado's trigger volume: pulls bodies that enter it inward and up with a spin, sends a
// swirl of debris around the tornado, draws its ring on the ground, and hands what enters the
// roaming tornado's zones to the zone handlers.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class GameObjectEx : public Rz::Behaviour {
    RZ_COMPONENT(GameObjectEx)
    Rz::Ref<Rz::GameObject> depriPrefab;
    float radius = 5;
    float width = 0.3f;
    std::string mat;
    float twirlForce = 100;
    float forceStrength = 5;
    float radius2 = 5;
    float liftForce = 15;
    bool SpawnOnce = false;

    void Start() override;
    void OnTriggerEnter(Rz::Collider& other) override;
    void TriggerWith(Rz::GameObject& other);

    // The velocity change given to a body at `bodyPosition` entering a volume at `center`.
    Rz::Vec3 PullVelocity(Rz::Vec3 center, Rz::Vec3 bodyPosition) const;
    // The spin axis for a draw k in 0..3: world down, forward, left, right.
    static Rz::Vec3 TwirlAxis(int k);

    void AddDebpris();
    void DrawCircle(Rz::GameObject& container, float radius, float lineWidth);
    // The ring's 361 points in the container's local space; the first and last meet.
    static std::vector<Rz::Vec3> CirclePoints(float radius);
    void UpdateRerizorRadius(float rad, float width);
    void ResetSpawnDebri();

    static void Methods(Rz::MethodTable<GameObjectEx>& m) {
        m("ResetSpawnDebri", &GameObjectEx::ResetSpawnDebri);
        m("AddDebpris", &GameObjectEx::AddDebpris);
    }

    template <class V>
    void Fields(V& v) {
        v("depriPrefab", depriPrefab);
        v("radius", radius);
        v("width", width);
        v("mat", mat);
        v("twirlForce", twirlForce);
        v("forceStrength", forceStrength);
        v("radius2", radius2);
        v("liftForce", liftForce);
    }

  private:
    Rz::Routine DrawRingLater();
};
