/*
 * Converts user, attribute, email and push calls into named JSON records for the backend's Record.
 * Small helpers build the fields, so related calls share one shape. Incoming pushes and
 * authentication failures are recorded first and then raised as events to subscribers. The current
 * backend is held in a process-wide slot.
 */
#include "engine/services/EngagementService.h"

#include "engine/services/LocalEngagementService.h"
#include "engine/services/internal/ServiceSlot.h"
#include "engine/util/Invariant.h"

namespace engine {

namespace {

detail::ServiceSlot<EngagementService>& Slot() {
    static detail::ServiceSlot<EngagementService> slot(
        [] { return std::shared_ptr<EngagementService>(std::make_shared<LocalEngagementService>()); });
    return slot;
}

// Visiting the variant keeps the JSON kind of the value held, so a number is not turned into a
// string. The float branch dereferences the parse result unchecked, relying on FormatFloat's text
// being parseable.
nlohmann::ordered_json ValueJson(const AttributeValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using V = std::decay_t<decltype(v)>;
            // Through the float's shortest text, so 0.1f is written 0.1, not 0.10000000149.
            if constexpr (std::is_same_v<V, float>) return *Invariant::ParseDouble(Invariant::FormatFloat(v));
            else return v;
        },
        value);
}

std::string_view SubscriptionName(EmailSubscription state) {
    switch (state) {
    case EmailSubscription::OptedIn: return "optedIn";
    case EmailSubscription::Subscribed: return "subscribed";
    case EmailSubscription::Unsubscribed: return "unsubscribed";
    }
    return "optedIn";
}

// One("user", "u1") gives {"user": "u1"}.
nlohmann::ordered_json One(const char* key, nlohmann::ordered_json value) {
    nlohmann::ordered_json fields;
    fields[key] = std::move(value);
    return fields;
}

nlohmann::ordered_json Attribute(const std::string& name, nlohmann::ordered_json value) {
    nlohmann::ordered_json fields;
    fields["attribute"] = name;
    fields["value"] = std::move(value);
    return fields;
}

}  // namespace

void EngagementService::ChangeUser(const std::string& userId) { Record("changeUser", One("user", userId)); }

void EngagementService::SetCustomAttribute(const std::string& name, const AttributeValue& value) {
    Record("setCustomAttribute", Attribute(name, ValueJson(value)));
}

// The record carries the step, not a total, in the same fields as setCustomAttribute; only the
// call name tells them apart.
void EngagementService::IncrementCustomAttribute(const std::string& name, int amount) {
    Record("incrementCustomAttribute", Attribute(name, amount));
}

void EngagementService::LogCustomEvent(const std::string& name) { Record("logCustomEvent", One("name", name)); }

void EngagementService::SetEmail(const std::string& email) { Record("setEmail", One("email", email)); }

void EngagementService::SetEmailSubscription(EmailSubscription state) {
    Record("setEmailSubscription", One("state", SubscriptionName(state)));
}

void EngagementService::ClearNotifications() { Record("clearNotifications", nlohmann::ordered_json::object()); }

void EngagementService::ReceivePush(const std::string& message) {
    // Recording comes before raising, so if a subscriber logs a custom event in response, that
    // record follows the push that caused it.
    Record("pushReceived", One("message", message));
    pushReceived.Raise(message);
}

void EngagementService::OpenPush(const std::string& message) {
    Record("pushOpened", One("message", message));
    pushOpened.Raise(message);
}

void EngagementService::ReportAuthenticationFailure(const std::string& message) {
    Record("authenticationFailure", One("message", message));
    authenticationFailed.Raise(message);
}

// Makes a readable line from a JSON push: {"title": "Hi", "body": 3} becomes "title: Hi, body: 3".
// Anything that is not an object with both keys is returned unchanged.
std::string EngagementService::PushRecordText(const std::string& message) {
    // The false argument turns off parse exceptions; malformed text yields a discarded value,
    // which fails the is_object test below.
    auto record = nlohmann::json::parse(message, nullptr, false);
    if (!record.is_object() || !record.contains("title") || !record.contains("body")) return message;
    // Strings are taken directly because dump would add quotes and escapes; other kinds have no
    // plain text form, so they are dumped, null as "null".
    auto text = [](const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); };
    return "title: " + text(record["title"]) + ", body: " + text(record["body"]);
}

EngagementService& EngagementService::Instance() { return Slot().Get(); }

void EngagementService::SetInstance(std::shared_ptr<EngagementService> backend) { Slot().Set(std::move(backend)); }

}  // namespace engine
