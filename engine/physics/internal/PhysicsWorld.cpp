/*
 * Keeps a Bullet world in step with the engine's colliders and rigidbodies, advances it, and turns
 * touching pairs into enter, stay and exit hooks. Registering or changing a component queues its
 * proxy; FlushRegistrations builds the Bullet objects later, colliders before bodies. A step runs
 * Sync, the simulation, WriteBack, Gather (which ends in Diff) and Deliver, in that order, and the
 * queries call Sync first. Trigger overlaps between convex shapes are measured in the near
 * callback, other contacts come from Bullet's manifolds, and both end up in one sorted list that
 * is compared with the previous step's. Bullet objects refer back to their proxies through the
 * user pointer.
 */
#include "engine/physics/internal/PhysicsWorld.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ConvexDistance.h"
#include "engine/util/VectorMath.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::internal {

namespace {

// The user index tells which proxy type the user pointer holds. Casts of that pointer depend on
// it, so the two must be set together.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;
// Bullet wants a finite ray; nothing in a level is this far away.
constexpr float kMaxRayDistance = 100000.0f;
// Bodies this slow for Bullet's sleep delay go to sleep.
constexpr float kSleepThreshold = 0.2f;

// Collision kinds carry velocities, and enter and stay also carry contact points; trigger kinds
// carry neither (see QueueEvent).
enum EventKind { kTriggerEnter, kTriggerStay, kTriggerExit, kCollisionEnter, kCollisionStay, kCollisionExit };

// The platform averages friction and bounciness of the two surfaces; Bullet multiplies.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Friction of 0.2 against 0.6 gives 0.4, where a product would give 0.12.
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// What the pair filter needs to know about one side, whichever kind of proxy stands behind the
// Bullet object.
struct ObjectInfo {
    int layer = 0;
    bool trigger = false;
    Motion motion = Motion::Static;
    const BodyProxy* body = nullptr;
};

// The user pointer must not be null here; callers check it first.
ObjectInfo InfoOf(const btCollisionObject* object) {
    if (object->getUserIndex() == kBodyObject) {
        auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
        // A body's own object is built from its solid colliders alone, so it is never a trigger.
        // It names itself as the body, which lets the filter match it with triggers riding on it.
        return {body->layer, false, body->motion, body};
    }
    auto* collider = static_cast<const ColliderProxy*>(object->getUserPointer());
    return {collider->layer, collider->trigger, collider->motion, collider->body};
}

// Which pairs are worth testing at all: the layer matrix, and the platform's rule that a
// trigger reports unless both sides are static and a collision reports only when one side is
// dynamic. Colliders of one body never meet each other.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(PhysicsModule& module) : _module(module) {}

    // Bullet asks this when it forms a pair and then keeps the pair, so a later change of layer or
    // motion takes effect only after refreshBroadphaseProxy.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        if (!o0 || !o1 || !o0->getUserPointer() || !o1->getUserPointer()) return false;
        ObjectInfo a = InfoOf(o0);
        ObjectInfo b = InfoOf(o1);
        // The null test matters: two colliders without a body both have a null body and must still
        // be able to meet.
        if (a.body && a.body == b.body) return false;
        if (!_module.LayersCollide(a.layer, b.layer)) return false;
        if (a.trigger || b.trigger) return !(a.motion == Motion::Static && b.motion == Motion::Static);
        return a.motion == Motion::Dynamic || b.motion == Motion::Dynamic;
    }

private:
    PhysicsModule& _module;
};

// The centre goes through the full transform, scale included, but a Bullet pose holds no scale.
// That is why the scale is built into the shape and a scale change needs a new one.
btTransform ColliderPose(const Collider& collider, const glm::vec3& center) {
    Transform* t = collider.transform();
    return ToBullet(t->TransformPoint(center), t->rotation());
}

bool IsIdentity(const btTransform& t) {
    const btScalar kEpsilon = btScalar(1e-5);
    // The length is squared, so the tolerance is too. The sign of w is ignored because q and -q
    // are the same rotation; |w| within 1e-5 of 1 allows a turn of about half a degree.
    return t.getOrigin().length2() < kEpsilon * kEpsilon &&
           std::abs(std::abs(t.getRotation().w()) - btScalar(1)) < kEpsilon;
}

// The dispatcher of a world, so Bullet's collision pass can reach the world it serves.
class WorldDispatcher : public btCollisionDispatcher {
public:
    WorldDispatcher(btCollisionConfiguration* configuration, PhysicsWorld* world)
        : btCollisionDispatcher(configuration), world(world) {}
    // The near callback is a plain function that receives just the dispatcher, and this pointer is
    // its way back to the world.
    PhysicsWorld* world;
};

bool IsTriggerObject(const btCollisionObject* object) {
    return object->getUserIndex() == kColliderObject && static_cast<const ColliderProxy*>(object->getUserPointer())->trigger;
}

// Convex shapes (or a body's compound of them, or its empty stand-in) are measured by the
// world; a triangle mesh keeps Bullet's own test.
bool Measurable(const btCollisionShape* shape) {
    // An empty shape counts as measurable and later yields no parts, so a body without solid
    // colliders overlaps nothing.
    if (shape->isConvex() || shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) return true;
    if (!shape->isCompound()) return false;
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        // The check goes one level deep: a compound inside a compound is not convex, so the pair
        // is left to Bullet.
        if (!compound->getChildShape(i)->isConvex()) return false;
    }
    return true;
}

// Both shapes must be measurable. One mesh in the pair sends the whole pair to Bullet's default
// test, and its contacts then arrive through manifolds.
bool MeasuredByWorld(const btCollisionObject* o0, const btCollisionObject* o1) {
    if (!o0->getUserPointer() || !o1->getUserPointer()) return false;
    return (IsTriggerObject(o0) || IsTriggerObject(o1)) && Measurable(o0->getCollisionShape()) &&
           Measurable(o1->getCollisionShape());
}

bool ColliderUsable(const Collider* collider) {
    return collider && !collider->IsDestroyPending() && collider->gameObject() &&
           !collider->gameObject()->IsDestroyPending();
}

}  // namespace

// One pair of colliders found close together in a step. The lower serial is side A, so the same
// pair looks the same in each step and can be matched in Diff.
struct PhysicsWorld::Touch {
    struct Point {
        glm::vec3 point;
        glm::vec3 normalTowardA;
        // Negative when the surfaces overlap, positive for a gap.
        float distance;
    };

    // Copies of the colliders' serials. Sorting by them rather than by address keeps the order of
    // events independent of where the proxies lie in memory.
    uint64_t keyA = 0;
    uint64_t keyB = 0;
    ColliderProxy* a = nullptr;
    ColliderProxy* b = nullptr;
    bool trigger = false;
    // Set in Diff on near misses. They are erased after the walk, so indexes stay valid during it.
    bool dropped = false;
    float minDistance = 0.0f;
    // How many entries of points are filled; the rest hold nothing meaningful.
    uint8_t count = 0;
    std::array<Point, 4> points{};

