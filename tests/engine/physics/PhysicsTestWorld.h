/*
 * Builds small physics worlds for tests and records the hooks they cause. A test makes an object,
 * gives it a shape and perhaps a body, attaches a listener and advances time in fixed steps.
 * Listeners attached through the fixture share one list of lines, so the order of hooks across
 * different objects can be compared. Tests read that list, or the last values kept by a single
 * listener.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace physicstest {

/// Writes every trigger and collision hook it gets as "<object> <hook> <other tag>".
class HookLog : public engine::Component {
public:
    // While this is null no lines are written, but the last speed and layer are still kept.
    std::vector<std::string>* log = nullptr;
    float lastSpeed = 0.0f;
    // Holds -1 until a hook is written, then the layer of the latest other side, whether from an
    // enter, an exit or a logged stay.
    int lastOtherLayer = -1;

    void OnTriggerEnter(engine::Collider& other) override { Write("TriggerEnter", other); }
    void OnTriggerExit(engine::Collider& other) override { Write("TriggerExit", other); }
    // Stays repeat while the overlap lasts and would swamp the log, so they are written only on
    // request.
    void OnTriggerStay(engine::Collider& other) override {
        if (logStay) Write("TriggerStay", other);
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        // Only an enter sets the speed; a later exit leaves the impact value readable.
        lastSpeed = c.relativeSpeed();
        Write("CollisionEnter", *c.collider());
    }
    void OnCollisionExit(const engine::Collision& c) override { Write("CollisionExit", *c.collider()); }
    void FixedUpdate() override {
        if (log && logFixedUpdate) log->push_back(gameObject()->name() + " FixedUpdate");
    }
    bool logFixedUpdate = false;
    bool logStay = false;

private:
    // The line names the receiver by object name but the other side by tag: a ball landing on the
    // ground gives "Ball CollisionEnter Ground". An object built without a tag shows up as
    // "Untagged".
    void Write(const char* hook, engine::Collider& other) {
        lastOtherLayer = other.gameObject()->layer();
        if (log) log->push_back(gameObject()->name() + " " + hook + " " + other.tag());
    }
};

/// A fresh engine stepped at the physics rate, with builders for small worlds.
class PhysicsTest : public testsupport::EngineTest {
protected:
    static constexpr float kFixed = 0.02f;

    // Each frame lasts exactly one physics step, so 50 steps are one second.
    void Steps(int count) { Step(count, kFixed); }

    engine::GameObject* Object(const std::string& name, const glm::vec3& position, const std::string& tag = "Untagged") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->SetTag(tag);
        return go;
    }
    // The size is in full edge lengths: a box of 1 centred at y = 0.5 reaches from 0 to 1.
    engine::BoxCollider* Box(engine::GameObject* go, const glm::vec3& size, bool trigger = false) {
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }
    engine::SphereCollider* Ball(engine::GameObject* go, float radius, bool trigger = false) {
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(trigger);
        return sphere;
    }
    engine::Rigidbody* Body(engine::GameObject* go, bool kinematic = false, float mass = 1.0f) {
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(kinematic);
        rb->SetMass(mass);
        return rb;
    }
    // Only the object given here reports, so a collision shows up from both sides only if both are
    // listened to.
    HookLog* Listen(engine::GameObject* go) {
        auto* hook = go->AddComponent<HookLog>();
        hook->log = &log;
        return hook;
    }
    /// Static ground: a 20 x 1 x 20 box whose top is at y = 0.
    engine::GameObject* Ground() {
        // It gets a collider but no Rigidbody, which is what makes it static.
        engine::GameObject* ground = Object("Ground", {0, -0.5f, 0}, "Ground");
        Box(ground, {20, 1, 20});
        return ground;
    }

    // The builders and listeners only add to this list, so lines pile up over the whole test.
    std::vector<std::string> log;
};

}  // namespace physicstest
