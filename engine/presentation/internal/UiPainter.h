#pragma once

#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class GameObject;
class Image;
class Text;

/// Draws the visible UI of the screen-space canvases as the window's overlay: images as
/// coloured boxes (filled ones cut to their fill), texts with a TrueType font when the system
/// has one. Screen pixels count from the lower left; the window's from the upper left.
class UiPainter {
public:
    explicit UiPainter(SDL_Renderer* renderer);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    void Paint(int screenHeight);

private:
    void PaintNode(const GameObject* node, float scale);
    void PaintImage(const Image& image, float alpha);
    void PaintText(const Text& text, float alpha, float scale);
    TTF_Font* FontOfSize(int pixels);
    SDL_Texture* Rendered(const std::string& text, int pixels, const Text& style, float alpha);

    SDL_Renderer* _renderer;
    bool _ttf = false;
    std::string _fontFile;
    int _screenHeight = 0;
    std::map<int, TTF_Font*> _fonts;
    std::map<std::tuple<std::string, int, unsigned>, SDL_Texture*> _texts;
};

}  // namespace engine
