/*
 * Manages a catalogue entry's ownership, unlock flag and per-environment ids. Ownership is held
 * twice, on the entry and in a shared record, so Bind or Reset has to supply a record before
 * Purchase can update both.
 */
#include "progression/customization/CustomizationObject.h"

#include "core/server/GameServerDataController.h"
#include "engine/Log.h"

namespace game {

bool CustomizationObject::Locked() const {
    BoolGameFlag* flag = UnlockedFlag();
    // An entry without a flag is never locked.
    return flag && !flag->Value();
}

bool CustomizationObject::HideCost() const {
    return _currencyType == CurrencyType::Free || _currencyType == CurrencyType::Hidden;
}

void CustomizationObject::Bind(std::shared_ptr<game::CustomizationObjectData> record) {
    _record = std::move(record);
    // The record overrides the entry's earlier ownership; a null record detaches but leaves that
    // ownership as it was.
    if (_record) _owned = _record->Owned;
}

void CustomizationObject::Unlock() {
    BoolGameFlag* flag = UnlockedFlag();
    if (!flag) {
        engine::Log::Error("Customization entry '{}' has no unlock flag to set", Key());
        return;
    }
    flag->Set(true);
}

void CustomizationObject::Purchase() {
    // Returns before touching _owned, so the entry does not become owned with no record to hold
    // it.
    if (!_record) {
        engine::Log::Error("Customization entry '{}' was bought before its ownership record was bound", Key());
        return;
    }
    _owned = true;
    _record->Owned = true;
}

// MakeRecord copies the current ownership, so an owned Soft entry stays owned.
void CustomizationObject::Reset() { Bind(MakeRecord()); }

std::shared_ptr<game::CustomizationObjectData> CustomizationObject::MakeRecord() const {
    auto record = std::make_shared<game::CustomizationObjectData>();
    record->Id = _id;
    record->Name = name();
    record->Owned = _currencyType == CurrencyType::Free || _owned;
    return record;
}

const std::string& CustomizationObject::GetID() const {
    GameServerDataController* server = GameServerDataController::Instance.Get();
    if (!server) return _id;
    switch (server->CurrentEnvironment()) {
        case Env::DEVELOPMENT: return _devId;
        case Env::PRODUCTION: return _prodId;
    }
    return _id;
}

void CustomizationObject::SetID(Env environment, const std::string& id) {
    switch (environment) {
        case Env::DEVELOPMENT: _devId = id; break;
        case Env::PRODUCTION: _prodId = id; break;
    }
}

}  // namespace game
