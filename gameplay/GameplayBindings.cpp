/*
 * Connects the gameplay code to the engine and the game core by filling a table of callable slots.
 * Bind hands the table to one function per subject, and each slot receives a lambda that looks up
 * its component, controller or singleton at the moment of the call, so objects created or
 * destroyed later need no new binding. Where the target is missing, the lambdas mostly do nothing
 * or return a neutral value. The only state kept here is the pair of maps that stand in for absent
 * labels and bars.
 */
#include "gameplay/GameplayBindings.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "core/GameManager.h"
#include "core/Lumo_GameController.h"
#include "core/SaveData.h"
#include "gameplay/GameModeOnRerizorBehaviour.h"
#include "gameplay/GameplayPorts.h"
#include "gameplay/ModesManager.h"
#include "gameplay/RerizorController.h"
#include "gameplay/TutorialManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Log.h"
#include "platform/packages/CarAIDriver.h"
#include "platform/packages/CarCameraRig.h"
#include "platform/packages/OffScreenIndicator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"
#include "platform/services/Device.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tw.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"

namespace {
// The switch has no default, which lets a compiler warn when an enumerator is added without a
// case. The return after it covers values outside the enumeration.
Rz::ForceMode ToMode(ForceKind k) {
    switch (k) {
        case ForceKind::Force:
            return Rz::ForceMode::Force;
        case ForceKind::Acceleration:
            return Rz::ForceMode::Acceleration;
        case ForceKind::Impulse:
            return Rz::ForceMode::Impulse;
        case ForceKind::VelocityChange:
            return Rz::ForceMode::VelocityChange;
    }
    return Rz::ForceMode::Force;
}

// Falls back to Linear in the same way, so an unlisted value still gives a usable curve.
Rz::Ease ToEase(EaseKind e) {
    switch (e) {
        case EaseKind::Linear:
            return Rz::Ease::Linear;
        case EaseKind::OutBounce:
            return Rz::Ease::OutBounce;
        case EaseKind::InBounce:
            return Rz::Ease::InBounce;
        case EaseKind::OutBack:
            return Rz::Ease::OutBack;
    }
    return Rz::Ease::Linear;
}
}  // namespace

// The groups fill different slots, so their order does not matter. Code that replaces a slot with
// its own version has to do so after this call, or it is overwritten.
void GameplayBindings::Bind(GameplayPorts& p) {
    BindCore(p);
    BindTweensAndAudio(p);
    BindPhysics(p);
    BindVehicles(p);
    BindRenderAndUi(p);
}

