/*
 * Holds a shared message that is authored or set from code, and lists Show by name so that an
 * authored button can call it.
 */
#pragma once

#include "engine/core/Component.h"
#include "flow/ui/MessageView.h"

#include <memory>

namespace game {

/// A tool tip: an authored button that shows its message once.
class ToolTipBehavior : public engine::Component {
public:
    const std::shared_ptr<MessageView::Message>& Message() const { return _message; }
    void SetMessage(std::shared_ptr<MessageView::Message> message) { _message = std::move(message); }

    void Show();

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Message", _message);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Show", &ToolTipBehavior::Show);
    }

private:
    // Starts as a default message, so the pointer is non-null until SetMessage or loading replaces
    // it.
    std::shared_ptr<MessageView::Message> _message = std::make_shared<MessageView::Message>();
};

}  // namespace game
