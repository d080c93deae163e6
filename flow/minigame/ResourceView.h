#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "world/resources/Resource.h"

#include <string>
#include <vector>

namespace game {

/// The HUD's view of the scene's active resource: its name and a row of full and empty dots,
/// with a warning marker while it is empty that punches when a use is refused. Dots are made
/// only when a resource has more steps than any shown before, and reused.
class ResourceView : public engine::Component {
public:
    Resource* CurrentResource() const { return _currentResource.Get(); }
    std::vector<engine::Image*> Dots() const;

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_label", _label);
        f("_warningFlag", _warningFlag);
        f("_dotTemplate", _dotTemplate);
        f("_dotsContainer", _dotsContainer);
        f("_fullSprite", _fullSprite);
        f("_emptySprite", _emptySprite);
    }

private:
    void Activated(Resource* resource);
    void ResourceChanged();
    void ResourceRefused();
    const std::string& SpriteFor(size_t index) const;

    engine::Ref<engine::Text> _label;
    engine::Ref<engine::GameObject> _warningFlag;
    /// The prefab key of one dot.
    std::string _dotTemplate;
    engine::Ref<engine::Transform> _dotsContainer;
    std::string _fullSprite;
    std::string _emptySprite;
    engine::Ref<Resource> _currentResource;
    std::vector<engine::Ref<engine::Image>> _dots;
    engine::Subscription _set;
    engine::Subscription _changed;
    engine::Subscription _notEnough;
};

}  // namespace game
