/*
 * Writes each engagement call twice: as readable text at info level, and as an "engagement" line
 * in the event log.
 */
#include "engine/services/LocalEngagementService.h"

#include "engine/Log.h"
#include "engine/services/EventLog.h"

namespace engine {

void LocalEngagementService::Record(std::string_view call, nlohmann::ordered_json fields) {
    Log::Info("Engagement (local): {} {}", call, fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    EventLog::Append("engagement", call, fields);
}

}  // namespace engine
