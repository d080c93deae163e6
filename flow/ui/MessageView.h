#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/singletons/Singleton.h"
#include "engine/content/AssetRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/ui/ViewConfig.h"

#include <memory>
#include <string>

namespace game {

/// The message pop-up: a title and a description with a close button, each message shown at
/// most once per save (its flag records it).
class MessageView : public Singleton<MessageView> {
public:
    /// One message, authored inside the tool tips that show it.
    struct Message : std::enable_shared_from_this<Message> {
        Message() = default;
        engine::AssetRef<BoolGameFlag> Flag;
        std::string Title;
        std::string Description;
        /// Closed by the player.
        bool Seen = false;

        /// Shows the message the first time only: it needs a flag, which it then sets.
        void Show();

        template <class F>
        void Fields(F& f) {
            f("Flag", Flag);
            f("Title", Title);
            f("Description", Description);
        }
    };

    const std::shared_ptr<Message> CurrentMessage() const { return _currentMessage.lock(); }

    void Show(const std::shared_ptr<Message>& message);
    void Hide();

    void Start() override;

    template <class F>
    void Fields(F& f) {
        Singleton::Fields(f);
        f("_titleLabel", _titleLabel);
        f("_descriptionLabel", _descriptionLabel);
        f("_button", _button);
        f("_config", _config);
    }
    template <class M>
    static void Methods(M& m) {
        Singleton::Methods(m);
        m("Hide", &MessageView::Hide);
    }

private:
    engine::Ref<engine::Text> _titleLabel;
    engine::Ref<engine::Text> _descriptionLabel;
    engine::Ref<engine::Button> _button;
    engine::AssetRef<ViewConfig> _config;
    std::weak_ptr<Message> _currentMessage;
};

}  // namespace game
