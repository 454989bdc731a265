/*
 * Sets up the engine, runner and physics world for each physics test and supplies helpers that
 * place boxes, balls and a ground. GoogleTest constructs a new fixture per test, so no scene state
 * passes between tests that use it. A ContactRecorder added to an object tallies the callbacks
 * that arrive while the runner steps, and the test reads its fields afterwards.
 */
#pragma once
// A fresh engine with a physics world per test, and helpers to build small scenes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace Rz::Test {

// Counts every contact callback its object receives.
class ContactRecorder : public Behaviour {
    RZ_COMPONENT(ContactRecorder)
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int collisionEnter = 0, collisionExit = 0;
    Vec3 lastRelativeVelocity{0};
    // Written by both enter callbacks and by trigger exit, so it names the latest of these. It
    // holds its own copy of the name, which stays readable after the partner is gone.
    std::string lastOther;
    int lastContactCount = 0;
    Vec3 lastNormal{0};
    void OnTriggerEnter(Collider& other) override {
        ++triggerEnter;
        lastOther = other.GetGameObject().Name();
    }
    void OnTriggerStay(Collider&) override { ++triggerStay; }
    void OnTriggerExit(Collider& other) override {
        ++triggerExit;
        lastOther = other.GetGameObject().Name();
    }
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnter;
        lastRelativeVelocity = c.relativeVelocity;
        lastOther = c.gameObject->Name();
        lastContactCount = static_cast<int>(c.contacts.size());
        // Without contact points the normal keeps its earlier value, so check lastContactCount
        // before relying on it.
        if (!c.contacts.empty()) lastNormal = c.contacts[0].normal;
    }
    void OnCollisionExit(const Collision&) override { ++collisionExit; }
};

// Members initialise in declaration order: the engine must exist before the runner binds to it and
// before the world is added to it. The engine owns the world; the member is only a reference.
class PhysicsTest : public ::testing::Test {
  protected:
    Engine engine;
    HeadlessRunner runner{engine};
    PhysicsWorld& world = engine.AddModule(std::make_unique<PhysicsWorld>());

    // A box collider at `position`; with a rigid body when `mass` > 0.
    GameObject& MakeBox(const std::string& name, Vec3 position, Vec3 size, float mass = 0) {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetPosition(position);
        auto* box = go.AddComponent<BoxCollider>();
        box->SetSize(size);
        // Mass 0 leaves out the Rigidbody, which makes the collider static.
        if (mass > 0) go.AddComponent<Rigidbody>()->SetMass(mass);
        return go;
    }
    GameObject& MakeBall(const std::string& name, Vec3 position, float radius, float mass = 0) {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetPosition(position);
        go.AddComponent<SphereCollider>()->SetRadius(radius);
        if (mass > 0) go.AddComponent<Rigidbody>()->SetMass(mass);
        return go;
    }
    // Static ground whose top face is at y = 0.
    GameObject& MakeGround(float half = 50) {
        return MakeBox("Ground", {0, -0.5f, 0}, {2 * half, 1, 2 * half});
    }
};

}  // namespace Rz::Test