    /// A pair that touches, its colliders in serial order.
    static Touch Between(ColliderProxy* a, ColliderProxy* b, bool trigger, float distance) {
        Touch touch;
        touch.keyA = a->serial;
        touch.keyB = b->serial;
        touch.a = a;
        touch.b = b;
        touch.trigger = trigger;
        touch.minDistance = distance;
        return touch;
    }

    // Orders by A and then by B: (3, 9) comes before (4, 1), and (3, 5) before (3, 9).
    bool operator<(const Touch& o) const { return keyA != o.keyA ? keyA < o.keyA : keyB < o.keyB; }
    bool SamePair(const Touch& o) const { return keyA == o.keyA && keyB == o.keyB; }
};

// A queued notification. Hooks of earlier events can destroy or re-register colliders, so it holds
// Refs and serials rather than proxy pointers, and DeliverOne checks both before sending.
struct PhysicsWorld::Event {
    int kind = kTriggerEnter;
    Ref<Collider> a;
    Ref<Collider> b;
    uint64_t serialA = 0;
    uint64_t serialB = 0;
    glm::vec3 velocityA{0.0f};
    glm::vec3 velocityB{0.0f};
    std::vector<Touch::Point> points;
};

PhysicsWorld::PhysicsWorld(PhysicsModule& module, std::string name) : _module(module), _name(std::move(name)) {
    // These two callbacks are Bullet globals, so they apply to all Bullet worlds in the process.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<WorldDispatcher>(_configuration.get(), this);
    // NearCallback casts the dispatcher to WorldDispatcher, so it must be installed on that type
    // alone.
    _dispatcher->setNearCallback(&PhysicsWorld::NearCallback);
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get());
    _filter = std::make_unique<PairFilter>(module);
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    // Bullet now refreshes the boxes of active objects only. Code that moves an object must call
    // updateSingleAabb itself, or a resting object keeps its old box.
    _world->setForceUpdateAllAabbs(false);
    _world->setGravity(ToBullet(module.gravity()));
}

PhysicsWorld::~PhysicsWorld() {
    // Components outliving the world (engine teardown) must not reach back into it.
    for (auto& proxy : _colliders) {
        // The Bullet world holds raw pointers, so objects leave it before their proxies free them.
        if (proxy->object) _world->removeCollisionObject(proxy->object.get());
        proxy->collider->_world = nullptr;
        proxy->collider->_proxy = nullptr;
    }
    for (auto& proxy : _bodies) {
        if (proxy->inWorld) _world->removeRigidBody(proxy->body.get());
        proxy->rigidbody->_world = nullptr;
        proxy->rigidbody->_proxy = nullptr;
    }
    // Bodies go before colliders, because their Bullet bodies and compounds point at shapes the
    // collider proxies own.
    _bodies.clear();
    _colliders.clear();
}

// Registration -----------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
    // Registering twice changes nothing. The first call queues the collider and builds no Bullet
    // object until the next flush.
    if (collider._proxy) return;
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &collider;
    // Colliders and bodies share one rising counter. A collider that is registered again gets a
    // new serial, which is how DeliverOne recognises events meant for its earlier registration.
    proxy->serial = _nextSerial++;
    collider._world = this;
    collider._proxy = proxy.get();
    _dirtyColliders.push_back(proxy.get());
    _colliders.push_back(std::move(proxy));
}

void PhysicsWorld::Unregister(Collider& collider) {
    ColliderProxy* proxy = collider._proxy;
    if (!proxy || collider._world != this) return;
    // The remembered touches hold raw proxy pointers, so they must go before the proxy does. The
    // pairs end silently, with no exit event.
    Forget(*proxy);
    Detach(*proxy);
    // The queue holds raw pointers too, and an entry left behind would be resolved after the proxy
    // was freed.
    std::erase(_dirtyColliders, proxy);
    collider._world = nullptr;
    collider._proxy = nullptr;
    // Freeing the proxy comes last, once neither the body, the queue nor the component refers to
    // it.
    std::erase_if(_colliders, [&](const auto& p) { return p.get() == proxy; });
}

void PhysicsWorld::Changed(Collider& collider) {
    if (collider._proxy && collider._world == this) MarkDirty(*collider._proxy);
}

void PhysicsWorld::Register(Rigidbody& rigidbody) {
    if (rigidbody._proxy) return;
    auto proxy = std::make_unique<BodyProxy>();
    proxy->rigidbody = &rigidbody;
    proxy->serial = _nextSerial++;
    rigidbody._world = this;
    rigidbody._proxy = proxy.get();
    _dirtyBodies.push_back(proxy.get());
    _bodies.push_back(std::move(proxy));
    // Colliders already in the world under this object now move with the body.
    for (Collider* c : rigidbody.gameObject()->GetComponentsInChildren<Collider>(true)) {
        // Each is resolved again at the next flush, where FindBody can now pick this body.
        if (c->_proxy && c->_world == this) MarkDirty(*c->_proxy);
    }
}

void PhysicsWorld::Unregister(Rigidbody& rigidbody) {
    BodyProxy* proxy = rigidbody._proxy;
    if (!proxy || rigidbody._world != this) return;
    // Its colliders stay and become static (or find another body) at the next sync.
    auto riders = proxy->solids;
    // The walk uses a copy of both lists, because Detach erases from the originals.
    riders.insert(riders.end(), proxy->triggers.begin(), proxy->triggers.end());
    for (ColliderProxy* c : riders) {
        Detach(*c);
        MarkDirty(*c);
    }
    if (proxy->inWorld) _world->removeRigidBody(proxy->body.get());
    // Kept on the component so that a body built for it later starts at this speed (see Rebuild).
    // It is zero if no Bullet body had been built.
    rigidbody._velocity = ToGlm(proxy->body ? proxy->body->getLinearVelocity() : btVector3(0, 0, 0));
    // This must follow the loop above, since each Detach may put the body back in the queue.
    std::erase(_dirtyBodies, proxy);
    rigidbody._world = nullptr;
    rigidbody._proxy = nullptr;
    std::erase_if(_bodies, [&](const auto& p) { return p.get() == proxy; });
}

void PhysicsWorld::Changed(Rigidbody& rigidbody) {
    if (rigidbody._proxy && rigidbody._world == this) MarkDirty(*rigidbody._proxy);
}

// Gives callers a live Bullet body at once instead of after the next sync. It does so by flushing
// all pending work in the world, not just this body's, and returns null if the rigidbody is not
// registered here.
btRigidBody* PhysicsWorld::Realize(Rigidbody& rigidbody) {
    if (!rigidbody._proxy || rigidbody._world != this) return nullptr;
    FlushRegistrations();
    BodyProxy* proxy = rigidbody._proxy;
    return proxy && proxy->inWorld ? proxy->body.get() : nullptr;
}

void PhysicsWorld::MarkDirty(ColliderProxy& proxy) {
    // The flag also means "already queued", so a proxy changed many times between flushes is not
    // queued again.
    if (proxy.needsRebuild) return;
    proxy.needsRebuild = true;
    _dirtyColliders.push_back(&proxy);
}

