#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "engine/ui/Text.h"
#include "flow/ui/widgets/ProgressBar.h"
#include "progression/quest_views/ChallengeQuestCard.h"
#include "progression/quests/Quest.h"

#include <string>
#include <vector>

namespace game {

/// One group of the challenges tab: a place's challenges under its name with a bar of how
/// many are done, and the groups of the places inside it.
class ChallengeContainer : public engine::Component {
public:
    std::vector<ChallengeQuestCard*> Cards() const;
    std::vector<ChallengeContainer*> SubSections() const;
    std::string SectionName() const;
    ProgressBar* Progress() const { return _progressBar.Get(); }

    void Bind(const std::string& sectionName, const std::vector<Quest*>& quests);
    void AddSubSection(ChallengeContainer* group);
    void UpdateProgress();
    void Refresh();

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_sectionLabel", _sectionLabel);
        f("_progressBar", _progressBar);
        f("_cardTemplate", _cardTemplate);
        f("_cardContainer", _cardContainer);
        f("_subContainer", _subContainer);
    }

private:
    engine::Ref<engine::Text> _sectionLabel;
    engine::Ref<ProgressBar> _progressBar;
    /// The challenge card prefab.
    std::string _cardTemplate;
    engine::Ref<engine::Transform> _cardContainer;
    std::vector<engine::Ref<ChallengeQuestCard>> _challengeCards;
    engine::Ref<engine::Transform> _subContainer;
    std::vector<engine::Ref<ChallengeContainer>> _subChallenges;
    std::vector<engine::Subscription> _cardCompleted;
};

}  // namespace game
