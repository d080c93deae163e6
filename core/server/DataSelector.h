#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace game {

/// A labelled drop-down list of names with an upload button, on the item-upload screen.
class DataSelector : public engine::Component {
public:
    /// The option that stands for every name.
    static constexpr const char* kAll = "ALL";

    engine::Dropdown* Dropdown() const { return _dropdown.Get(); }
    engine::Text* Title() const { return _title.Get(); }
    engine::Button* UploadButton() const { return _uploadButton.Get(); }
    const std::string& Name() const { return _name; }

    /// The options become "ALL" followed by the names in order.
    void Bind(const std::vector<std::string>& names);

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Dropdown", _dropdown);
        f("Title", _title);
        f("UploadButton", _uploadButton);
        f("Name", _name);
        f("endpoint", _endpoint);
    }

private:
    engine::Ref<engine::Dropdown> _dropdown;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Button> _uploadButton;
    std::string _name;
    std::string _endpoint;
};

}  // namespace game