void PhysicsWorld::MarkDirty(BodyProxy& proxy) {
    if (proxy.needsRebuild) return;
    proxy.needsRebuild = true;
    _dirtyBodies.push_back(&proxy);
}

// Building Bullet objects ------------------------------------------------------------------

BodyProxy* PhysicsWorld::FindBody(const Collider& collider) const {
    for (Transform* t = collider.transform(); t; t = t->parent()) {
        // The search starts at the collider's own object and the nearest match wins. A rigidbody
        // not registered in this world is passed over, so one further up can still carry the
        // collider; with none, the collider is static.
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->_proxy && rb->_world == this) {
            return rb->_proxy;
        }
    }
    return nullptr;
}

// Undoes what Resolve set up, in both directions: the collider's own object and its place in a
// body. It does nothing harmful when neither exists, so Resolve can call it first every time.
void PhysicsWorld::Detach(ColliderProxy& proxy) {
    if (proxy.object) {
        _world->removeCollisionObject(proxy.object.get());
        proxy.object.reset();
    }
    if (BodyProxy* body = proxy.body) {
        std::erase(body->triggers, &proxy);
        // Only solids are part of the body's shape. Triggers have an object of their own, so
        // erasing one leaves that shape alone.
        if (std::erase(body->solids, &proxy) > 0 && body->body) {
            // The body must not point at a shape about to be freed, even for a moment.
            btCollisionShape* current = body->body->getCollisionShape();
            if (body->compound && current == body->compound.get()) {
                // Bullet fills the gap with the last child, so child numbers may stop matching the
                // solids list until the body is rebuilt. The MarkDirty below sees to that.
                body->compound->removeChildShape(proxy.shape.get());
            } else if (current == proxy.shape.get()) {
                // A Bullet body must always have a shape, so an empty one takes over until the
                // rebuild.
                if (!body->empty) body->empty = std::make_unique<btEmptyShape>();
                body->body->setCollisionShape(body->empty.get());
            }
        }
        MarkDirty(*body);
        proxy.body = nullptr;
    }
    proxy.childIndex = -1;
}

void PhysicsWorld::Resolve(ColliderProxy& proxy) {
    proxy.needsRebuild = false;
    Collider& collider = *proxy.collider;
    // The old object and body must let go first, because assigning the new shape below frees the
    // one they point at.
    Detach(proxy);
    Transform* t = collider.transform();
    proxy.scale = t->lossyScale();
    proxy.shape = collider.CreateShape(proxy.scale);
    proxy.trigger = collider.isTrigger();
    proxy.layer = collider.gameObject()->layer();
    // The scale and version this build is based on. Later syncs compare against them to see
    // whether the transform has changed.
    proxy.version = t->Version();
    // Without a shape the collider joins no body and has no object, so it takes no part until
    // something marks it dirty again.
    if (!proxy.shape) return;  // the collider logged why
    BodyProxy* body = FindBody(collider);
    proxy.body = body;
    // The body may itself be waiting for a rebuild, so this can be out of date. Rebuild sets it
    // again after reading the rigidbody.
    proxy.motion = body ? body->motion : Motion::Static;
    if (body && !proxy.trigger) {
        // Solids stay sorted by serial whatever order they are resolved in: 5 goes between 3 and
        // 8. The first one supplies the body's friction and bounciness, so the order has visible
        // effects.
        auto at = std::lower_bound(body->solids.begin(), body->solids.end(), &proxy,
                                   [](const ColliderProxy* a, const ColliderProxy* b) { return a->serial < b->serial; });
        body->solids.insert(at, &proxy);
        MarkDirty(*body);
        return;
    }
    // A trigger on a body still gets its own object, since a compound could not leave some of its
    // children without contact response.
    if (body) body->triggers.push_back(&proxy);
    MakeOwnObject(proxy);
}

