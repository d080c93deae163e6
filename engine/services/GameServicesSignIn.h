#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class SignInStatus { Success, Failed, Canceled };

std::string_view SignInStatusName(SignInStatus status);

/// The platform's game-services sign-in: one backend per process (LocalSignIn unless a test
/// puts another in place). Main thread.
class GameServicesSignIn {
public:
    using AuthenticateCallback = std::function<void(SignInStatus)>;

    virtual ~GameServicesSignIn() = default;

    /// The backend's name for the logs.
    virtual std::string PlatformName() const = 0;
    virtual void Activate() = 0;
    /// Calls back once on the main thread, at once or in a later frame (or never, if the
    /// platform hangs: callers bound their wait).
    virtual void Authenticate(AuthenticateCallback callback) = 0;
    virtual bool IsAuthenticated() const = 0;
    /// The signed-in account's id; "" while nobody is signed in.
    virtual std::string UserId() const = 0;

    static GameServicesSignIn& Instance();
    /// Null puts the local backend back.
    static void SetInstance(std::shared_ptr<GameServicesSignIn> backend);
};

}  // namespace engine
