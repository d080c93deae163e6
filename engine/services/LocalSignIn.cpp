/*
 * Signs in without waiting: Authenticate fetches the account id, marks the user signed in and
 * reports Success before it returns.
 */
#include "engine/services/LocalSignIn.h"

#include "engine/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Environment.h"
#include "engine/platform/internal/StoredId.h"

namespace engine {

void LocalSignIn::Activate() {
    _authenticated = false;
    _userId.clear();
    Log::Info("Local sign-in activated");
}

void LocalSignIn::Authenticate(AuthenticateCallback callback) {
    _userId = AccountId();
    _authenticated = true;
    Log::Info("Local sign-in: signed in as {}", _userId);
    // Runs last, so the callback already sees IsAuthenticated() true and can read UserId().
    if (callback) callback(SignInStatus::Success);
}

std::string LocalSignIn::AccountId() {
    // The variable wins without the id file being read or created.
    if (auto fromEnvironment = Environment::Get(kAccountIdVariable)) return *fromEnvironment;
    return detail::ReadOrCreateId(DataDirectory::Path() / kFileName, "local account id");
}

}  // namespace engine