void PhysicsWorld::MakeOwnObject(ColliderProxy& proxy) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(proxy.shape.get());
    int flags = object->getCollisionFlags();
    // Overlaps are still found, but the solver does not push anything apart.
    if (proxy.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // On a body the object counts as kinematic even if the body is dynamic, because its pose is
    // copied from the transform and not computed by the solver.
    flags |= proxy.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object->setCollisionFlags(flags);
    // Triggers are always tested, so a static volume sees a sleeping or kinematic visitor.
    // Other static objects sleep, as Bullet's own static bodies do: their boxes are updated
    // only when code moves them.
    object->setActivationState(proxy.trigger || proxy.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    object->setFriction(proxy.collider->friction());
    object->setRestitution(proxy.collider->bounciness());
    // Both must be set before the object is added, since the pair filter reads them and turns away
    // objects without a user pointer.
    object->setUserPointer(&proxy);
    object->setUserIndex(kColliderObject);
    object->setWorldTransform(ColliderPose(*proxy.collider, proxy.collider->ShapeCenter()));
    _world->addCollisionObject(object.get());
    proxy.object = std::move(object);
}

void PhysicsWorld::Rebuild(BodyProxy& proxy) {
    proxy.needsRebuild = false;
    Rigidbody& rb = *proxy.rigidbody;
    if (proxy.inWorld) {
        // Bullet sorts a body by its flags when it is added, so the body leaves while shape, mass
        // and flags change and is added again below.
        _world->removeRigidBody(proxy.body.get());
        proxy.inWorld = false;
    }
    Transform* bodyTransform = rb.transform();
    // The transform is the source here, not the pose Bullet last held, so code changes made since
    // the last step are kept.
    btTransform pose = ToBullet(bodyTransform->position(), bodyTransform->rotation());
    btTransform inverse = pose.inverse();

    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    if (proxy.solids.empty()) {
        if (!proxy.empty) proxy.empty = std::make_unique<btEmptyShape>();
        shape = proxy.empty.get();
    } else {
        std::vector<btTransform> locals;
        for (ColliderProxy* c : proxy.solids) {
            // World pose into body space: for an unturned body at (10, 0, 0), a centre at (10, 2,
            // 0) becomes (0, 2, 0).
            locals.push_back(inverse * ColliderPose(*c->collider, c->collider->ShapeCenter()));
        }
        // A single shape sitting exactly on the body is used directly, which spares the compound.
        // With any offset a compound is needed, as a bare shape cannot hold one.
        if (proxy.solids.size() == 1 && IsIdentity(locals[0])) {
            shape = proxy.solids[0]->shape.get();
            proxy.solids[0]->childIndex = 0;
        } else {
            // The first argument gives the compound a bounding tree over its children, the second
            // reserves room for them.
            compound = std::make_unique<btCompoundShape>(true, static_cast<int>(proxy.solids.size()));
            for (size_t i = 0; i < proxy.solids.size(); ++i) {
                compound->addChildShape(locals[i], proxy.solids[i]->shape.get());
                // Child i is solids[i]. ColliderAt and UpdateChildPoses rely on this match to get
                // from a Bullet index to a collider.
                proxy.solids[i]->childIndex = static_cast<int>(i);
            }
            shape = compound.get();
        }
    }
    if (!proxy.body) {
        // There is no motion state, because poses are pushed and read directly. The mass of 1
        // lasts until ApplyBodyProperties sets the real one.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        proxy.body = std::make_unique<btRigidBody>(info);
        proxy.body->setUserPointer(&proxy);
        proxy.body->setUserIndex(kBodyObject);
        // The component's velocities count at the first build only; later rebuilds keep the
        // velocity the Bullet body already has.
        proxy.body->setLinearVelocity(ToBullet(rb._velocity));
        proxy.body->setAngularVelocity(ToBullet(rb._angularVelocity));
    } else {
        proxy.body->setCollisionShape(shape);
    }
    proxy.compound = std::move(compound);  // the old compound goes only now the body has let go
    proxy.body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between the two poses, so
    // making them equal keeps the rebuild from looking like movement.
    proxy.body->setInterpolationWorldTransform(pose);
    // This must come before addRigidBody, which chooses collision groups from the flags and sets
    // off the pair filter, and that reads the proxy's layer and motion.
    ApplyBodyProperties(proxy);
    _world->addRigidBody(proxy.body.get());
    // With world gravity disabled, addRigidBody leaves the body's gravity as it was, so a pull
    // from before useGravity was turned off has to be cleared by hand.
    if (!rb.useGravity() && !rb.isKinematic()) proxy.body->setGravity(btVector3(0, 0, 0));
    proxy.inWorld = true;
    proxy.version = bodyTransform->Version();
    for (ColliderProxy* c : proxy.solids) {
        c->motion = proxy.motion;
        // The new shape already includes these poses; noting the versions keeps the next sync from
        // treating them as moves.
        c->version = c->collider->transform()->Version();
    }
    for (ColliderProxy* c : proxy.triggers) {
        if (c->motion != proxy.motion) {
            c->motion = proxy.motion;
            // Pairs formed under the old motion may no longer be wanted, or new ones may be, so
            // the filter has to run again for this object.
            if (c->object) _world->refreshBroadphaseProxy(c->object.get());
        }
    }
}

void PhysicsWorld::ApplyBodyProperties(BodyProxy& proxy) {
    Rigidbody& rb = *proxy.rigidbody;
    btRigidBody& body = *proxy.body;
    proxy.layer = rb.gameObject()->layer();
    proxy.motion = rb.isKinematic() ? Motion::Kinematic : Motion::Dynamic;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    // Tells Bullet whether to apply the world's gravity when the body is added or the world's
    // gravity changes.
    body.setFlags(rb.useGravity() ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (rb.isKinematic()) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass means immovable to Bullet, so contacts cannot push a kinematic body.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        // The floor keeps a dynamic body with a mass of zero or less from turning static.
        float mass = std::max(rb.mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        // An empty shape has no inertia to offer. The value is 2/5 of mass times radius squared:
        // with a radius of 0.5 that is 0.1 times the mass, so the body can still turn.
        if (body.getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE) {
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a half-metre ball's
        } else {
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        body.setMassProps(mass, inertia);
        // The forced form is needed because Bullet's plain setter cannot leave
        // DISABLE_DEACTIVATION, which a body keeps from time spent as kinematic.
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    // The world-space inertia is worked out from the pose and the mass properties, so both must
    // already be set.
    body.updateInertiaTensor();
    // The platform's drag takes off a fraction of the velocity per second; Bullet's damping
    // keeps (1 - d) per second.
    body.setDamping(1.0f - std::exp(-std::max(rb.drag(), 0.0f)), 1.0f - std::exp(-std::max(rb.angularDrag(), 0.0f)));
    int c = rb.constraints();
    // A factor of 0 cancels forces and impulses along that world axis. Freezing position Y alone
    // gives (1, 0, 1).
    body.setLinearFactor(btVector3(c & RigidbodyConstraints::kFreezePositionX ? 0 : 1,
                                   c & RigidbodyConstraints::kFreezePositionY ? 0 : 1,
                                   c & RigidbodyConstraints::kFreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(c & RigidbodyConstraints::kFreezeRotationX ? 0 : 1,
                                    c & RigidbodyConstraints::kFreezeRotationY ? 0 : 1,
                                    c & RigidbodyConstraints::kFreezeRotationZ ? 0 : 1));
    body.setSleepingThresholds(kSleepThreshold, kSleepThreshold);
    // The platform leaves gyroscopic effects out, and they cost a good share of a step.
    body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    // Bullet keeps one friction and one restitution per object, so the solid with the lowest
    // serial speaks for the whole body.
    if (!proxy.solids.empty()) {
        body.setFriction(proxy.solids[0]->collider->friction());
        body.setRestitution(proxy.solids[0]->collider->bounciness());
    }
    if (rb.collisionDetectionMode() == CollisionDetectionMode::Continuous && !proxy.solids.empty()) {
        btVector3 min, max;
        // Measured with no rotation, so the thickness does not depend on how the body happens to
        // be turned.
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
        btVector3 size = max - min;
        float smallest = std::min({size.x(), size.y(), size.z()});
        // Bullet sweeps the body only when one step moves it further than this. Extents of 1, 0.2
        // and 2 give a threshold of 0.1 and a swept sphere of radius 0.08, small enough to fit
        // inside the thinnest side.
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        // A threshold of zero turns the sweep off, which matters when the mode was Continuous
        // before.
        body.setCcdMotionThreshold(0.0f);
    }
}

void PhysicsWorld::FlushRegistrations() {
    if (_filtersDirty) {
        _filtersDirty = false;
        for (int i = 0; i < _world->getNumCollisionObjects(); ++i) {
            // Bullet drops the object's pairs and forms them again, which puts each one through
            // the filter with the new rules.
            _world->refreshBroadphaseProxy(_world->getCollisionObjectArray()[i]);
        }
    }
    // Resolving a collider may dirty its body, and rebuilding a body never dirties a collider.
    while (!_dirtyColliders.empty()) {
        // The queue is swapped out first, because pushing to a vector while walking it would break
        // the loop. Anything queued meanwhile is picked up by the next round.
        std::vector<ColliderProxy*> batch;
        batch.swap(_dirtyColliders);
        for (ColliderProxy* p : batch) {
            if (p->needsRebuild) Resolve(*p);
        }
    }
    std::vector<BodyProxy*> bodies;
    // Bodies come after all colliders, so a body that gained five colliders is rebuilt once with
    // its final list.
    bodies.swap(_dirtyBodies);
    for (BodyProxy* b : bodies) {
        if (b->needsRebuild) Rebuild(*b);
    }
}

// Keeping Bullet and the transforms in step ------------------------------------------------

void PhysicsWorld::Sync() {
    FlushRegistrations();
    // Poses are synced after the first flush, so new objects exist by then.
    SyncPoses();
    FlushRegistrations();  // scale changes found while syncing rebuild their shapes
}

bool PhysicsWorld::SyncLayer(btCollisionObject* object, int& cachedLayer, int layer) {
    if (cachedLayer == layer) return false;
    // The caller passes the proxy's own layer field by reference, and the filter reads that field
    // during the refresh, so it must be updated first.
    cachedLayer = layer;
    _world->refreshBroadphaseProxy(object);
    return true;
}

void PhysicsWorld::SyncPoses() {
    for (auto& owned : _bodies) {
        BodyProxy& b = *owned;
        // A body awaiting its rebuild is skipped, since Rebuild reads the transforms itself.
        if (!b.inWorld || b.needsRebuild) continue;
        GameObject* go = b.rigidbody->gameObject();
        SyncLayer(b.body.get(), b.layer, go->layer());
        // Comparing versions keeps unmoved objects cheap. WriteBack records the version after its
        // own writes, so what is left here are moves made by other code.
        if (go->transform()->Version() != b.version) PushBodyPose(b);
        UpdateChildPoses(b);
    }
    for (auto& owned : _colliders) {
        ColliderProxy& c = *owned;
        // Solids on a body have no object of their own and were handled by UpdateChildPoses above.
        if (!c.object || c.needsRebuild) continue;
        SyncLayer(c.object.get(), c.layer, c.collider->gameObject()->layer());
        if (c.collider->transform()->Version() != c.version) PushColliderPose(c);
    }
}

void PhysicsWorld::PushBodyPose(BodyProxy& proxy) {
    Transform* t = proxy.rigidbody->transform();
    btTransform pose = ToBullet(t->position(), t->rotation());
    proxy.body->setWorldTransform(pose);
    // A dynamic body is teleported: with both poses set there is no apparent movement, and it
    // wakes to react to its new place. A kinematic one keeps its old interpolation pose, from
    // which Bullet works out the velocity it pushes others with.
    if (proxy.motion == Motion::Dynamic) {
        proxy.body->setInterpolationWorldTransform(pose);
        proxy.body->activate(true);
    }
    // The box must follow at once, or a ray cast before the next step would miss the body at its
    // new place.
    _world->updateSingleAabb(proxy.body.get());
    proxy.version = t->Version();
}

void PhysicsWorld::UpdateChildPoses(BodyProxy& proxy) {
    bool moved = false;
    Transform* bodyTransform = proxy.rigidbody->transform();
    for (ColliderProxy* c : proxy.solids) {
        Transform* t = c->collider->transform();
        if (t->Version() == c->version) continue;
        c->version = t->Version();
        // The scale is part of the shape, so moving the child is not enough and the collider must
        // be resolved again.
        if (t->lossyScale() != c->scale) {
            MarkDirty(*c);
            continue;
        }
        // A collider on the body's own object cannot move against it.
        if (t != bodyTransform) moved = true;
    }
    if (!moved) return;
    // A child moved against its body: bring the body's shape up to date.
    btTransform inverse = ToBullet(bodyTransform->position(), bodyTransform->rotation()).inverse();
    // The body uses a bare shape, which cannot be offset. If its one collider has left the body's
    // origin, a rebuild will wrap it in a compound. The list is not empty here, since moved was
    // set by one of its members.
    if (!proxy.compound || proxy.body->getCollisionShape() != proxy.compound.get()) {
        btTransform local = inverse * ColliderPose(*proxy.solids[0]->collider, proxy.solids[0]->collider->ShapeCenter());
        if (!IsIdentity(local)) MarkDirty(proxy);
        return;
    }
    for (size_t i = 0; i < proxy.solids.size(); ++i) {
        Collider& collider = *proxy.solids[i]->collider;
        // The last argument recomputes the compound's bounds. It is true for the final child only,
        // so the work is done once after all children are in place.
        proxy.compound->updateChildTransform(static_cast<int>(i), inverse * ColliderPose(collider, collider.ShapeCenter()),
                                             i + 1 == proxy.solids.size());
    }
    _world->updateSingleAabb(proxy.body.get());
}

void PhysicsWorld::PushColliderPose(ColliderProxy& proxy) {
    Transform* t = proxy.collider->transform();
    proxy.version = t->Version();
    // Resolve will make a new object at the new pose, so placing the old one would be wasted.
    if (t->lossyScale() != proxy.scale) {
        MarkDirty(proxy);
        return;
    }
    proxy.object->setWorldTransform(ColliderPose(*proxy.collider, proxy.collider->ShapeCenter()));
    _world->updateSingleAabb(proxy.object.get());
}

void PhysicsWorld::WriteBack() {
    for (auto& owned : _bodies) {
        BodyProxy& b = *owned;
        // Sleeping bodies have not moved, and kinematic ones follow their transform rather than
        // lead it.
        if (!b.inWorld || b.motion != Motion::Dynamic || !b.body->isActive()) continue;
        const btTransform& pose = b.body->getWorldTransform();
        Transform* t = b.rigidbody->transform();
        t->SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        // Without this the next Sync would take the simulation's own result for a move by code,
        // push it back and wake the body, so nothing would ever come to rest.
        b.version = t->Version();
        // Solids moved along with the body and need no further work. Triggers are left out,
        // because their separate objects still have to follow in the next Sync.
        for (ColliderProxy* c : b.solids) c->version = c->collider->transform()->Version();
    }
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _world->setGravity(ToBullet(gravity));
    for (auto& owned : _bodies) {
        BodyProxy& b = *owned;
        // Bullet's own call passes over sleeping bodies. Setting gravity on each one and waking it
        // keeps a resting body from staying put when, say, gravity is reversed.
        if (!b.inWorld || b.motion != Motion::Dynamic || !b.rigidbody->useGravity()) continue;
        b.body->setGravity(ToBullet(gravity));
        b.body->activate(true);
    }
}

// The refresh waits for the next flush, so changing many layer rules in a row costs one pass over
// the objects.
void PhysicsWorld::RefreshFilters() { _filtersDirty = true; }

// Stepping and callbacks -------------------------------------------------------------------

bool PhysicsWorld::Step(float dt) {
    // The flag stays up during Deliver, so a hook that tries to step the world is refused too.
    if (_stepping) {
        Log::Error("Physics world '{}' is already stepping; a nested step was refused", _name);
        return false;
    }
    _stepping = true;
    Sync();
    // The near callback refills this list during stepSimulation, so it has to start empty.
    _overlaps.clear();
    for (auto& b : _bodies) {
        // After the step the solver has already stopped or bounced the bodies, so the speed at
        // which they met is saved now for the collision events.
        if (b->inWorld) b->preStepVelocity = ToGlm(b->body->getLinearVelocity());
    }
    // Zero substeps makes Bullet advance once by exactly dt, with no fixed-rate splitting or
    // interpolation.
    _world->stepSimulation(dt, 0);
    // Transforms are written before events are delivered, so hooks see the positions after the
    // step.
    WriteBack();
    Gather();
    Deliver();
    _stepping = false;
    return true;
}

// Maps a Bullet object and child index to a collider, or to null if there is none. Contacts,
// overlaps and queries all go through it.
ColliderProxy* PhysicsWorld::ColliderAt(const btCollisionObject* object, int childIndex) const {
    if (!object || !object->getUserPointer()) return nullptr;
    if (object->getUserIndex() == kColliderObject) {
        return static_cast<ColliderProxy*>(object->getUserPointer());
    }
    auto* body = static_cast<BodyProxy*>(object->getUserPointer());
    if (body->solids.empty()) return nullptr;
    bool isCompound = body->compound && body->body->getCollisionShape() == body->compound.get();
    // With a bare shape there is one solid, and the index may be -1 or a triangle number, so it is
    // ignored.
    if (!isCompound) return body->solids[0];
    // Also catches -1, which Bullet gives when a contact names no child.
    if (childIndex < 0 || childIndex >= static_cast<int>(body->solids.size())) return nullptr;
    return body->solids[static_cast<size_t>(childIndex)];
}

void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // A pair not measured here must still go through Bullet's default pass, or its bodies would
    // fall through each other.
    if (!MeasuredByWorld(o0, o1)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // As Bullet's own pass: nothing when neither side is awake (a trigger always is).
    if (!o0->isActive() && !o1->isActive()) return;
    static_cast<WorldDispatcher&>(dispatcher).world->MeasureOverlap(o0, o1);
}

namespace {

/// One convex part of a collision object: its own shape, or a child of a body's compound.
struct Part {
    const btCollisionShape* shape;
    btTransform pose;
    // Index in the compound, or -1 for a shape that stands alone; ColliderAt takes it as it is.
    int child;
};

template <class F>
void ForEachPart(const btCollisionObject* object, const btCollisionObject* other, const F& f) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) return;
    if (!shape->isCompound()) {
        f(Part{shape, object->getWorldTransform(), -1});
        return;
    }
    // Like Bullet's compound test: only children whose box meets the other object's box.
    btVector3 otherMin, otherMax;
    // Boxes are compared in world space, so the other object's box is worked out once and reused
    // for all children.
    other->getCollisionShape()->getAabb(other->getWorldTransform(), otherMin, otherMax);
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        btTransform pose = object->getWorldTransform() * compound->getChildTransform(i);
        btVector3 childMin, childMax;
        compound->getChildShape(i)->getAabb(pose, childMin, childMax);
        if (TestAabbAgainstAabb2(childMin, childMax, otherMin, otherMax)) f(Part{compound->getChildShape(i), pose, i});
    }
}

}  // namespace

void PhysicsWorld::MeasureOverlap(const btCollisionObject* o0, const btCollisionObject* o1) {
    // The distance at which Bullet's manifold lets go of its contacts.
    btScalar threshold = gContactBreakingThreshold;
    // With this flag Bullet scales the threshold to the size of the shapes and uses the smaller of
    // the two, so the same is done here.
    if (_dispatcher->getDispatcherFlags() & btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD) {
        threshold = std::min(o0->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                             o1->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold));
    }
    // Tests each part of one object against each part of the other. The same two colliders may be
    // added more than once across calls, and Diff merges them.
    ForEachPart(o0, o1, [&](const Part& p0) {
        ForEachPart(o1, o0, [&](const Part& p1) {
            btScalar separation = ConvexSeparation(*p0.shape, p0.pose, *p1.shape, p1.pose);
            // Small gaps are kept on purpose. With a threshold of 0.02, a gap of 0.01 lets an
            // existing overlap continue but cannot start one, so a pair at the edge does not
            // flicker between enter and exit.
            if (separation > threshold) return;
            ColliderProxy* a = ColliderAt(o0, p0.child);
            ColliderProxy* b = ColliderAt(o1, p1.child);
            if (!a || !b || a == b) return;
            // Lower serial first, as Touch requires, whichever order Bullet gave the objects in.
            if (b->serial < a->serial) std::swap(a, b);
            AddOverlap(a, b, static_cast<float>(separation));
        });
    });
}

void PhysicsWorld::AddOverlap(ColliderProxy* a, ColliderProxy* b, float separation) {
    if (a->motion == Motion::Static && b->motion == Motion::Static) return;
    _overlaps.push_back(Touch::Between(a, b, true, separation));
}

void PhysicsWorld::Gather() {
    _current.clear();
    // Takes over the overlaps measured during the step and hands the emptied buffer back for the
    // next one.
    _current.swap(_overlaps);
    int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
        int count = manifold->getNumContacts();
        // Bullet keeps a manifold for pairs whose boxes meet even when the shapes do not.
        if (count == 0) continue;
        // Marks where this manifold's touches begin, so AddContact searches those and not the
        // whole list.
        size_t first = _current.size();
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& point = manifold->getContactPoint(k);
            // The index names the compound child, so contacts between two bodies are split up by
            // the colliders that made them.
            ColliderProxy* a = ColliderAt(manifold->getBody0(), point.m_index0);
            ColliderProxy* b = ColliderAt(manifold->getBody1(), point.m_index1);
            if (!a || !b || a == b) continue;
            // Remembers the swap, because the normal's direction still follows Bullet's order of
            // the bodies.
            bool flipped = b->serial < a->serial;
            if (flipped) std::swap(a, b);
            AddContact(a, b, point, flipped, first);
        }
    }
    Diff();
}