// The setters here look for the component on the object itself, not on its children or parents,
// and skip the call when it has none. Callers can therefore pass any object that entered a trigger
// without checking it first.
void GameplayBindings::BindPhysics(GameplayPorts& p) {
    p.ColliderObject = [](Rz::Collider& c) { return &c.GetGameObject(); };
    p.CollisionObject = [](const Rz::Collision& c) { return c.gameObject; };
    // The length of the relative velocity, so two cars driving side by side at equal speed touch
    // at 0, however fast they go.
    p.CollisionSpeed = [](const Rz::Collision& c) { return glm::length(c.relativeVelocity); };
    p.HasRigidbody = [](Rz::GameObject& go) { return go.GetComponent<Rz::Rigidbody>() != nullptr; };
    p.AddForce = [](Rz::GameObject& go, Rz::Vec3 v, ForceKind k) {
        if (auto* rb = go.GetComponent<Rz::Rigidbody>()) rb->AddForce(v, ToMode(k));
    };
    p.AddTorque = [](Rz::GameObject& go, Rz::Vec3 v, ForceKind k) {
        if (auto* rb = go.GetComponent<Rz::Rigidbody>()) rb->AddTorque(v, ToMode(k));
    };
    p.AddRelativeTorque = [](Rz::GameObject& go, Rz::Vec3 v, ForceKind k) {
        if (auto* rb = go.GetComponent<Rz::Rigidbody>()) rb->AddRelativeTorque(v, ToMode(k));
    };
    p.SetKinematic = [](Rz::GameObject& go, bool on) {
        if (auto* rb = go.GetComponent<Rz::Rigidbody>()) rb->SetIsKinematic(on);
    };
    p.SetMass = [](Rz::GameObject& go, float m) {
        if (auto* rb = go.GetComponent<Rz::Rigidbody>()) rb->SetMass(m);
    };
    // Switches every collider on the object, since one object may carry several.
    p.SetColliderEnabled = [](Rz::GameObject& go, bool on) {
        for (auto* c : go.GetComponents<Rz::Collider>())
            c->SetEnabled(on);
    };
    // The mesh collider when there is one, else the box collider.
    p.SetColliderTrigger = [](Rz::GameObject& go, bool on) {
        if (auto* mesh = go.GetComponent<Rz::MeshCollider>())
            mesh->SetIsTrigger(on);
        else if (auto* box = go.GetComponent<Rz::BoxCollider>())
            box->SetIsTrigger(on);
    };
    p.SetSphereRadius = [](Rz::GameObject& go, float r) {
        if (auto* s = go.GetComponent<Rz::SphereCollider>()) s->SetRadius(r);
    };
    // `point` is written only on a hit; after a miss it still holds what the caller put there.
    p.Raycast = [](Rz::Vec3 origin, Rz::Vec3 dir, float dist, Rz::Vec3& point) {
        Rz::RaycastHit hit;
        if (!Rz::Physics::Raycast(origin, dir, dist, hit)) return false;
        point = hit.point;
        return true;
    };
    p.IgnoreLayerCollision = [](int a, int b, bool on) {
        Rz::Physics::IgnoreLayerCollision(a, b, on);
    };
    // `delta` is a displacement, not a speed, so the caller has already multiplied by the frame
    // time. Without a character controller the transform is shifted directly and nothing stops it
    // at a wall.
    p.Move = [](Rz::GameObject& go, Rz::Vec3 delta) {
        if (auto* cc = go.GetComponent<Rz::CharacterController>()) {
            cc->Move(delta);
        } else {
            auto& t = go.GetTransform();
            t.SetPosition(t.Position() + delta);
        }
    };
    // An object without a character controller counts as grounded, so logic that waits for the
    // ground does not wait forever on it.
    p.IsGrounded = [](Rz::GameObject& go) {
        auto* cc = go.GetComponent<Rz::CharacterController>();
        return cc ? cc->IsGrounded() : true;
    };
    p.ControllerHeight = [](Rz::GameObject& go) {
        auto* cc = go.GetComponent<Rz::CharacterController>();
        // The 2 units stand in for the height when there is no controller to ask.
        return cc ? cc->Height() : 2.f;
    };
}

