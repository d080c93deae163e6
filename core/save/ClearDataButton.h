#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace game {

/// Makes the button on its own object run the data reset.
class ClearDataButton : public engine::Component {
public:
    void Start() override;

private:
    void ClearData() const;

    engine::Ref<engine::Button> _button;
};

}  // namespace game
