#pragma once

#include "core/singletons/Singleton.h"
#include "engine/events/Subscription.h"

#include <string>

namespace game {

/// Identifies the player to the customer-engagement service when the game starts, signs up
/// the e-mail address and logs the service's push deliveries. The attributes and events are
/// sent by the parts of the game that own the moments they describe.
class EngagementManager : public Singleton<EngagementManager> {
public:
    static constexpr const char* kUserIdKey = "UserId";

    /// The engagement user id kept under "UserId"; made on first use from the MD5 digest of
    /// the device's unique identifier, so it survives a data reset on the same device.
    static std::string UserId();
    /// The user id of a device identifier: the GUID text of the MD5 digest of its UTF-8 bytes,
    /// with the first three groups byte-reversed ("abc" gives "98500190-d23c-b04f-d696-3f7d28e17f72").
    static std::string MakeUserId(const std::string& deviceIdentifier);

    void SubscribeToEmailList(const std::string& email);
    void PushNotificationReceivedCallback(const std::string& message);
    void PushNotificationOpenedCallback(const std::string& message);
    void SDKAuthenticationFailureCallback(const std::string& message);
    /// Removes the game's notifications from the device.
    void ClearNotifications();

    template <class M>
    static void Methods(M& m) {
        Singleton::Methods(m);
        m("ClearNotifications", &EngagementManager::ClearNotifications);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::Subscription _pushReceived;
    engine::Subscription _pushOpened;
    engine::Subscription _authenticationFailed;
};

}  // namespace game
