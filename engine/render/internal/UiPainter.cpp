/*
 * Walks the canvas trees once per build and writes textured, tinted polygons into two geometry
 * lists, one for screen canvases and one for world canvases. Each node's image goes in before its
 * text and its children after both, so list order is paint order. Images become a rectangle or a
 * fan of points in fractions of their box, and texts become a quad over a rendered texture. Those
 * textures sit in a two-generation cache that the batches point into, so geometry from one build
 * must not be drawn after the next one starts.
 */
#include "engine/render/internal/UiPainter.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/internal/UiFont.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace engine::internal {

namespace {

// World-space texts are set at this many font pixels per canvas unit, sharp enough up close.
constexpr float kWorldTextDensity = 2.0f;

/// A node's rectangle as its corner, its two edges and its size in its own units.
struct Frame {
    // Corner and edges are in the canvas's output space, so rotation and scale are already in
    // them, while width and height stay unscaled.
    glm::vec3 origin{0.0f};
    glm::vec3 across{0.0f};
    glm::vec3 up{0.0f};
    float width = 0.0f;
    float height = 0.0f;

    explicit Frame(const RectTransform& rect) {
        std::array<glm::vec3, 4> c;
        rect.GetWorldCorners(c);  // lower-left, upper-left, upper-right, lower-right
        origin = c[0];
        across = c[3] - c[0];
        up = c[1] - c[0];
        Rect r = rect.rect();
        width = r.width;
        height = r.height;
    }
    /// A point given as fractions of the rectangle.
    glm::vec3 At(float u, float v) const { return origin + across * u + up * v; }
};

Color Tinted(const Color& c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Taking the smaller and larger of two opposite corners keeps the size non-negative even when the
// rectangle is mirrored.
glm::vec4 ScreenBox(const Frame& f) {
    glm::vec3 a = f.origin, b = f.origin + f.across + f.up;
    glm::vec3 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Boxes (0,0,10,10) and (6,4,10,10) give (6,4,4,6). Boxes that don't meet give a zero width or
// height, which keeps the clip on but empty.
glm::vec4 Intersect(const glm::vec4& a, const glm::vec4& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

/// Where a ray from p at the angle leaves the w x h rectangle.
glm::vec2 Exit(const glm::vec2& p, float angle, float w, float h) {
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    float t = std::numeric_limits<float>::max();
    // Each side the ray heads for gives a distance, and the nearest one is the exit. The threshold
    // matters when p lies on an edge: cos of a quarter turn comes out as a tiny negative float,
    // and from x = 0 it would yield t = 0 and collapse the point onto the pivot.
    if (d.x > 1e-6f) t = std::min(t, (w - p.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -p.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (h - p.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -p.y / d.y);
    return p + d * std::max(t, 0.0f);
}

/// The part of the rectangle a radial fill shows, as a fan of points in its own units: the
/// pivot, then the edge from where the fill starts round to where it has got to.
std::vector<glm::vec2> RadialFill(const Image& image, float w, float h) {
    const float pi = glm::pi<float>();
    const float amount = image.fillAmount();
    const int origin = std::clamp(image.fillOrigin(), 0, 3);
    glm::vec2 pivot(w * 0.5f, h * 0.5f);
    float range = 2.0f * pi, start = 0.0f;
    const float sign = image.fillClockwise() ? -1.0f : 1.0f;
    switch (image.fillMethod()) {
        case FillMethod::Radial90: {
            const glm::vec2 corners[4] = {{0, 0}, {0, h}, {w, h}, {w, 0}};  // bottom-left, top-left, top-right, bottom-right
            const float middles[4] = {0.25f * pi, -0.25f * pi, -0.75f * pi, 0.75f * pi};
            pivot = corners[origin];
            range = 0.5f * pi;
            // The middle angle points into the rectangle, and the fill starts half its range
            // before that. From the bottom-left corner clockwise, sign is -1, so it starts at 0.25
            // pi + 0.25 pi, straight up, and turns down to the right.
            start = middles[origin] - sign * 0.25f * pi;
            break;
        }
        case FillMethod::Radial180: {
            const glm::vec2 edges[4] = {{w * 0.5f, 0}, {0, h * 0.5f}, {w * 0.5f, h}, {w, h * 0.5f}};  // bottom, left, top, right
            const float middles[4] = {0.5f * pi, 0.0f, -0.5f * pi, pi};
            pivot = edges[origin];
            range = pi;
            start = middles[origin] - sign * 0.5f * pi;
            break;
        }
        default: {
            const float starts[4] = {-0.5f * pi, 0.0f, 0.5f * pi, pi};  // bottom, right, top, left
            start = starts[origin];
            break;
        }
    }
    const float sweep = range * amount;
    std::vector<float> angles = {0.0f, sweep};
    // The rectangle's corners inside the sweep keep the outline exact.
    for (const glm::vec2& corner : {glm::vec2(0, 0), glm::vec2(0, h), glm::vec2(w, h), glm::vec2(w, 0)}) {
        const glm::vec2 d = corner - pivot;
        if (glm::length(d) < 1e-4f) continue;
        float a = (std::atan2(d.y, d.x) - start) * sign;
        // Adding two full turns makes the value positive before fmod, which would otherwise keep a
        // negative sign. With a clockwise fill from the bottom of a square, the bottom-left corner
        // lands at 0.25 pi and the top-left at 0.75 pi, so a half fill (sweep pi) includes both.
        a = std::fmod(a + 4.0f * pi, 2.0f * pi);
        if (a > 0.0f && a < sweep) angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());
    // The pivot has to come first: AddPolygon fans from the first point, which keeps the triangles
    // right even when a fill past half a turn makes the outline concave.
    std::vector<glm::vec2> fan = {pivot};
    for (float a : angles) fan.push_back(Exit(pivot, start + sign * a, w, h));
    return fan;
}

/// A filled image's shown part as fractions of its rectangle.
std::vector<glm::vec2> FilledOutline(const Image& image, float w, float h) {
    const float amount = image.fillAmount();
    switch (image.fillMethod()) {
        case FillMethod::Horizontal: {
            // Origin 1 fills from the far side: an amount of 0.3 covers 0.7 to 1.
            const float x0 = image.fillOrigin() == 1 ? 1.0f - amount : 0.0f;
            return {{x0, 0}, {x0, 1}, {x0 + amount, 1}, {x0 + amount, 0}};
        }
        case FillMethod::Vertical: {
            const float y0 = image.fillOrigin() == 1 ? 1.0f - amount : 0.0f;
            return {{0, y0}, {0, y0 + amount}, {1, y0 + amount}, {1, y0}};
        }
        default: break;
    }
    // Radial points are divided by the size below, so an empty box returns no outline and
    // PaintImage drops it.
    if (w <= 0.0f || h <= 0.0f) return {};
    std::vector<glm::vec2> fan = RadialFill(image, w, h);
    for (glm::vec2& p : fan) p /= glm::vec2(w, h);
    return fan;
}

}  // namespace

UiPainter::UiPainter() : _fontFile(UiFont::File()) {
    if (_fontFile.empty()) {
        Log::Warn("No TrueType font found: the UI is drawn without texts (install fonts-dejavu-core)");
    } else if (TTF_Init() != 0) {
        Log::Warn("No texts in the UI: SDL_ttf could not start ({})", TTF_GetError());
    } else {
        _ttf = true;
    }
}

UiPainter::~UiPainter() {
    for (auto& [size, font] : _fonts) {
        if (font) TTF_CloseFont(font);
    }
    // Fonts must be closed before the library shuts down, and it is shut down only if it was
    // started here.
    if (_ttf) TTF_Quit();
}

void UiPainter::Build(UiGeometry& screen, UiGeometry& world) {
    screen.Clear();
    world.Clear();
    // Last build's textures become the previous generation, from which Rendered moves back the
    // ones still in use. Whatever remains is destroyed at the end of the build.
    std::swap(_texts, _previousTexts);
    _texts.clear();
    for (Canvas* canvas : Canvas::RootsInDrawOrder()) {
        const bool screenSpace = canvas->rootCanvas()->isScreenSpace();
        PaintNode(canvas->gameObject(), screenSpace, Clip{}, screenSpace ? screen : world);
    }
    // Texts not shown this frame are let go.
    _previousTexts.clear();
}

void UiPainter::PaintNode(const GameObject* node, bool screenSpace, Clip clip, UiGeometry& out) {
    // An inactive or fully transparent node ends the walk here, so its whole subtree is skipped.
    if (!node->activeInHierarchy()) return;
    const float alpha = CanvasGroup::EffectiveAlpha(node);
    if (alpha <= 0.0f) return;
    auto* rect = node->GetComponent<RectTransform>();
    if (screenSpace && rect) {
        if (auto* mask = node->GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled()) {
            const glm::vec4 box = ScreenBox(Frame(*rect));
            // The clip is this call's own copy, so narrowing it reaches this node's image, text
            // and children but not its siblings. Nested masks can only shrink it.
            clip.rect = clip.on ? Intersect(clip.rect, box) : box;
            clip.on = true;
        }
    }
    if (auto* image = node->GetComponent<Image>(); image && image->isActiveAndEnabled() && rect) PaintImage(*image, alpha, clip, out);
    if (auto* text = node->GetComponent<Text>(); text && text->isActiveAndEnabled() && rect) PaintText(*text, alpha, screenSpace, clip, out);
    for (Transform* child : node->transform()->Children()) {
        // A nested canvas that sorts itself is drawn in its own turn.
        if (auto* nested = child->gameObject()->GetComponent<Canvas>(); nested && nested->isActiveAndEnabled() && nested->overrideSorting())
            continue;
        PaintNode(child->gameObject(), screenSpace, clip, out);
    }
}

void UiPainter::PaintImage(const Image& image, float alpha, const Clip& clip, UiGeometry& out) {
    const Color color = Tinted(image.color(), alpha);
    if (color.a <= 0.0f) return;
    const Frame frame(*image.rectTransform());
    std::vector<glm::vec2> outline = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    if (image.type() == ImageType::Filled) outline = FilledOutline(image, frame.width, frame.height);
    if (outline.size() < 3) return;
    RenderModule* module = RenderModule::Current();
    const Texture* picture = module && !image.sprite().empty() ? module->Sprite(image.sprite()) : nullptr;
    std::vector<UiVertex> points;
    points.reserve(outline.size());
    // The fraction serves as both position and texture coordinate, so a partial fill cuts the
    // picture rather than squeezing it.
    for (const glm::vec2& f : outline) points.push_back({frame.At(f.x, f.y), f, color});
    out.AddPolygon(points.data(), points.size(), picture, clip.on, clip.rect);
}

TTF_Font* UiPainter::FontOfSize(int pixels) {
    auto found = _fonts.find(pixels);
    if (found != _fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(_fontFile.c_str(), pixels);
    if (!font) Log::Warn("Could not open the font '{}' at {} px: {}", _fontFile, pixels, TTF_GetError());
    // A failed open is stored as null too, so each size is tried and warned about only once.
    return _fonts[pixels] = font;
}

const Texture* UiPainter::Rendered(const std::string& text, int pixels, int wrapPixels) {
    // Colour is not part of the key, so a text that fades or changes tint keeps its texture.
    auto key = std::make_tuple(text, pixels, wrapPixels);
    if (auto found = _texts.find(key); found != _texts.end()) return found->second.get();
    if (auto kept = _previousTexts.find(key); kept != _previousTexts.end()) {
        // The moved-from entry leaves a null behind, but a repeat of the same text finds the new
        // entry in _texts first.
        return (_texts[key] = std::move(kept->second)).get();
    }
    TTF_Font* font = FontOfSize(pixels);
    if (!font) return nullptr;
    // Set in white; the vertex colour tints it.
    SDL_Surface* set = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                      static_cast<Uint32>(std::max(wrapPixels, 0)));
    if (!set) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(set, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(set);
    if (!rgba) return nullptr;
    auto texture = std::make_unique<Texture>(rgba->w, rgba->h);
    texture->SetName("Text");
    texture->SetWrapMode(TextureWrapMode::Clamp);
    std::vector<uint8_t> pixelsBottomUp(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        // SDL stores the top row first, while v = 0 is the bottom of the quad, so rows are
        // flipped: of 3 rows, row 0 goes to row 2. Copying row by row also skips any padding in
        // the pitch.
        std::memcpy(&pixelsBottomUp[static_cast<size_t>(rgba->h - 1 - y) * row],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch, row);
    }
    SDL_FreeSurface(rgba);
    texture->SetPixels(pixelsBottomUp);
    return (_texts[key] = std::move(texture)).get();
}

void UiPainter::PaintText(const Text& text, float alpha, bool screenSpace, const Clip& clip, UiGeometry& out) {
    if (!_ttf) return;
    const std::string shown = text.ShownText();
    const Color color = Tinted(text.color(), alpha);
    if (shown.empty() || color.a <= 0.0f) return;
    const Frame frame(*text.rectTransform());
    if (frame.width <= 0.0f && frame.height <= 0.0f) return;
    // Font pixels per unit of the node's own space: the screen's own on a screen canvas.
    const float density = screenSpace && frame.width > 0.0f ? glm::length(frame.across) / frame.width : kWorldTextDensity;
    // A 200-unit box covering 300 screen pixels has density 1.5, so size 20 is rendered at 30
    // pixels.
    const int pixels = std::clamp(static_cast<int>(std::lround(text.fontSize() * density)), 6, 256);
    // Computed from the clamped pixel count, so a text at either limit keeps its size on the
    // canvas and only its sharpness changes.
    const float unitsPerPixel = text.fontSize() / static_cast<float>(pixels);
    const bool wraps = text.WrapsInBox();
    const Texture* texture = Rendered(shown, pixels, wraps ? static_cast<int>(frame.width / unitsPerPixel) : 0);
    if (!texture) return;
    const float w = static_cast<float>(texture->width()) * unitsPerPixel;
    const float h = static_cast<float>(texture->height()) * unitsPerPixel;
    const int anchor = static_cast<int>(text.alignment());
    const float column = static_cast<float>(anchor % 3) * 0.5f;  // left, centre, right
    const float row = static_cast<float>(anchor / 3) * 0.5f;     // upper, middle, lower
    // A text 80 wide in a 200-wide box, aligned right, starts at 120 / 200 = 0.6 and ends at 1. A
    // text wider than its box gives a negative start unless aligned left, and spills over the
    // edge.
    const float u0 = frame.width > 0.0f ? (frame.width - w) * column / frame.width : 0.0f;
    // Alignment rows count downwards but v runs upwards, hence 1 - row: the upper row puts the
    // text's top at v = 1.
    const float v0 = frame.height > 0.0f ? (frame.height - h) * (1.0f - row) / frame.height : 0.0f;
    const float u1 = u0 + (frame.width > 0.0f ? w / frame.width : 0.0f);
    const float v1 = v0 + (frame.height > 0.0f ? h / frame.height : 0.0f);
    const UiVertex points[4] = {{frame.At(u0, v0), {0, 0}, color},
                                {frame.At(u0, v1), {0, 1}, color},
                                {frame.At(u1, v1), {1, 1}, color},
                                {frame.At(u1, v0), {1, 0}, color}};
    out.AddPolygon(points, 4, texture, clip.on, clip.rect);
}

}  // namespace engine::internal