void PhysicsWorld::AddContact(ColliderProxy* a, ColliderProxy* b, const btManifoldPoint& point, bool flipped,
                              size_t firstOfManifold) {
    // Adds one point to the pair's touch, starting a new touch at the pair's first point in this
    // manifold.
    Touch* touch = nullptr;
    for (size_t i = firstOfManifold; i < _current.size(); ++i) {
        if (_current[i].a == a && _current[i].b == b) touch = &_current[i];
    }
    if (!touch) {
        bool trigger = a->trigger || b->trigger;
        if (trigger && a->motion == Motion::Static && b->motion == Motion::Static) return;
        // A collision is reported only if one side is dynamic, as in the pair filter.
        if (!trigger && a->motion != Motion::Dynamic && b->motion != Motion::Dynamic) return;
        _current.push_back(Touch::Between(a, b, trigger, point.getDistance()));
        touch = &_current.back();
    }
    touch->minDistance = std::min(touch->minDistance, float(point.getDistance()));
    // Points beyond the fourth are not stored, but they have already counted toward the smallest
    // distance.
    if (touch->count < touch->points.size()) {
        // Bullet's normal points from body 1 toward body 0.
        glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
        // Halfway between the two surface points, so the result does not favour either side.
        glm::vec3 mid = (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB())) * 0.5f;
        // Stored so that it points toward side A, which after a swap is Bullet's body 1 and needs
        // the opposite sign.
        touch->points[touch->count++] = {mid, flipped ? -normal : normal, float(point.getDistance())};
    }
}

