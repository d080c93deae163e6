#include "progression/customization/CustomizationObject.h"

#include "core/server/GameServerDataController.h"
#include "engine/Log.h"

namespace game {

bool CustomizationObject::Locked() const {
    BoolGameFlag* flag = UnlockedFlag();
    return flag && !flag->Value();
}

void CustomizationObject::Bind(std::shared_ptr<game::CustomizationObjectData> record) {
    _record = std::move(record);
    if (_record) _owned = _record->Owned;
}

void CustomizationObject::Purchase() {
    if (!_record) {
        engine::Log::Error("Customization entry '{}' was bought before its ownership record was bound", Key());
        return;
    }
    _owned = true;
    _record->Owned = true;
}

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
