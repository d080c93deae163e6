/*
 * Rebuilds an object and its active children in a given scene, carrying over only identity, pose
 * and enabled colliders. CopyTree makes each object inactive, fills it through CopyInto, recurses
 * into the children and activates it last. CopyInto offers each collider to CopyAs for one
 * concrete type after another, and CopyAs moves the values across by walking the type's Fields
 * list twice.
 */
#include "engine/physics/ColliderCopy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

#include <string_view>
#include <vector>

namespace engine {

namespace {

// Two walks over the same field list: the first takes the source's fields, the second assigns
// them in the same order to the copy.
struct FieldTaker {
    // These point into the source collider, so it must stay alive and unchanged until the second
    // walk is done.
    std::vector<void*> fields;
    template <class T>
    void operator()(std::string_view, T& value, std::string_view = {}) {
        fields.push_back(&value);
    }
};

struct FieldGiver {
    const std::vector<void*>& fields;
    size_t next = 0;
    template <class T>
    void operator()(std::string_view, T& value, std::string_view = {}) {
        // The types are erased, so this cast relies on both walks running the Fields of the same
        // T: entry n then has the same type each time.
        value = *static_cast<const T*>(fields[next++]);
    }
};

template <class T>
bool CopyAs(const Collider& source, GameObject& target) {
    const auto* typed = dynamic_cast<const T*>(&source);
    if (!typed) return false;
    FieldTaker taker;
    // Fields is not const because it also serves writers; FieldTaker only records addresses, so
    // the source is not modified.
    const_cast<T*>(typed)->Fields(taker);
    T* copy = target.AddComponent<T>();
    FieldGiver giver{taker.fields};
    // This writes the fields directly, with no ShapeChanged call, which is why the copy must not
    // have joined a world yet.
    copy->Fields(giver);
    return true;
}

void CopyInto(const GameObject& source, GameObject& copy) {
    for (const auto& component : source.Components()) {
        const auto* collider = dynamic_cast<const Collider*>(component.get());
        if (!collider || !collider->enabled()) continue;
        // The chain stops at the first type that matches. A collider of a type not listed here is
        // left out without a message.
        CopyAs<BoxCollider>(*collider, copy) || CopyAs<SphereCollider>(*collider, copy) ||
            CopyAs<CapsuleCollider>(*collider, copy) || CopyAs<MeshCollider>(*collider, copy);
    }
}

GameObject* CopyTree(const GameObject& source, Scene* scene, Transform* parent) {
    GameObject* copy = GameObject::Create(source.name(), scene);
    // Built inactive, so each collider joins the world once, with its copied shape.
    copy->SetActive(false);
    copy->SetTag(source.tag());
    copy->SetLayer(source.layer());
    copy->SetStatic(source.isStatic());
    if (parent) copy->transform()->SetParent(parent, false);
    const Transform* from = source.transform();
    // The root copy has no parent, so it takes the world pose; children keep local values under
    // their copied parent. A root at local x 2 under a plain parent at x 10 lands at x 12.
    copy->transform()->SetLocalPosition(parent ? from->localPosition() : from->position());
    copy->transform()->SetLocalRotation(parent ? from->localRotation() : from->rotation());
    copy->transform()->SetLocalScale(parent ? from->localScale() : from->lossyScale());
    CopyInto(source, *copy);
    for (const Transform* child : from->Children()) {
        if (child->gameObject()->activeSelf()) CopyTree(*child->gameObject(), scene, copy->transform());
    }
    // Comes after the recursion, so children are switched on while this object is still inactive.
    copy->SetActive(true);
    return copy;
}

}  // namespace

GameObject* CopyColliders(const GameObject& source, Scene* scene) { return CopyTree(source, scene, nullptr); }

}  // namespace engine
