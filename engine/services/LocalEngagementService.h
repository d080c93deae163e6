#pragma once

#include "engine/services/EngagementService.h"

namespace engine {

/// Logs every call and appends it to the event log.
class LocalEngagementService : public EngagementService {
protected:
    void Record(std::string_view call, nlohmann::ordered_json fields) override;
};

}  // namespace engine
