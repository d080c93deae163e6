#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btEmptyShape;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btManifoldPoint;
struct btBroadphasePair;
struct btDispatcherInfo;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class PhysicsModule;
class Rigidbody;

namespace internal {

struct BodyProxy;

/// How a collision object moves, for the rules of which pairs report anything.
enum class Motion : uint8_t { Static, Kinematic, Dynamic };

/// The world's record of one enabled collider.
struct ColliderProxy {
    Collider* collider = nullptr;
    uint64_t serial = 0;
    BodyProxy* body = nullptr;                   // the body it moves with, if any
    std::unique_ptr<btCollisionShape> shape;     // at the scale it was built for
    std::unique_ptr<btCollisionObject> object;   // own object (static or trigger); null inside a body
    int childIndex = -1;                         // position in the body's shape
    uint64_t version = ~0ull;                    // transform version last pushed to Bullet
    glm::vec3 scale{1.0f};
    int layer = 0;
    bool trigger = false;
    bool needsRebuild = true;
    Motion motion = Motion::Static;
};

/// The world's record of one enabled Rigidbody.
struct BodyProxy {
    Rigidbody* rigidbody = nullptr;
    uint64_t serial = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<ColliderProxy*> solids;  // colliders that shape it, in serial order
    std::vector<ColliderProxy*> triggers;  // trigger colliders that ride along
    uint64_t version = ~0ull;
    glm::vec3 preStepVelocity{0.0f};
    int layer = 0;
    Motion motion = Motion::Dynamic;
    bool needsRebuild = true;
    bool inWorld = false;
};

/// One Bullet world with the engine's bookkeeping: colliders and bodies registered while
/// enabled, transforms pushed in before a step and dynamic poses written back after it, and
/// contacts compared step to step to find enters and exits. Callbacks are gathered from the
/// manifolds after Bullet's step and delivered once it has returned; the world is locked
/// against a second step while it steps or delivers.
///
/// A trigger needs no contact points, only whether it overlaps: a pair of a trigger and a
/// convex shape skips Bullet's manifolds, and the world measures it at the moment Bullet
/// would have (its collision pass) with the same rules: it enters once the shapes meet and
/// stays until they are apart by more than the manifold's breaking threshold.
class PhysicsWorld {
public:
    PhysicsWorld(PhysicsModule& module, std::string name);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const std::string& name() const { return _name; }
    size_t ProxyCount() const { return _colliders.size() + _bodies.size(); }

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    /// The collider's shape, trigger flag or material changed.
    void Changed(Collider& collider);
    void Register(Rigidbody& rigidbody);
    void Unregister(Rigidbody& rigidbody);
    /// Mass, kinematic flag, gravity, drag or constraints changed.
    void Changed(Rigidbody& rigidbody);
    /// The live Bullet body, everything synced first (null when the body is not registered).
    btRigidBody* Realize(Rigidbody& rigidbody);

    /// Pushes pending registrations and transforms moved by code into Bullet.
    void Sync();
    /// Builds what registrations are pending, without looking at transforms.
    void FlushRegistrations();
    /// One step of dt seconds, then the callbacks. False when refused (already stepping).
    bool Step(float dt);
    bool IsStepping() const { return _stepping; }

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                 bool hitTriggers, RaycastHit* hit);
    void OverlapSphere(const glm::vec3& center, float radius, int layerMask, bool hitTriggers,
                       std::vector<Collider*>& out);

    void SetGravity(const glm::vec3& gravity);
    /// The layer matrix changed: every pair is tested again.
    void RefreshFilters();

    /// Which collider a Bullet object (and child shape index) stands for.
    ColliderProxy* ColliderAt(const btCollisionObject* object, int childIndex) const;

private:
    struct Touch;
    struct Event;

    void MarkDirty(ColliderProxy& proxy);
    void MarkDirty(BodyProxy& proxy);
    void Resolve(ColliderProxy& proxy);
    void Detach(ColliderProxy& proxy);
    void Rebuild(BodyProxy& proxy);
    void ApplyBodyProperties(BodyProxy& proxy);
    void MakeOwnObject(ColliderProxy& proxy);
    void SyncPoses();
    bool SyncLayer(btCollisionObject* object, int& cachedLayer, int layer);
    void PushColliderPose(ColliderProxy& proxy);
    void PushBodyPose(BodyProxy& proxy);
    void UpdateChildPoses(BodyProxy& proxy);
    void WriteBack();
    void Gather();
    void AddContact(ColliderProxy* a, ColliderProxy* b, const btManifoldPoint& point, bool flipped, size_t firstOfManifold);
    /// Bullet's collision pass calls it for every pair; triggers are measured here.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    void MeasureOverlap(const btCollisionObject* o0, const btCollisionObject* o1);
    void AddOverlap(ColliderProxy* a, ColliderProxy* b, float separation);
    void Diff();
    void QueueEvent(int kind, const Touch& touch);
    void Deliver();
    void DeliverOne(const Event& event);
    void Forget(ColliderProxy& proxy);
    BodyProxy* FindBody(const Collider& collider) const;
    glm::vec3 VelocityOf(const ColliderProxy& proxy) const;

    PhysicsModule& _module;
    std::string _name;
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;

    std::vector<std::unique_ptr<ColliderProxy>> _colliders;
    std::vector<std::unique_ptr<BodyProxy>> _bodies;
    std::vector<ColliderProxy*> _dirtyColliders;
    std::vector<BodyProxy*> _dirtyBodies;
    uint64_t _nextSerial = 1;
    bool _stepping = false;
    bool _filtersDirty = false;

    std::vector<Touch> _touching;
    std::vector<Touch> _current;
    std::vector<Touch> _overlaps;  // trigger pairs measured in this step's collision pass
    std::vector<ContactPoint> _contactPool;
    std::vector<Event> _events;
};

}  // namespace internal
}  // namespace engine
