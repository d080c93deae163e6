#pragma once

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

/// Widgets of one kind made from a prefab under a parent, for lists a screen fills again and
/// again (slot buttons, entry buttons, swatches). Widget i is made the first time it is asked
/// for and handed out again by index afterwards; widgets that are not needed are hidden, never
/// destroyed, so a screen rebinds the same objects every time it opens. Each made widget is
/// named after its template and its index ("Entry 0", "Entry 1"), so a path reaches one.
/// Showing a widget is the caller's choice (some are bound and then left hidden).
class WidgetPoolBase {
public:
    size_t Count() const { return _objects.size(); }
    /// Hides every widget made so far.
    void HideAll() const { HideFrom(0); }
    /// Hides the widgets from the index on.
    void HideFrom(size_t index) const;

protected:
    /// The object of widget i, made from the prefab under the parent when the pool is short;
    /// null (logged) when the prefab cannot be made.
    GameObject* TakeObject(size_t index, std::string_view prefab, Transform* parent);
    GameObject* ObjectAt(size_t index) const;

private:
    std::vector<Ref<GameObject>> _objects;
};

template <class T>
class WidgetPool : public WidgetPoolBase {
public:
    /// Widget i (made when short, see above), or null (logged) when the prefab cannot be made
    /// or carries no T.
    T* Take(size_t index, std::string_view prefab, Transform* parent);
    /// Widget i when it has been made, else null.
    T* At(size_t index) const;
};

template <class T>
T* WidgetPool<T>::Take(size_t index, std::string_view prefab, Transform* parent) {
    GameObject* object = TakeObject(index, prefab, parent);
    T* widget = object ? object->template GetComponentInChildren<T>(true) : nullptr;
    if (object && !widget) Log::Error("The widget prefab '{}' lacks the component its list needs", prefab);
    return widget;
}

template <class T>
T* WidgetPool<T>::At(size_t index) const {
    GameObject* object = ObjectAt(index);
    return object ? object->template GetComponentInChildren<T>(true) : nullptr;
}

}  // namespace engine
