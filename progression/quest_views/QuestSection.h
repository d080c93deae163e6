#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

class QuestSectionView;

/// One tab of the quest log: its section view, its button and its badge.
struct QuestSection {
    engine::Ref<QuestSectionView> View;
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::GameObject> Notification;

    template <class F>
    void Fields(F& f) {
        f("View", View);
        f("Button", Button);
        f("Notification", Notification);
    }
};

}  // namespace game
