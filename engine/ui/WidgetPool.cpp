/*
 * Keeps widgets by index, making one on first request and returning the same object while its
 * reference resolves.
 */
#include "engine/ui/WidgetPool.h"

#include "engine/content/ContentStore.h"
#include "engine/core/Transform.h"

namespace engine {

void WidgetPoolBase::HideFrom(size_t index) const {
    for (size_t i = index; i < _objects.size(); ++i) {
        if (GameObject* object = _objects[i].Get()) object->SetActive(false);
    }
}

GameObject* WidgetPoolBase::ObjectAt(size_t index) const { return index < _objects.size() ? _objects[index].Get() : nullptr; }

GameObject* WidgetPoolBase::TakeObject(size_t index, std::string_view prefab, Transform* parent) {
    if (GameObject* object = ObjectAt(index)) return object;
    // Indices may be skipped: asking an empty pool for 3 makes four slots and leaves 0 to 2 null.
    if (_objects.size() <= index) _objects.resize(index + 1);
    GameObject* made = ContentStore::Instance().Instantiate(prefab, parent);
    // The slot stays null, so the next request tries the prefab again.
    if (!made) {
        Log::Error("A list could not make its widget {} from the prefab '{}'", index, prefab);
        return nullptr;
    }
    made->SetName(made->name() + " " + std::to_string(index));
    _objects[index] = made;
    return made;
}

}  // namespace engine
