#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "flow/ui/UIView.h"
#include "progression/quests/Quest.h"
#include "progression/quests/QuestType.h"

#include <vector>

namespace game {

/// One tab of the quest log: a screen of its own, shown beside the log, that fills itself
/// from the quests of its kind.
class QuestSectionView : public engine::Component {
public:
    game::QuestType QuestType() const { return _questType; }
    game::UIView* UIView() const { return _uiView.Get(); }

    void Awake() override;
    /// Adds the tab's screen without hiding the others.
    virtual void Show();
    virtual void Hide();
    virtual void Refresh() {}
    /// Fills the tab from the quests.
    virtual void Bind() = 0;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("QuestType", _questType);
    }

protected:
    game::QuestType _questType = game::QuestType::Default;
    std::vector<engine::Ref<Quest>> _quests;

private:
    engine::Ref<game::UIView> _uiView;
};

}  // namespace game
