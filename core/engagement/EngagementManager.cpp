#include "core/engagement/EngagementManager.h"

#include "engine/serialization/TypeRegistry.h"
#include "engine/services/EngagementService.h"

namespace game {

ENGINE_COMPONENT(EngagementManager);

void EngagementManager::SubscribeToEmailList(const std::string& email) {
    engine::EngagementService& service = engine::EngagementService::Instance();
    service.SetEmail(email);
    service.SetEmailSubscription(engine::EmailSubscription::OptedIn);
}

}  // namespace game
