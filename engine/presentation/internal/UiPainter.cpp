/*
 * Walks the object trees under the screen-space canvases and paints them through an SDL renderer,
 * parents before children so that children lie on top. Paint stores the screen height that the
 * later y flips rely on, and PaintNode hands the group opacity on to PaintImage and PaintText.
 * Texts go through two caches owned here, fonts by pixel size and finished textures by text, size
 * and colour. Without a usable font the image boxes are still drawn.
 */
#include "engine/presentation/internal/UiPainter.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <filesystem>

namespace engine {

namespace {

constexpr const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/TTF/DejaVuSans.ttf"};
// Rendered texts are kept while they are shown; past this many the cache starts afresh.
constexpr size_t kMaxCachedTexts = 256;

// Adding 0.5 before the cast rounds to the nearest step instead of down: 0.5 gives 127.5 + 0.5 =
// 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

/// The node's rectangle in window pixels.
SDL_FRect WindowRect(const RectTransform& rect, int screenHeight) {
    std::array<glm::vec3, 4> c;
    rect.GetWorldCorners(c);
    float left = std::min(c[0].x, c[2].x), right = std::max(c[0].x, c[2].x);
    float bottom = std::min(c[0].y, c[2].y), top = std::max(c[0].y, c[2].y);
    // The y axis flips, so the top edge becomes the start: on a screen 600 high, a box from 100 to
    // 150 starts at 600 - 150 = 450 and is 50 high.
    return {left, static_cast<float>(screenHeight) - top, right - left, top - bottom};
}

}  // namespace

UiPainter::UiPainter(SDL_Renderer* renderer) : _renderer(renderer) {
    for (const char* file : kFontFiles) {
        if (std::filesystem::exists(file)) {
            _fontFile = file;
            break;
        }
    }
    if (_fontFile.empty()) {
        Log::Warn("No TrueType font found: the window draws the UI without texts (install fonts-dejavu-core)");
    } else if (TTF_Init() != 0) {
        Log::Warn("No texts in the window: SDL_ttf could not start ({})", TTF_GetError());
    } else {
        // Set only once a font file is found and SDL_ttf has started; PaintText draws nothing
        // without it, and the destructor calls TTF_Quit only after a successful start.
        _ttf = true;
    }
}

UiPainter::~UiPainter() {
    // Fonts must be closed before TTF_Quit ends the library, and the textures belong to the
    // renderer, which therefore has to outlive this object.
    for (auto& [key, texture] : _texts) SDL_DestroyTexture(texture);
    for (auto& [size, font] : _fonts) TTF_CloseFont(font);
    if (_ttf) TTF_Quit();
}

void UiPainter::Paint(int screenHeight) {
    _screenHeight = screenHeight;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    for (Canvas* canvas : Canvas::RootsInDrawOrder()) {
        if (canvas->isScreenSpace()) PaintNode(canvas->gameObject(), canvas->scaleFactor());
    }
    // Trimmed after the walk, so no texture is destroyed between its lookup and its copy; within
    // one frame the count may pass the limit.
    if (_texts.size() > kMaxCachedTexts) {
        for (auto& [key, texture] : _texts) SDL_DestroyTexture(texture);
        _texts.clear();
    }
}

void UiPainter::PaintNode(const GameObject* node, float scale) {
    if (!node->activeInHierarchy()) return;
    float alpha = CanvasGroup::EffectiveAlpha(node);
    if (alpha <= 0.0f) return;
    if (auto* image = node->GetComponent<Image>(); image && image->isActiveAndEnabled()) PaintImage(*image, alpha);
    if (auto* text = node->GetComponent<Text>(); text && text->isActiveAndEnabled()) PaintText(*text, alpha, scale);
    for (Transform* child : node->transform()->Children()) PaintNode(child->gameObject(), scale);
}

void UiPainter::PaintImage(const Image& image, float alpha) {
    const Color& color = image.color();
    if (color.a * alpha <= 0.0f) return;
    SDL_FRect box = WindowRect(*image.rectTransform(), _screenHeight);
    if (image.type() == ImageType::Filled && image.fillMethod() == FillMethod::Horizontal) box.w *= image.fillAmount();
    if (image.type() == ImageType::Filled && image.fillMethod() == FillMethod::Vertical) {
        // Fills from the bottom up: y moves down by the empty part while h is still the full
        // height. With h 40 and a fill of 0.25, y grows by 30 and h becomes 10.
        box.y += box.h * (1.0f - image.fillAmount());
        box.h *= image.fillAmount();
    }
    SDL_SetRenderDrawColor(_renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a * alpha));
    SDL_RenderFillRectF(_renderer, &box);
}

TTF_Font* UiPainter::FontOfSize(int pixels) {
    auto found = _fonts.find(pixels);
    if (found != _fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(_fontFile.c_str(), pixels);
    if (!font) Log::Warn("Could not open the font '{}' at {} px: {}", _fontFile, pixels, TTF_GetError());
    // A failed open is stored as null too, so a size is tried and warned about once.
    return _fonts[pixels] = font;
}

SDL_Texture* UiPainter::Rendered(const std::string& text, int pixels, const Text& style, float alpha) {
    const Color& c = style.color();
    // Packs the colour for the cache key; white at half opacity gives 0xFFFFFF80. Opacity has to
    // be part of it because the alpha is set on the texture once, when it is made.
    unsigned rgba = (static_cast<unsigned>(Channel(c.r)) << 24) | (static_cast<unsigned>(Channel(c.g)) << 16) |
                    (static_cast<unsigned>(Channel(c.b)) << 8) | Channel(c.a * alpha);
    auto key = std::make_tuple(text, pixels, rgba);
    if (auto found = _texts.find(key); found != _texts.end()) return found->second;
    TTF_Font* font = FontOfSize(pixels);
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{Channel(c.r), Channel(c.g), Channel(c.b), 255});
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    SDL_FreeSurface(surface);
    if (texture) SDL_SetTextureAlphaMod(texture, Channel(c.a * alpha));
    return _texts[key] = texture;
}

void UiPainter::PaintText(const Text& text, float alpha, float scale) {
    if (!_ttf) return;
    std::string shown = text.ShownText();
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    if (shown.empty() || text.color().a * alpha <= 0.0f) return;
    int pixels = std::max(6, static_cast<int>(text.fontSize() * scale));
    SDL_Texture* texture = Rendered(shown, pixels, text, alpha);
    if (!texture) return;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_FRect box = WindowRect(*text.rectTransform(), _screenHeight);
    // Reads the alignment as rows of three: 5 gives column 2 * 0.5 = 1 and row 1 * 0.5 = 0.5, the
    // middle right. A text wider than its box is neither clipped nor shrunk here.
    const int anchor = static_cast<int>(text.alignment());
    const float column = static_cast<float>(anchor % 3) * 0.5f;  // left, centre, right
    const float row = static_cast<float>(anchor / 3) * 0.5f;     // upper, middle, lower
    SDL_FRect at{box.x + (box.w - static_cast<float>(w)) * column, box.y + (box.h - static_cast<float>(h)) * row,
                 static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyF(_renderer, texture, nullptr, &at);
}

}  // namespace engine