namespace {

bool AnyHearsCollisionStay(const GameObject* object) {
    if (!object) return false;
    // Asks for the hook by flag, without calling it, so the scan can run for resting pairs in each
    // step.
    for (const auto& c : object->Components()) {
        if (c->HasHook(kHookCollisionStay)) return true;
    }
    return false;
}

// The same objects DeliverOne sends to: the collider's own and its body's.
bool HearsCollisionStay(const ColliderProxy& proxy) {
    const Collider* collider = proxy.collider;
    if (!collider) return false;
    if (AnyHearsCollisionStay(collider->gameObject())) return true;
    const BodyProxy* body = proxy.body;
    return body && body->rigidbody && AnyHearsCollisionStay(body->rigidbody->gameObject());
}

}  // namespace

void PhysicsWorld::Diff() {
    // Sorting puts duplicates next to each other and lets one pass compare this step with the
    // last.
    std::sort(_current.begin(), _current.end());
    // One pair may come from several manifolds (a body's child shapes).
    size_t out = 0;
    // Merges duplicates in place. The write position never passes the read position: (1,2), (1,2),
    // (3,4) shrinks to (1,2), (3,4).
    for (size_t i = 0; i < _current.size(); ++i) {
        if (out > 0 && _current[out - 1].SamePair(_current[i])) {
            Touch& kept = _current[out - 1];
            kept.minDistance = std::min(kept.minDistance, _current[i].minDistance);
            for (uint8_t k = 0; k < _current[i].count && kept.count < kept.points.size(); ++k) {
                kept.points[kept.count++] = _current[i].points[k];
            }
        } else {
            _current[out++] = _current[i];
        }
    }
    _current.resize(out);

    size_t i = 0, j = 0;
    // Walks both sorted lists together. If (1,2) and (3,4) touched before and (1,2) and (5,6)
    // touch now, the result is a stay for (1,2), an exit for (3,4) and an enter for (5,6).
    while (i < _current.size() || j < _touching.size()) {
        if (j == _touching.size() || (i < _current.size() && _current[i] < _touching[j])) {
            // A pair starts touching once the shapes meet; Bullet keeps near misses as well.
            if (_current[i].minDistance <= 0.0f) {
                QueueEvent(_current[i].trigger ? kTriggerEnter : kCollisionEnter, _current[i]);
            } else {
                _current[i].dropped = true;
            }
            ++i;
        } else if (i == _current.size() || _touching[j] < _current[i]) {
            // The exit is built from the old entry, as there is no current one. Its proxies are
            // still alive, because Forget removes the entries of unregistered colliders.
            QueueEvent(_touching[j].trigger ? kTriggerExit : kCollisionExit, _touching[j]);
            ++j;
        } else {
            // The distance is not checked here: a pair that has begun touching goes on until
            // Bullet's threshold lets it go.
            if (_current[i].trigger) {
                QueueEvent(kTriggerStay, _current[i]);
            } else if (HearsCollisionStay(*_current[i].a) || HearsCollisionStay(*_current[i].b)) {
                QueueEvent(kCollisionStay, _current[i]);
            }
            ++i;
            ++j;
        }
    }
    // A near miss must not be remembered as touching, or the next step would send a stay, and
    // later an exit, without an enter.
    std::erase_if(_current, [](const Touch& t) { return t.dropped; });
    _touching.swap(_current);
}

