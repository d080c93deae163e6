#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

/// The start screen's content-download display: a bar with its fraction, a status line, a
/// size line "(12.3 / 250.0MB)", and an error panel with a retry button.
class AssetLoadingUI : public engine::Component {
public:
    /// Raised by the retry button (wired to the download routine in content).
    engine::AuthoredEvent<> onRetryDownload;

    void SetDownloadAmount(float mbDownloaded, float totalMb);
    void SetCompleted();
    void OnRequestErrored();
    void OnTryAgain();

    /// "N1": one decimal, thousands grouped with commas.
    static std::string FormatMegabytes(float value);

    void Start() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_downloadBar", _downloadBar);
        f("slider", _slider);
        f("downloadLabel", _downloadLabel);
        f("fileSizeLabel", _fileSizeLabel);
        f("completedMessage", _completedMessage);
        f("errorModal", _errorModal);
        f("onRetryDownload", onRetryDownload);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("OnTryAgain", &AssetLoadingUI::OnTryAgain);
    }

private:
    void SetLinesActive(bool active);

    engine::Ref<engine::GameObject> _downloadBar;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Text> _downloadLabel;
    engine::Ref<engine::Text> _fileSizeLabel;
    std::string _completedMessage = "Download complete!";
    engine::Ref<engine::CanvasGroup> _errorModal;
};

}  // namespace game
