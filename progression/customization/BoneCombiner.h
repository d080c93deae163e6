#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

/// Re-binds a part's skinned renderers to a character's own skeleton by bone name. Every part
/// of one character shares one buffer of 67 bone entries.
class BoneCombiner {
public:
    static constexpr size_t kBoneBufferSize = 67;

    /// Maps the name of every transform below the rig root. Two transforms of one name leave
    /// the combiner unusable (logged): it attaches nothing then.
    explicit BoneCombiner(engine::Transform* rigRoot);

    bool IsValid() const { return _valid; }
    const std::map<std::string, engine::Ref<engine::Transform>>& RootBoneDictionary() const { return _rootBoneDictionary; }

    /// A re-bound copy of the model's first skinned renderer named after the model, with copies
    /// of its direct children's renderers below it, placed under the rig root; null (logged)
    /// when nothing can be attached.
    engine::Transform* AddLimb(engine::GameObject* model, const std::vector<std::string>& boneNames);
    /// A new object with a copy of the renderer whose bones are the rig's bones of those names.
    engine::Transform* ProcessBoneObject(engine::SkinnedMeshRenderer& renderer, const std::vector<std::string>& boneNames);

private:
    engine::Ref<engine::Transform> _transform;
    std::map<std::string, engine::Ref<engine::Transform>> _rootBoneDictionary;
    std::array<engine::Ref<engine::Transform>, kBoneBufferSize> _boneTransforms{};
    bool _valid = true;
};

}  // namespace game