glm::vec3 PhysicsWorld::VelocityOf(const ColliderProxy& proxy) const {
    // A collider with no body, or whose body is not in the world, counts as standing still.
    if (!proxy.body || !proxy.body->inWorld) return glm::vec3(0.0f);
    if (proxy.body->motion == Motion::Dynamic) return proxy.body->preStepVelocity;
    // For a kinematic body this is the velocity Bullet worked out from its movement in the step.
    return ToGlm(proxy.body->body->getLinearVelocity());
}

void PhysicsWorld::QueueEvent(int kind, const Touch& touch) {
    Event e;
    e.kind = kind;
    e.a = touch.a->collider;
    e.b = touch.b->collider;
    e.serialA = touch.a->serial;
    e.serialB = touch.b->serial;
    if (kind == kCollisionEnter || kind == kCollisionStay || kind == kCollisionExit) {
        e.velocityA = VelocityOf(*touch.a);
        e.velocityB = VelocityOf(*touch.b);
    }
    // Copies just the filled points. Exit events get none, since the surfaces have parted.
    if (kind == kCollisionEnter || kind == kCollisionStay) e.points.assign(touch.points.begin(), touch.points.begin() + touch.count);
    _events.push_back(std::move(e));
}

void PhysicsWorld::Forget(ColliderProxy& proxy) {
    std::erase_if(_touching, [&](const Touch& t) { return t.a == &proxy || t.b == &proxy; });
}

namespace {

// Every live component of the object gets the hook; the object may lose components (or
// itself) along the way.
template <class Hook>
void SendTo(GameObject* object, const Ref<Collider>& other, const Hook& hook) {
    // A Ref is held because a hook may destroy the object; it is looked up again on each turn.
    Ref<GameObject> ref(object);
    for (size_t i = 0;; ++i) {
        GameObject* go = ref.Get();
        // The count is read again each time, since hooks can add or remove components during the
        // loop.
        if (!go || !other || i >= go->Components().size()) return;
        Component* c = go->Components()[i].get();
        if (c->isActiveAndEnabled() && !c->IsDestroyPending()) hook(*c, *other.Get());
    }
}

template <class Hook>
void SendToSide(Collider& self, const Ref<Collider>& other, const Hook& hook) {
    GameObject* own = self.gameObject();
    Rigidbody* body = self.attachedRigidbody();
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    // Taken before the first send, because a hook on the collider's own object may destroy the
    // body's object.
    Ref<GameObject> bodyRef(bodyObject);
    SendTo(own, other, hook);
    // When collider and body share an object, a second send would call each hook twice.
    if (bodyObject && bodyObject != own && bodyRef) SendTo(bodyRef.Get(), other, hook);
}

}  // namespace

void PhysicsWorld::Deliver() {
    if (_events.empty()) return;
    std::vector<Event> events;
    // The queue is emptied before any hook runs, so the loop does not depend on it while user code
    // is active.
    events.swap(_events);
    for (const Event& e : events) DeliverOne(e);
}

