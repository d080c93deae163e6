#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// An index into the object table plus the generation the slot had when the object was made;
/// a handle whose generation no longer matches reads as "destroyed".
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
};

/// Base of everything the engine owns and can destroy: game objects, components, assets.
/// Every object has a slot in one table, so references held across frames (Ref<T>) can tell
/// when their target is gone without touching freed memory.
class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int32_t GetInstanceID() const { return _instanceId; }
    ObjectHandle Handle() const { return _handle; }

    /// Deferred destruction: a game object or component goes at the end of the frame; an
    /// asset is released by the content store. Destroying twice is harmless.
    static void Destroy(Object* object);
    /// The same once that much game time has passed (at the end of that frame); a delay of 0
    /// or less is the plain Destroy.
    static void Destroy(Object* object, float delay);

    /// The live object behind a handle, or null.
    static Object* Resolve(ObjectHandle handle);
    /// Number of live objects (tests and leak checks).
    static size_t LiveCount();

protected:
    /// What Destroy means for this kind of object.
    virtual void OnDestroyRequested() {}

private:
    std::string _name;
    int32_t _instanceId;
    ObjectHandle _handle;
};

}  // namespace engine
