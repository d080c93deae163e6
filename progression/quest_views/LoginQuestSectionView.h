#pragma once

#include "progression/quest_views/QuestSectionView.h"

namespace game {

/// The login bonus tab: its day cards are authored and fill themselves.
class LoginQuestSectionView : public QuestSectionView {
public:
    void Bind() override {}
};

}  // namespace game