void PhysicsWorld::DeliverOne(const Event& e) {
    // Only colliders still registered under the same serial: one disabled (even if enabled
    // again) or destroyed since the step gets nothing.
    auto registered = [](Collider* c, uint64_t serial) {
        return ColliderUsable(c) && c->_proxy && c->_proxy->serial == serial && c->gameObject()->activeInHierarchy();
    };
    // Both sides must pass, because the hook of one side is handed the collider of the other.
    auto live = [&] { return registered(e.a.Get(), e.serialA) && registered(e.b.Get(), e.serialB); };
    if (!live()) return;
    // Builds the contact list as one side sees it: the normal points toward the receiver, and this
    // and other swap places for side B.
    auto contacts = [&](bool forA) {
        std::vector<ContactPoint> out;
        for (const Touch::Point& p : e.points) {
            ContactPoint c;
            c.point = p.point;
            c.normal = forA ? p.normalTowardA : -p.normalTowardA;
            c.separation = p.distance;
            c.thisCollider = forA ? e.a.Get() : e.b.Get();
            c.otherCollider = forA ? e.b.Get() : e.a.Get();
            out.push_back(c);
        }
        return out;
    };
    for (int side = 0; side < 2; ++side) {
        // Side A's hooks may have disabled or destroyed either collider, so the check is repeated
        // before B is told.
        if (side == 1 && !live()) return;
        bool forA = side == 0;
        Collider& self = *(forA ? e.a.Get() : e.b.Get());
        const Ref<Collider>& other = forA ? e.b : e.a;
        switch (e.kind) {
            case kTriggerEnter:
                SendToSide(self, other, [](Component& c, Collider& o) { c.OnTriggerEnter(o); });
                break;
            case kTriggerStay:
                SendToSide(self, other, [](Component& c, Collider& o) { c.OnTriggerStay(o); });
                break;
            case kTriggerExit:
                SendToSide(self, other, [](Component& c, Collider& o) { c.OnTriggerExit(o); });
                break;
            case kCollisionEnter:
            case kCollisionStay:
            case kCollisionExit: {
                // The other side's velocity as seen from the receiver. If A moves at (2, 0, 0) and
                // B rests, A gets (-2, 0, 0) and B gets (2, 0, 0).
                glm::vec3 relative = forA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
                // Built once per side and shared by all components that receive it.
                Collision collision(other.Get(), relative, contacts(forA));
                const int kind = e.kind;
                SendToSide(self, other, [&](Component& c, Collider&) {
                    if (kind == kCollisionEnter) {
                        c.OnCollisionEnter(collision);
                    } else if (kind == kCollisionStay) {
                        c.OnCollisionStay(collision);
                    } else {
                        c.OnCollisionExit(collision);
                    }
                });
                break;
            }
        }
    }
}

// Queries ----------------------------------------------------------------------------------

namespace {

bool Accept(const ColliderProxy* proxy, int layerMask, bool hitTriggers) {
    if (!proxy || !ColliderUsable(proxy->collider)) return false;
    if (proxy->trigger && !hitTriggers) return false;
    // The layer is read from the object itself rather than the proxy, so each collider of a body
    // is judged by its own layer.
    int layer = proxy->collider->gameObject()->layer();
    // Layer 3 is bit 8, so a mask of 8 or 12 accepts it and a mask of 4 does not.
    return (layerMask & (1 << layer)) != 0;
}

// An early test that spares Bullet the exact one. Layers are left to Accept, since the colliders
// of one body may be on different layers.
bool ObjectMayHit(const btBroadphaseProxy* proxy, bool hitTriggers) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!object || !object->getUserPointer()) return false;
    if (hitTriggers || object->getUserIndex() != kColliderObject) return true;
    return !static_cast<const ColliderProxy*>(object->getUserPointer())->trigger;
}

struct ClosestRay : btCollisionWorld::RayResultCallback {
    const PhysicsWorld& world;
    int layerMask;
    bool hitTriggers;
    ColliderProxy* best = nullptr;
    btVector3 normal{0, 0, 0};

    ClosestRay(const PhysicsWorld& w, int mask, bool triggers) : world(w), layerMask(mask), hitTriggers(triggers) {}

    // Replaces Bullet's own group and mask test, so the rules here are the ones that count.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectMayHit(proxy, hitTriggers); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // The fraction runs from 0 at the origin to 1 at the end of the ray, and a hit counts only
        // if it is nearer than the best so far.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // For a compound Bullet puts the child's index in this field; for a mesh it is a triangle,
        // which ColliderAt ignores.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* proxy = world.ColliderAt(r.m_collisionObject, child);
        // Keeping the old fraction makes the ray pass through a refused collider and still find
        // one behind it.
        if (!Accept(proxy, layerMask, hitTriggers)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = proxy;
        // A local normal needs only the rotation, as a direction has no position.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct SphereOverlap : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld& world;
    const btCollisionObject* query;
    int layerMask;
    bool hitTriggers;
    // Results are appended to the caller's list, and what it already holds stays there.
    std::vector<Collider*>& out;

    SphereOverlap(const PhysicsWorld& w, const btCollisionObject* q, int mask, bool triggers, std::vector<Collider*>& o)
        : world(w), query(q), layerMask(mask), hitTriggers(triggers), out(o) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectMayHit(proxy, hitTriggers); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points with a small gap; a distance above zero means the sphere does
        // not reach the surface.
        if (point.getDistance() > 0.0f) return 0;
        // Bullet may hand over the two objects in either order, so the query sphere is picked out
        // first and the other side's index used with it.
        bool queryIsFirst = w0->getCollisionObject() == query;
        const btCollisionObject* other = queryIsFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderProxy* proxy = world.ColliderAt(other, queryIsFirst ? index1 : index0);
        if (!Accept(proxy, layerMask, hitTriggers)) return 0;
        // A mesh or a deep overlap can report several points for one collider, which is listed
        // once.
        if (std::find(out.begin(), out.end(), proxy->collider) == out.end()) out.push_back(proxy->collider);
        return 0;
    }
};

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                           bool hitTriggers, RaycastHit* hit) {
    glm::vec3 dir = SafeNormalize(direction);
    // An infinite distance is cut to the limit, as multiplying by it would give no usable end
    // point.
    float length = std::min(maxDistance, kMaxRayDistance);
    // Written as a negation so that a NaN distance is refused along with zero and negative ones. A
    // direction that normalizes to zero has no ray to cast.
    if (dir == glm::vec3(0.0f) || !(length > 0.0f)) return false;
    // Brings in moves and new colliders since the last step, so the answer fits the current
    // transforms.
    Sync();
    btVector3 from = ToBullet(origin);
    btVector3 to = ToBullet(origin + dir * length);
    ClosestRay callback(*this, layerMask, hitTriggers);
    _world->rayTest(from, to, callback);
    if (!callback.best) return false;
    // The caller may pass null when it just wants to know whether something is hit.
    if (hit) {
        hit->collider = callback.best->collider;
        // A fraction of 0.25 on a ray of length 40 is a distance of 10.
        hit->distance = callback.m_closestHitFraction * length;
        hit->point = origin + dir * hit->distance;
        hit->normal = SafeNormalize(ToGlm(callback.normal));
    }
    return true;
}

void PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, int layerMask, bool hitTriggers,
                                 std::vector<Collider*>& out) {
    // Refuses negative and NaN radii. Zero is allowed and acts as a tiny sphere, thanks to the
    // minimum below.
    if (!(radius >= 0.0f)) return;
    Sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The query object is never added to the world. It lives for this call and has no user
    // pointer, so it cannot be taken for a collider.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    SphereOverlap callback(*this, &query, layerMask, hitTriggers, out);
    _world->contactTest(&query, callback);
}

}  // namespace engine::internal
