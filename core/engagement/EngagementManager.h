#pragma once

#include "core/singletons/Singleton.h"

#include <string>

namespace game {

/// Speaks for the game to the customer-engagement service. Lives under the persistent game
/// root.
class EngagementManager : public Singleton<EngagementManager> {
public:
    /// Gives the service the player's address and opts them in; the caller has checked it.
    void SubscribeToEmailList(const std::string& email);
};

}  // namespace game
