#include "engine/ui/internal/UiFont.h"

#include "engine/Log.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace engine::internal {

namespace {

constexpr const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf"};
// Runs are measured at this size and scaled: large enough that hinting's whole pixels do not
// show in the result.
constexpr int kMeasurePixels = 100;

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

float HalfSizeWidth(std::string_view run, float size) {
    const auto characters = std::count_if(run.begin(), run.end(), [](char c) { return !IsContinuationByte(c); });
    return 0.5f * size * static_cast<float>(characters);
}

// Opened once and kept to the end: the painter's fonts come and go with it, this one serves
// every measure.
TTF_Font* MeasureFont() {
    static TTF_Font* font = [] {
        const std::string& file = UiFont::File();
        if (file.empty()) return static_cast<TTF_Font*>(nullptr);
        if (TTF_Init() != 0) {
            Log::Warn("Texts are measured without their font: SDL_ttf could not start ({})", TTF_GetError());
            return static_cast<TTF_Font*>(nullptr);
        }
        TTF_Font* opened = TTF_OpenFont(file.c_str(), kMeasurePixels);
        if (!opened) Log::Warn("Texts are measured without their font: cannot open '{}' ({})", file, TTF_GetError());
        return opened;
    }();
    return font;
}

}  // namespace

const std::string& UiFont::File() {
    static const std::string file = [] {
        for (const char* candidate : kFontFiles) {
            std::error_code ec;
            if (std::filesystem::exists(candidate, ec)) return std::string(candidate);
        }
        return std::string();
    }();
    return file;
}

float UiFont::Width(std::string_view run, float size) {
    if (run.empty()) return 0.0f;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    TTF_Font* font = MeasureFont();
    int width = 0;
    if (!font || TTF_SizeUTF8(font, std::string(run).c_str(), &width, nullptr) != 0) return HalfSizeWidth(run, size);
    return static_cast<float>(width) * size / static_cast<float>(kMeasurePixels);
}

}  // namespace engine::internal
