#pragma once

#include "engine/services/GameServicesSignIn.h"

namespace engine {

/// Signs in at once as a stable local account: $PRANKELS_ACCOUNT_ID when set, else an id made
/// once and kept in account-id in the data directory. Each activation starts signed out.
class LocalSignIn : public GameServicesSignIn {
public:
    static constexpr const char* kAccountIdVariable = "PRANKELS_ACCOUNT_ID";
    static constexpr const char* kFileName = "account-id";

    std::string PlatformName() const override { return "LocalSignIn"; }
    void Activate() override;
    void Authenticate(AuthenticateCallback callback) override;
    bool IsAuthenticated() const override { return _authenticated; }
    std::string UserId() const override { return _authenticated ? _userId : std::string(); }

    /// The account this device signs in as.
    static std::string AccountId();

private:
    bool _authenticated = false;
    std::string _userId;
};

}  // namespace engine
