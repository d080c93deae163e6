#pragma once

#include "engine/render/internal/UiGeometry.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Texture;
}  // namespace engine

namespace engine::internal {

/// Turns the visible UI into triangles: screen-space canvases in screen pixels, world-space
/// ones in world units. Images are their sprite's picture when a file holds one, else a
/// rectangle in their tint; filled images are cut to their fill (horizontal, vertical or
/// radial). Texts are set in a TrueType font when the system has one. Canvas-group alpha
/// multiplies everything below the group, and a rect mask clips its subtree.
class UiPainter {
public:
    UiPainter();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    void Build(UiGeometry& screen, UiGeometry& world);

private:
    struct Clip {
        bool on = false;
        glm::vec4 rect{0.0f};
    };
    void PaintNode(const GameObject* node, bool screenSpace, Clip clip, UiGeometry& out);
    void PaintImage(const Image& image, float alpha, const Clip& clip, UiGeometry& out);
    void PaintText(const Text& text, float alpha, bool screenSpace, const Clip& clip, UiGeometry& out);
    TTF_Font* FontOfSize(int pixels);
    const Texture* Rendered(const std::string& text, int pixels, int wrapPixels);

    bool _ttf = false;
    std::string _fontFile;
    std::map<int, TTF_Font*> _fonts;
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<Texture>> _texts;
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<Texture>> _previousTexts;
};

}  // namespace engine::internal
