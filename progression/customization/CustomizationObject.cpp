#include "progression/customization/CustomizationObject.h"

#include "core/server/GameServerDataController.h"

namespace game {

const std::string& CustomizationObject::GetID() const {
    GameServerDataController* server = GameServerDataController::Instance.Get();
    if (!server) return _id;
    return server->CurrentEnvironment() == Env::PRODUCTION ? _prodId : _devId;
}

void CustomizationObject::SetID(Env environment, const std::string& id) {
    switch (environment) {
    case Env::DEVELOPMENT: _devId = id; break;
    case Env::PRODUCTION: _prodId = id; break;
    }
}

}  // namespace game
