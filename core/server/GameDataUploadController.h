#pragma once

#include "core/server/ApiEnvironment.h"
#include "core/server/DataSelector.h"
#include "core/server/Env.h"
#include "core/server/ServerData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/net/HttpRequest.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Dropdown.h"
#include "progression/customization/CustomizationObject.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The developer screen that registers catalogue items with the game server: posts the
/// chosen item's name, slot type and store visibility to "items" and keeps the id the server
/// gives it in the item, one per environment. Choosing an environment here switches the game's
/// own server client too. Its requests carry "token" and "adminToken" (the environment's
/// client and admin keys, never logged).
class GameDataUploadController : public engine::Component {
public:
    const ApiEnvironment& Production() const { return _production; }
    const ApiEnvironment& Development() const { return _development; }
    Env CurrentEnvironment() const { return _currentEnvironment; }
    /// The chosen environment's record; every request of the screen uses it.
    const ApiEnvironment& Current() const { return _current; }

    /// The environment drop-down's handler: an option reading "production" or "development"
    /// (any case) selects it; the game's server client follows the screen's choice either way.
    void UpdateEnvironment(int index);
    /// The upload button's handler: registers the chosen item unless it is "ALL" or already
    /// has an id on this environment.
    void UploadItem();
    /// Makes items selectable by their asset names and lists them in the item selector.
    void SetCustomizationObjects(const std::vector<CustomizationObject*>& items);

    engine::HttpRequest CreatePostRequest(std::string_view endpoint, const engine::HttpFormFields& form) const;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("CurrentEnvironment", _currentEnvironment);
        f("EnvironmentDropdown", _environmentDropdown);
        f("CustomizationOptions", _customizationOptions);
        f("CatalogueLabels", _catalogueLabels);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("UpdateEnvironment", &GameDataUploadController::UpdateEnvironment);
        m("UploadItem", &GameDataUploadController::UploadItem);
    }

    void Start() override;

private:
    engine::Routine UploadRoutine();
    void LoadCatalogue();

    ApiEnvironment _production{Env::PRODUCTION, "", "", ""};
    ApiEnvironment _development{Env::DEVELOPMENT, "", "", ""};
    Env _currentEnvironment = Env::DEVELOPMENT;
    ApiEnvironment _current;
    engine::Ref<engine::Dropdown> _environmentDropdown;
    engine::Ref<DataSelector> _customizationOptions;
    /// The content labels whose catalogue entries the screen offers.
    std::vector<std::string> _catalogueLabels;
    std::map<std::string, ServerData<engine::Ref<CustomizationObject>>> _customizationObjects;
};

}  // namespace game
