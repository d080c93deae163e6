/*
 * Builds one group of challenge cards and keeps its bar at the number completed. Bind makes a card
 * per quest and listens to each card's Completed event, which leads to UpdateProgress. Groups can
 * nest: Refresh works down through the subgroups, while each bar counts only the cards of its own
 * group.
 */
#include "progression/quest_views/ChallengeContainer.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "progression/quest_views/ViewParts.h"

namespace game {

ENGINE_COMPONENT(ChallengeContainer);

std::vector<ChallengeQuestCard*> ChallengeContainer::Cards() const { return viewparts::Live(_challengeCards); }

std::vector<ChallengeContainer*> ChallengeContainer::SubSections() const { return viewparts::Live(_subChallenges); }

std::string ChallengeContainer::SectionName() const {
    engine::Text* label = _sectionLabel.Get();
    return label ? label->text() : std::string();
}

// Meant for a freshly made group, since cards are added to those already held. Each quest must be
// non-null, because its state is read unchecked.
void ChallengeContainer::Bind(const std::string& sectionName, const std::vector<Quest*>& quests) {
    if (engine::Text* label = _sectionLabel.Get()) label->SetText(sectionName);
    int completed = 0;
    for (Quest* quest : quests) {
        engine::GameObject* made = engine::ContentStore::Instance().Instantiate(_cardTemplate, _cardContainer.Get());
        auto* card = made ? made->GetComponentInChildren<ChallengeQuestCard>(true) : nullptr;
        if (!card) {
            engine::Log::Error("The challenge card template '{}' has no ChallengeQuestCard", _cardTemplate);
            if (made) engine::Object::Destroy(made);
            continue;
        }
        card->Bind(quest);
        _challengeCards.emplace_back(card);
        _cardCompleted.push_back(card->Completed.Subscribe(this, [this] { UpdateProgress(); }));
        completed += quest->Completed() ? 1 : 0;
    }
    // With three quests of which one is done, the bar starts at 1 of 3.
    if (ProgressBar* bar = _progressBar.Get()) bar->Init(completed, static_cast<int>(quests.size()));
}

void ChallengeContainer::AddSubSection(ChallengeContainer* group) {
    if (!group) return;
    // MakeGroup creates each group in the section's container, so a nested one has to be moved
    // under its parent here.
    group->transform()->SetParent(_subContainer.Get(), false);
    _subChallenges.emplace_back(group);
}

void ChallengeContainer::UpdateProgress() {
    // Counted afresh each time, because a card can raise Completed repeatedly for the same quest
    // and adding one per event would overcount.
    int completed = 0;
    for (ChallengeQuestCard* card : Cards()) completed += card->Quest() && card->Quest()->Completed() ? 1 : 0;
    if (ProgressBar* bar = _progressBar.Get()) bar->Set(completed);
}

void ChallengeContainer::Refresh() {
    for (ChallengeQuestCard* card : Cards()) card->Refresh();
    for (ChallengeContainer* group : SubSections()) group->Refresh();
}

}  // namespace game
