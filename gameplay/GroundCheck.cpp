/*
 * Adds up frame time while the vehicle is tilted more than 10 degrees about z and a 5-unit ray
 * along its own down axis hits nothing; past 1.5 seconds the whole rotation is reset, heading
 * included.
 */
#include "gameplay/GroundCheck.h"

#include "gameplay/GameplayPorts.h"
#include "platform/engine/Time.h"

void GroundCheck::Start() {
    _currentTransform = &GetTransform();
}

void GroundCheck::Update() {
    Step(Rz::Time::DeltaTime());
}

void GroundCheck::Step(float dt) {
    Rz::Transform& t = GetTransform();
    if (t.EulerAngles().z <= 10.f) return;
    if (GameplayPorts::Get().Raycast(t.Position(), -t.Up(), 5.f, hit)) {
        _timePass = 0;
        return;
    }
    _timePass += dt;
    if (_timePass > 1.5f) t.SetRotation(Rz::Quat{1, 0, 0, 0});
}
