/*
 * Links the game to the engagement service: it identifies the user at Start, logs push and
 * authentication events while enabled, and passes email and notification requests on. The user id
 * lives in the preferences and is derived from the device identifier when none is stored. The
 * event subscriptions are members, taken in OnEnable and released in OnDisable, so a disabled
 * component hears nothing.
 */
#include "core/engagement/EngagementManager.h"

#include "engine/Log.h"
#include "engine/platform/DeviceIdentifier.h"
#include "engine/platform/Preferences.h"
#include "engine/serialization/Register.h"
#include "engine/services/EngagementService.h"
#include "engine/util/Guid.h"
#include "engine/util/LogExcerpt.h"
#include "engine/util/Md5.h"

namespace game {

ENGINE_COMPONENT(EngagementManager);

using engine::EngagementService;
using engine::Log;
using engine::Preferences;

// A stored id wins, so a user keeps it even if the device identifier changes later. If the
// preferences are cleared, the same device identifier leads to the same id again.
std::string EngagementManager::UserId() {
    const std::string stored = Preferences::GetString(kUserIdKey);
    if (!stored.empty()) {
        Log::Info("Return User ID: " + stored);
    } else {
        const std::string id = MakeUserId(engine::DeviceIdentifier::UniqueIdentifier());
        Preferences::SetString(kUserIdKey, id);
        Log::Info("New User ID: " + id);
    }
    return Preferences::GetString(kUserIdKey);
}

std::string EngagementManager::MakeUserId(const std::string& deviceIdentifier) {
    // An MD5 digest is 16 bytes, exactly the size of a GUID, so the whole hash becomes the id with
    // no padding or cutting. Changing this derivation would give a different id to every user
    // without a stored one.
    return engine::Guid::FromBytes(engine::Md5::Digest(deviceIdentifier));
}

void EngagementManager::OnEnable() {
    EngagementService& service = EngagementService::Instance();
    _pushReceived = service.pushReceived.Subscribe(this, [this](const std::string& m) { PushNotificationReceivedCallback(m); });
    _pushOpened = service.pushOpened.Subscribe(this, [this](const std::string& m) { PushNotificationOpenedCallback(m); });
    _authenticationFailed =
        service.authenticationFailed.Subscribe(this, [this](const std::string& m) { SDKAuthenticationFailureCallback(m); });
}

void EngagementManager::OnDisable() {
    _pushReceived.Reset();
    _pushOpened.Reset();
    _authenticationFailed.Reset();
}

// UserId creates and stores the id on the first run, so the service is given an id from the first
// session on.
void EngagementManager::Start() { EngagementService::Instance().ChangeUser(UserId()); }

void EngagementManager::SubscribeToEmailList(const std::string& email) {
    EngagementService& service = EngagementService::Instance();
    service.SetEmail(email);
    service.SetEmailSubscription(engine::EmailSubscription::OptedIn);
}

void EngagementManager::PushNotificationReceivedCallback(const std::string& message) {
    // Logs the message twice, first as received and then as the text PushRecordText makes of it;
    // both go through LogExcerpt.
    Log::Info("PushNotificationReceivedCallback message: " + engine::LogExcerpt(message));
    Log::Info("Push Notification received: " + engine::LogExcerpt(EngagementService::PushRecordText(message)));
}

void EngagementManager::PushNotificationOpenedCallback(const std::string& message) {
    Log::Info("PushNotificationOpenedCallback message: " + engine::LogExcerpt(message));
    Log::Info("Push Notification opened: " + engine::LogExcerpt(EngagementService::PushRecordText(message)));
}

void EngagementManager::SDKAuthenticationFailureCallback(const std::string& message) {
    Log::Info("Engagement service authentication failed: " + engine::LogExcerpt(message));
}

void EngagementManager::ClearNotifications() { EngagementService::Instance().ClearNotifications(); }

}  // namespace game