void GameplayBindings::BindVehicles(GameplayPorts& p) {
    // Follows the first child twice, from the rig to its pivot and on to the object below, so the
    // order of children in the rig matters. Returns null when any link of the chain is missing.
    p.VehicleCamera = []() -> Rz::GameObject* {
        auto* rig = Rz::FindObjectOfType<Rz::CarCameraRig>();
        if (!rig || rig->GetTransform().ChildCount() == 0) return nullptr;
        Rz::Transform* pivot = rig->GetTransform().GetChild(0);
        if (pivot->ChildCount() == 0) return nullptr;
        return &pivot->GetChild(0)->GetGameObject();
    };
    p.SetAiDriverEnabled = [](Rz::GameObject& car, bool on) {
        if (auto* d = car.GetComponent<Rz::CarAIDriver>()) d->SetEnabled(on);
    };
    // The route is the map's ring of way points, started at the one ahead of the car so that
    // the cars spread along the ring instead of gathering at its first point.
    p.StartCarRoute = [](Rz::GameObject& car) {
        auto* driver = car.GetComponent<Rz::CarAIDriver>();
        // A driver that already has way points or a container keeps its own route. This also makes
        // a second call harmless once the list has been filled.
        if (!driver || !driver->waypoints.empty() || driver->waypointContainer) return;
        auto* route = Rz::GameObject::Find("CarWaypoints");
        if (!route || route->GetTransform().ChildCount() == 0) return;
        Rz::Transform& r = route->GetTransform();
        const Rz::Vec3 pos = car.GetTransform().Position();
        const Rz::Vec3 fwd = car.GetTransform().Forward();
        // Stays 0 when no point lies ahead, and the route then begins at the ring's first child.
        int first = 0;
        float best = 1e9f;
        for (int i = 0; i < r.ChildCount(); ++i) {
            Rz::Vec3 off = r.GetChild(i)->Position() - pos;
            float d = glm::length(off);
            // A positive dot product means the point is in the half space in front of the car. A
            // point 3 units behind is passed over in favour of one 10 units ahead, so the car does
            // not begin by turning round.
            if (glm::dot(off, fwd) > 0 && d < best) best = d, first = i;
        }
        // The modulo wraps the ring: with 4 points and first = 2 the order becomes 2, 3, 0, 1.
        // Every point is added once.
        for (int k = 0; k < r.ChildCount(); ++k)
            driver->waypoints.emplace_back(r.GetChild((first + k) % r.ChildCount()));
    };
}

void GameplayBindings::BindRenderAndUi(GameplayPorts& p) {
    // The off-screen indicator among the object's parts takes the style.
    p.SetIndicator = [](Rz::GameObject& go, const std::string& style) {
        if (auto* indicator = go.GetComponentInChildren<Rz::OffScreenIndicator>(true))
            indicator->SetStyle(style);
        else
            Rz::Log::Info("Off-screen indicator: " + go.Name() + " has none to style");
    };
    p.SetRendererEnabled = [](Rz::GameObject& go, bool on) {
        for (auto* r : go.GetComponents<Rz::Renderer>())
            r->SetEnabled(on);
    };
    p.PlayParticles = [](Rz::GameObject& go, bool play) {
        if (auto* ps = go.GetComponent<Rz::ParticleSystem>()) play ? ps->Play() : ps->Stop();
    };
    p.AddParticleStartSize = [](Rz::GameObject& go, float delta) {
        if (auto* ps = go.GetComponent<Rz::ParticleSystem>()) ps->startSize += delta;
    };
    p.DrawLine = [](Rz::GameObject& go, const std::vector<Rz::Vec3>& points, float width,
                    const std::string& material) {
        auto* line = go.AddComponent<Rz::LineRenderer>();
        // The points are read in the object's local space, so the line moves with it. GameObjectEx
        // relies on this, as its ring is built around the origin.
        line->useWorldSpace = false;
        line->material = material;
        line->color = Rz::Color{0.85f, 0.8f, 0.7f, 0.6f};
        line->SetWidth(width, width);
        line->SetPositions(points);
    };
    p.MainCamera = []() -> Rz::GameObject* {
        auto* cam = Rz::Camera::Main();
        return cam ? &cam->GetGameObject() : nullptr;
    };
    // False both when there is no render module and when the module builds no frames, so callers
    // can skip work that is purely visual.
    p.DrawsFrames = [] {
        auto* render = Rz::RenderModule::Find();
        return render && render->BuildsFrames();
    };
    // Labels and bars without a text or image component (a display not built yet) keep their
    // value here, so the display state stays readable.
    auto texts = std::make_shared<std::unordered_map<uint64_t, std::string>>();
    // The setter and getter of each pair capture the same shared pointer by value. That keeps the
    // map alive after this function returns and lets the getter see what the setter stored.
    auto fills = std::make_shared<std::unordered_map<uint64_t, float>>();
    p.SetText = [texts](Rz::GameObject& go, const std::string& value) {
        if (auto* t = go.GetComponent<Rz::Text>())
            t->SetText(value);
        else
            (*texts)[go.InstanceId()] = value;
    };
    // A text component takes precedence over the map. Once an object has one, a value stored
    // earlier under its id is no longer read.
    p.GetText = [texts](Rz::GameObject& go) {
        if (auto* t = go.GetComponent<Rz::Text>()) return t->text;
        auto it = texts->find(go.InstanceId());
        return it == texts->end() ? std::string() : it->second;
    };
    p.SetFill = [fills](Rz::GameObject& go, float f) {
        if (auto* i = go.GetComponent<Rz::Image>())
            i->SetFillAmount(f);
        else
            (*fills)[go.InstanceId()] = f;
    };
    // A bar that was never set reads as 0, the same as an empty one.
    p.GetFill = [fills](Rz::GameObject& go) {
        if (auto* i = go.GetComponent<Rz::Image>()) return i->FillAmount();
        auto it = fills->find(go.InstanceId());
        return it == fills->end() ? 0.f : it->second;
    };
    // The on-screen sticks read W A S D and the arrow keys themselves; only the bot adds axes
    // of its own here.
    p.KeyboardAxes = [] { return Rz::Vec3{0}; };
    // Accepts a null stick and returns no deflection for it, so a scene without that stick needs
    // no special case.
    p.StickAxes = [](Rz::GameObject* stick) {
        auto* j = stick ? stick->GetComponent<Rz::Joystick>() : nullptr;
        return j ? j->Direction() : Rz::Vec2{0};
    };
}

