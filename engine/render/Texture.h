#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Color.h"
#include "engine/serialization/EnumNames.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

/// An RGBA picture of 8 bits a channel kept on the CPU, row 0 at the bottom: what the game
/// writes into (a paint mask) and reads back, and what the renderer samples. Every write bumps
/// the version, which is the texture's dirty flag: the renderer uploads a texture again only
/// when its version moved. Content gives a size and a fill colour, or a PNG file under the
/// content root ("_file": "textures/grass.png").
class Texture : public Asset {
public:
    Texture();
    Texture(int width, int height, const Color& fill = Color::Clear());

    int width() const { return _width; }
    int height() const { return _height; }
    /// Resizes and fills with the colour.
    void Reinitialize(int width, int height, const Color& fill = Color::Clear());

    /// Coordinates outside the texture clamp to its edge.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    void Fill(const Color& color);
    /// width x height x 4 bytes, RGBA, bottom row first.
    std::span<const uint8_t> pixels() const { return _pixels; }
    /// Replaces every pixel; refused (logged) when the byte count does not match the size.
    bool SetPixels(std::span<const uint8_t> rgba);
    /// The pixels to write in place, for a batch of writes (a brush stroke) that should cost one
    /// version bump rather than one a pixel: call MarkChanged when the batch is done.
    std::span<uint8_t> writablePixels() { return _pixels; }
    void MarkChanged() { ++_version; }
    /// A colour's four bytes as the texture stores them.
    static std::array<uint8_t, 4> Encode(const Color& color);

    FilterMode filterMode() const { return _filterMode; }
    void SetFilterMode(FilterMode mode);
    TextureWrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(TextureWrapMode mode);

    uint64_t version() const { return _version; }

    /// Reads a PNG (or another format the image library knows) into a new texture; null with
    /// the reason in error when it cannot.
    static std::unique_ptr<Texture> Load(const std::filesystem::path& file, std::string& error);
    /// Writes the texture as a PNG (top row first, as images are stored).
    bool SavePng(const std::filesystem::path& file, std::string& error) const;

    void OnLoad() override;

    template <class F>
    void Fields(F& f) {
        f("_width", _width);
        f("_height", _height);
        f("_color", _fill);
        f("_file", _file);
        f("_filterMode", _filterMode);
        f("_wrapMode", _wrapMode);
    }

private:
    bool ReadImage(const std::filesystem::path& file, std::string& error);

    int _width = 0;
    int _height = 0;
    Color _fill = Color::White();
    std::string _file;
    FilterMode _filterMode = FilterMode::Bilinear;
    TextureWrapMode _wrapMode = TextureWrapMode::Repeat;
    std::vector<uint8_t> _pixels;
    uint64_t _version = 1;
};

template <>
inline constexpr auto kEnumNames<FilterMode> = std::array<std::string_view, 2>{"Point", "Bilinear"};
template <>
inline constexpr auto kEnumNames<TextureWrapMode> = std::array<std::string_view, 2>{"Repeat", "Clamp"};

}  // namespace engine
