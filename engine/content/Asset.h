#pragma once

#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {

/// An authored data object (a flag, a quest, a scene description, a sound). The content store
/// owns every asset; its key is its path under assets/ and its name the file's stem.
class Asset : public Object {
public:
    Asset() = default;

    const std::string& Key() const { return _key; }
    const std::vector<std::string>& Labels() const { return _labels; }
    bool HasLabel(std::string_view label) const;
    std::string TypeName() const;

    /// Run when the store loads the asset (after its fields are read) and before it unloads it.
    virtual void OnLoad() {}
    virtual void OnUnload() {}

    template <class F>
    void Fields(F&) {}
    template <class M>
    static void Methods(M&) {}

protected:
    void OnDestroyRequested() override;

private:
    friend class ContentStore;
    std::string _key;
    std::vector<std::string> _labels;
};

}  // namespace engine
