#include "flow/episode/EpisodeManager.h"

#include "engine/services/EngagementService.h"

namespace game {

void EpisodeManager::StartEpisode() {
    _episodeMode = true;
    _currentIndex = 0;
    engine::EngagementService::Instance().IncrementCustomAttribute("Record an Episode Mode Play Count");
}

}  // namespace game