void GameplayBindings::BindTweensAndAudio(GameplayPorts& p) {
    p.ScaleTo = [](Rz::Transform& t, Rz::Vec3 s, float d, EaseKind e) {
        Rz::Tw::DOScale(t, s, d).SetEase(ToEase(e));
    };
    // Append starts each scale when the step before has ended, and Join runs the height change
    // alongside it. Steps of 0.5 and 0.3 seconds take 0.8 in total. The ease is set on the
    // sequence, not on the single tweens.
    p.ScaleMoveSequence = [](Rz::Transform& t, const std::vector<ScaleMoveStep>& steps,
                             EaseKind e) {
        auto seq = Rz::Tw::MakeSequence();
        for (const ScaleMoveStep& step : steps) {
            seq.Append(Rz::Tw::DOScale(t, step.scale, step.duration));
            seq.Join(Rz::Tw::DOMoveY(t, step.height, step.duration));
        }
        seq.SetEase(ToEase(e));
        seq.Play();
    };
    p.Bump = [](Rz::Transform& t, float peak, float d) {
        // Stops what is still running on the transform, otherwise a second bump during the first
        // would have two tweens writing the scale.
        Rz::Tw::Kill(t);
        auto seq = Rz::Tw::MakeSequence();
        // Half the time goes up and half comes down: a peak of 1.2 over 0.4 seconds grows for 0.2
        // and shrinks for 0.2. The end is scale 1, whatever the scale was at the start.
        seq.Append(Rz::Tw::DOScale(t, Rz::Vec3{peak}, d * 0.5f).SetEase(Rz::Ease::OutQuad));
        seq.Append(Rz::Tw::DOScale(t, Rz::Vec3{1}, d * 0.5f).SetEase(Rz::Ease::InQuad));
        seq.Play();
    };
    p.MoveLocalX = [](Rz::Transform& t, float x, float d, std::function<void()> done) {
        auto tween = Rz::Tw::DOLocalMoveX(t, x, d);
        // An empty callback is not attached, since calling an empty std::function throws.
        if (done) tween.OnComplete(std::move(done));
    };
    p.ShakeRotation = [](Rz::Transform& t, float d, float strength, int vibrato, float randomness) {
        Rz::Tw::DOShakeRotation(t, d, Rz::Vec3{strength}, vibrato, randomness, true);
    };
    p.HasAudio = [](Rz::GameObject& go) { return go.GetComponent<Rz::AudioSource>() != nullptr; };
    p.PlayAudio = [](Rz::GameObject& go) {
        if (auto* a = go.GetComponent<Rz::AudioSource>()) a->Play();
    };
    p.SetPitch = [](Rz::GameObject& go, float pitch) {
        if (auto* a = go.GetComponent<Rz::AudioSource>()) a->pitch = pitch;
    };
    p.PlayOneShot = [](Rz::GameObject& go, const std::string& clip) {
        auto* a = go.GetComponent<Rz::AudioSource>();
        // Needs both the source and the clip; an unknown clip name stays silent.
        if (auto c = Rz::ClipLibrary::Find(clip); a && c) a->PlayOneShot(c);
    };
}

