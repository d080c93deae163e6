/*
 * Moves a download display through its states. Start hides the bar, the size label and the error
 * panel; SetDownloadAmount shows progress; SetCompleted fills the slider. OnRequestErrored swaps
 * the progress lines for the error panel, and OnTryAgain swaps them back. Each widget is optional,
 * as its reference is checked before use.
 */
#include "flow/ui/widgets/AssetLoadingUI.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

ENGINE_COMPONENT(AssetLoadingUI);

namespace {

void SetActive(engine::Component* component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

}  // namespace

std::string AssetLoadingUI::FormatMegabytes(float value) {
    std::string text = fmt::format("{:.1f}", value);
    size_t point = text.find('.');
    size_t digitsStart = text[0] == '-' ? 1 : 0;
    // Walks left from the decimal point in threes, so an insert never shifts a position still to
    // come: 1234567.0 has its point at 7, gets commas at 4 and then 1, and becomes 1,234,567.0.
    // The bound keeps a comma from leading the digits, so -123.0 stays as it is.
    for (size_t i = point; i > digitsStart + 3; i -= 3) text.insert(i - 3, ",");
    return text;
}

void AssetLoadingUI::Start() {
    if (engine::CanvasGroup* modal = _errorModal.Get()) {
        modal->SetAlpha(0.0f);
        modal->SetBlocksRaycasts(false);
    }
    if (engine::GameObject* bar = _downloadBar.Get()) bar->SetActive(false);
    if (engine::Slider* slider = _slider.Get()) slider->SetValue(0.0f);
    SetActive(_fileSizeLabel.Get(), false);
}

void AssetLoadingUI::SetDownloadAmount(float mbDownloaded, float totalMb) {
    // A total of zero or less gives 0 without dividing, and also hides the bar and size label
    // below. An overshoot such as 260 of 250 is held at 1.
    float fraction = totalMb > 0.0f ? std::clamp(mbDownloaded / totalMb, 0.0f, 1.0f) : 0.0f;
    if (engine::GameObject* bar = _downloadBar.Get()) bar->SetActive(totalMb > 0.0f);
    SetActive(_fileSizeLabel.Get(), totalMb > 0.0f);
    if (engine::Slider* slider = _slider.Get()) slider->SetValue(fraction);
    if (engine::Text* label = _fileSizeLabel.Get())
        label->SetText("(" + FormatMegabytes(mbDownloaded) + " / " + FormatMegabytes(totalMb) + "MB)");
}

void AssetLoadingUI::SetCompleted() {
    if (engine::Slider* slider = _slider.Get()) slider->SetValue(1.0f);
    SetActive(_fileSizeLabel.Get(), false);
    if (engine::Text* label = _downloadLabel.Get()) label->SetText(_completedMessage);
}

void AssetLoadingUI::SetLinesActive(bool active) {
    SetActive(_downloadLabel.Get(), active);
    SetActive(_fileSizeLabel.Get(), active);
    SetActive(_slider.Get(), active);
}

void AssetLoadingUI::OnRequestErrored() {
    SetLinesActive(false);
    if (engine::CanvasGroup* modal = _errorModal.Get()) {
        modal->SetBlocksRaycasts(true);
        modal->SetAlpha(1.0f);
        modal->gameObject()->SetActive(true);
    }
}

void AssetLoadingUI::OnTryAgain() {
    if (engine::CanvasGroup* modal = _errorModal.Get()) {
        modal->SetBlocksRaycasts(false);
        modal->gameObject()->SetActive(false);
        modal->SetAlpha(0.0f);
    }
    onRetryDownload.Invoke();
    SetLinesActive(true);
}

}  // namespace game
