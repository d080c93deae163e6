#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Color.h"
#include "engine/serialization/EnumNames.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

/// An RGBA picture of 8 bits a channel kept on the CPU, row 0 at the bottom: what the game
/// writes into (a paint mask) and reads back, and what the renderer samples. Every write bumps
/// the version, the texture's dirty flag: the renderer sends a texture again only when its
/// version moved, and only the changed rows when just some rows changed (a mask painted each
/// frame is not sent whole each frame). Content gives a size and a fill colour, or a PNG file
/// under the content root ("_file": "textures/grass.png").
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
    /// The pixels to write into in place; mark the rows written with MarkRowsChanged.
    std::span<uint8_t> MutablePixels() { return _pixels; }
    /// Rows firstRow .. firstRow + rowCount - 1 (those inside the texture) were written in place.
    void MarkRowsChanged(int firstRow, int rowCount);

    /// Rows first .. end - 1.
    struct RowBand {
        int first = 0;
        int end = 0;
    };
    /// The rows changed since the version given, when only rows changed since then (an empty
    /// band when nothing did); none when the whole texture must be sent again: it was
    /// replaced, resized or sampled anew since, or the version is too old to tell.
    std::optional<RowBand> ChangedRowsSince(uint64_t version) const;
    /// A colour's four bytes as the texture stores them.
    static std::array<uint8_t, 4> Encode(const Color& color);

    FilterMode filterMode() const { return _filterMode; }
    void SetFilterMode(FilterMode mode);
    TextureWrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(TextureWrapMode mode);
    /// Reading it ends the band of rows changed so far: later changes make a band of their own.
    uint64_t version() const {
        _versionSeen = true;
        return _version;
    }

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
    /// The changes from version `after` to `upTo` touched only rows first .. end - 1.
    struct ChangedRows {
        uint64_t after = 0;
        uint64_t upTo = 0;
        int first = 0;
        int end = 0;
    };
    static constexpr size_t kRowHistory = 8;

    bool ReadImage(const std::filesystem::path& file, std::string& error);
    void WholeChanged();
    void RowsChanged(int first, int end);

    int _width = 0;
    int _height = 0;
    Color _fill = Color::White();
    std::string _file;
    FilterMode _filterMode = FilterMode::Bilinear;
    TextureWrapMode _wrapMode = TextureWrapMode::Repeat;
    std::vector<uint8_t> _pixels;
    uint64_t _version = 1;
    uint64_t _wholeVersion = 1;
    // Oldest first. Changes made while nobody looked at the version share one entry, so a
    // renderer's next upload finds one band however many pixels were set in between.
    std::vector<ChangedRows> _changedRows;
    mutable bool _versionSeen = false;
};

template <>
inline constexpr auto kEnumNames<FilterMode> = std::array<std::string_view, 2>{"Point", "Bilinear"};
template <>
inline constexpr auto kEnumNames<TextureWrapMode> = std::array<std::string_view, 2>{"Repeat", "Clamp"};

}  // namespace engine