void GameplayBindings::BindCore(GameplayPorts& p) {
    // The modes cross the table as plain ints, so callers compare them with a cast enumerator, as
    // GameObjectEx does with the tutorial mode.
    p.CurrentGameMode = [] { return static_cast<int>(GameManager::Instance().CurrentGameMode); };
    p.CurrentTutMode = [] { return static_cast<int>(GameManager::Instance().CurrentTutMode); };
    // Without save data the tutorial counts as done and the sensitivity is 1, which lets a scene
    // run on its own.
    p.IsTutorialDone = [] { return SaveData::Instance ? SaveData::Instance->isTutorial : true; };
    p.RerizorSenstivity = [] {
        return SaveData::Instance ? SaveData::Instance->rerizorSenstivity : 1;
    };
    p.GameLoose = [](int reason) { GameManager::Instance().GameLoose(reason); };
    // GC may be empty, as in a menu, so the calls that need the level controller test it first and
    // otherwise drop the event.
    p.AddEnergy = [] {
        if (auto* gc = GameManager::Instance().GC.Get()) gc->AddEnergy();
    };
    p.AddDestoyedCar = [] {
        if (auto* gc = GameManager::Instance().GC.Get()) gc->AddDestoyedCar();
    };
    // The counter is static, so it needs no level controller and goes up even when GC is empty.
    p.IncrementCountOfCars = [] { ++Lumo_GameController::CountOfCars; };
    // Prefers the level controller's active player. With no controller, or none active, it takes a
    // tornado found in the scene, and null is left only when both are missing.
    p.MainPlayer = []() -> Rz::GameObject* {
        if (auto* gc = GameManager::Instance().GC.Get())
            if (auto* main = gc->GetActiveMainPlayer()) return main;
        auto* tornado = Rz::FindObjectOfType<RerizorController>();
        return tornado ? &tornado->GetGameObject() : nullptr;
    };
    p.LevelScore = [] {
        auto* gc = GameManager::Instance().GC.Get();
        return gc ? gc->_score : 0;
    };
    p.Vibrate = [] { Rz::Device::Vibrate(); };
    // The zone volumes of the roaming tornado report to the scene's mode behaviour.
    p.DeadZoneCollideEvent = [](Rz::GameObject& other) {
        if (auto* mode = GameModeOnRerizorBehaviour::Instance()) mode->DeadZoneCollideEvent(other);
    };
    p.PerfectZoneCollideEvent = [](Rz::GameObject& other) {
        if (auto* mode = GameModeOnRerizorBehaviour::Instance())
            mode->PerfectZoneCollideEvent(other);
    };
    // The tutorial's hint and step (no hint and the first step outside the tutorial).
    p.TutorialLeftTap = []() -> Rz::GameObject* {
        auto* tutorial = TutorialManager::Instance();
        return tutorial ? tutorial->leftTap.Get() : nullptr;
    };
    p.TutorialInstructionIndex = [] {
        auto* tutorial = TutorialManager::Instance();
        return tutorial ? tutorial->GetInstructionIndex() : 0;
    };
}
