/*
 * Gives each object a slot in one table shared by the whole process and turns handles back into
 * pointers. The constructor takes a slot and the destructor returns it with a raised generation,
 * so an old handle stops matching even when the slot is reused.
 */
#include "engine/core/Object.h"

#include "engine/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/internal/Lifecycle.h"

#include <vector>

namespace engine {

namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Slot 0 is never used, so a zero handle is always null.
struct ObjectTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> free;
    size_t live = 0;
    int32_t nextInstanceId = 1;

    ObjectHandle Add(Object* object) {
        uint32_t index;
        // Freed slots are reused first, the latest one before the others; the table grows only
        // when none is free.
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back({});
        }
        slots[index].object = object;
        ++live;
        return {index, slots[index].generation};
    }

    void Remove(ObjectHandle handle) {
        Slot& slot = slots[handle.index];
        slot.object = nullptr;
        // If slot 5 is freed at generation 1, its next object gets handle {5, 2}, and an old {5,
        // 1} resolves to null.
        ++slot.generation;
        free.push_back(handle.index);
        --live;
    }
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name) : _name(std::move(name)), _instanceId(Table().nextInstanceId++) {
    _handle = Table().Add(this);
}

Object::~Object() { Table().Remove(_handle); }

void Object::Destroy(Object* object) {
    if (object) object->OnDestroyRequested();
}

void Object::Destroy(Object* object, float delay) {
    Engine* engine = Engine::TryCurrent();
    // Without a current engine there is no lifecycle to hold the delay, so the plain Destroy runs
    // at once.
    if (!object || delay <= 0.0f || !engine) {
        Destroy(object);
        return;
    }
    engine->lifecycle().DestroyAt(object->Handle(), Time::time + delay);
}

Object* Object::Resolve(ObjectHandle handle) {
    auto& slots = Table().slots;
    if (handle.index == 0 || handle.index >= slots.size()) return nullptr;
    const Slot& slot = slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

}  // namespace engine
