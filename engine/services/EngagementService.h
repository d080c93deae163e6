#pragma once

#include "engine/events/Event.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// A custom user attribute's value. A text literal is a string, never a bool.
using AttributeValue = std::variant<bool, int, float, std::string>;

enum class EmailSubscription { OptedIn, Subscribed, Unsubscribed };

/// The customer-engagement and push-message service: one backend per process
/// (LocalEngagementService unless a test puts another in place). Main thread.
class EngagementService {
public:
    virtual ~EngagementService() = default;

    void ChangeUser(const std::string& userId);
    void SetCustomAttribute(const std::string& name, const AttributeValue& value);
    void IncrementCustomAttribute(const std::string& name, int amount = 1);
    void LogCustomEvent(const std::string& name);
    void SetEmail(const std::string& email);
    void SetEmailSubscription(EmailSubscription state);
    /// Asks the host activity to run "clearNotifications", removing the game's notifications.
    void ClearNotifications();

    /// The service's deliveries: a push message arrived, the player opened one, the service
    /// could not authenticate. Each is recorded, then raised on the matching event.
    void ReceivePush(const std::string& message);
    void OpenPush(const std::string& message);
    void ReportAuthenticationFailure(const std::string& message);
    Event<const std::string&> pushReceived;
    Event<const std::string&> pushOpened;
    Event<const std::string&> authenticationFailed;

    /// The text form of a push message's record: "title: T, body: B" for a JSON message with
    /// those keys, the message itself otherwise.
    static std::string PushRecordText(const std::string& message);

    static EngagementService& Instance();
    /// Null puts the local backend back.
    static void SetInstance(std::shared_ptr<EngagementService> backend);

protected:
    /// Every call, as its name ("setCustomAttribute") and fields ({"attribute": ..., "value": ...}).
    virtual void Record(std::string_view call, nlohmann::ordered_json fields) = 0;
};

}  // namespace engine
