/*
 * Builds the challenges tab when the save data is bound and keeps the total bar current. Bind
 * gathers the quests of this section's type, sorts them by location, then makes the groups:
 * miscellaneous first, then the zones by their Order, each with its places nested inside.
 * Collecting has to finish before the groups are made, as each group receives its full quest list
 * at once. Afterwards any change to a gathered quest leads to UpdatedChallenge.
 */
#include "progression/quest_views/ChallengeSectionView.h"

#include "core/save/GamePersistence.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "flow/scenes/SceneInfo.h"
#include "progression/quest_views/ViewParts.h"
#include "progression/quests/QuestManager.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(ChallengeSectionView);

using viewparts::Live;

std::vector<ChallengeContainer*> ChallengeSectionView::Groups() const { return Live(_groups); }

void ChallengeSectionView::OnEnable() {
    _dataBound = GamePersistence::DataBound.Subscribe(this, [this] { Bind(); });
}

void ChallengeSectionView::OnDisable() { _dataBound.Reset(); }

int ChallengeSectionView::CompletedCount() const {
    int completed = 0;
    for (Quest* quest : Live(_allChallenges)) completed += quest->Completed() ? 1 : 0;
    return completed;
}

// Returns null if the template yields no ChallengeContainer, after removing whatever was
// instantiated, so callers must check before using the group.
ChallengeContainer* ChallengeSectionView::MakeGroup(const std::string& name, const std::vector<engine::AssetRef<Quest>>& quests) {
    engine::GameObject* made = engine::ContentStore::Instance().Instantiate(_groupTemplate, _container.Get());
    auto* group = made ? made->GetComponentInChildren<ChallengeContainer>(true) : nullptr;
    if (!group) {
        engine::Log::Error("The challenge group template '{}' has no ChallengeContainer", _groupTemplate);
        if (made) engine::Object::Destroy(made);
        return nullptr;
    }
    group->Bind(name, Live(quests));
    return group;
}

void ChallengeSectionView::Bind() {
    QuestManager* manager = QuestManager::Instance.Get();
    if (!manager) return;
    _allChallenges.clear();
    for (Quest* quest : manager->AllQuests()) {
        if (quest->QuestType() == _questType) _allChallenges.emplace_back(quest);
    }
    for (Quest* quest : Live(_allChallenges)) {
        _challengeChanged.push_back(quest->Changed.Subscribe(this, [this] { UpdatedChallenge(); }));
        SceneInfo* location = quest->ChallengeLocation();
        // The headquarters is recognised by its display name, which must match kHeadquarters
        // exactly. Its quests bypass _sections and go to the miscellaneous group.
        if (location && location->DisplayName() == kHeadquarters) {
            _miscellaneousChallenges.emplace_back(quest);
            continue;
        }
        // Finds the location's section or appends a new one, so sections stand in the order their
        // first quest was met.
        auto it = std::find_if(_sections.begin(), _sections.end(), [&](const Section& s) { return s.first.Get() == location; });
        if (it == _sections.end()) it = _sections.insert(_sections.end(), Section{location, {}});
        it->second.emplace_back(quest);
    }
    if (ProgressBar* bar = _totalProgressBar.Get()) bar->Init(CompletedCount(), static_cast<int>(_allChallenges.size()));

    _achievementsContainer = MakeGroup(kMiscellaneous, _miscellaneousChallenges);
    _groups.emplace_back(_achievementsContainer.Get());

    // Reads the scene without a null check, so only sections that have one may go into the lists
    // sorted with this.
    auto byOrder = [](const Section* a, const Section* b) { return a->first->Order() < b->first->Order(); };
    // Holds pointers into _sections, which must not grow while they are in use; the loop above has
    // finished adding to it.
    std::vector<const Section*> zones;
    for (const Section& section : _sections) {
        if (section.first.Get() && section.first->SceneType() == SceneType::Zone) zones.push_back(&section);
    }
    // Stable, so scenes with equal Order keep their first-seen order: A with 2, B with 1 and C
    // with 2 become B, A, C.
    std::stable_sort(zones.begin(), zones.end(), byOrder);
    for (const Section* zone : zones) {
        ChallengeContainer* zoneGroup = MakeGroup(zone->first->DisplayName(), zone->second);
        // Skipping a zone whose group could not be made also skips its places, which would have no
        // parent to nest in.
        if (!zoneGroup) continue;
        _groups.emplace_back(zoneGroup);
        // Runs before any place is nested, so it lays out only the zone's own cards; each place
        // group is refreshed separately below.
        zoneGroup->Refresh();
        std::vector<const Section*> places;
        for (const Section& section : _sections) {
            const SceneInfo* place = section.first.Get();
            // The zone itself is ruled out, so that a scene naming itself as its zone is not
            // nested inside its own group.
            if (place && place != zone->first.Get() && place->Zone() == zone->first.Get()) places.push_back(&section);
        }
        std::stable_sort(places.begin(), places.end(), byOrder);
        for (const Section* place : places) {
            ChallengeContainer* placeGroup = MakeGroup(place->first->DisplayName(), place->second);
            if (!placeGroup) continue;
            placeGroup->Refresh();
            zoneGroup->AddSubSection(placeGroup);
        }
    }
}

void ChallengeSectionView::UpdatedChallenge() {
    // The bar's total was fixed in Bind; only the completed count moves, and it is taken afresh
    // from all gathered quests.
    if (ProgressBar* bar = _totalProgressBar.Get()) bar->Set(CompletedCount());
}

void ChallengeSectionView::Refresh() {
    QuestSectionView::Refresh();
    if (ChallengeContainer* group = _achievementsContainer.Get()) group->Refresh();
}

}  // namespace game
