/*
 * Keeps a picture's bytes in one array, four a pixel with the bottom row first, and records which
 * rows each write touched. Writers end in either WholeChanged or RowsChanged, which move the
 * version on; a reader hands its last version to ChangedRowsSince and learns whether a band of
 * rows is enough or the whole picture is needed. Reading and writing image files flips the rows,
 * as those run from the top.
 */
#include "engine/render/Texture.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/serialization/Register.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

ENGINE_ASSET(Texture);

namespace {

// Clamping comes first, so a value outside 0 to 1 cannot wrap round in the byte. Rounds to
// nearest: 0.5 gives 127.5, stored as 128.
uint8_t Channel(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Texture::Texture() = default;

Texture::Texture(int width, int height, const Color& fill) { Reinitialize(width, height, fill); }

// Negative sizes become 0, which leaves an empty pixel array. Fill moves the version on through
// WholeChanged, so a change of size needs no marking of its own.
void Texture::Reinitialize(int width, int height, const Color& fill) {
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0);
    Fill(fill);
}

Color Texture::GetPixel(int x, int y) const {
    // An empty texture has no edge to clamp to: the upper limit below would be -1.
    if (_width == 0 || _height == 0) return Color::Clear();
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& color) {
    // Writes outside are dropped, where GetPixel clamps: clamping here would smear a brush along
    // the edge.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    p[0] = Channel(color.r);
    p[1] = Channel(color.g);
    p[2] = Channel(color.b);
    p[3] = Channel(color.a);
    RowsChanged(y, y + 1);
}

std::array<uint8_t, 4> Texture::Encode(const Color& color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

void Texture::Fill(const Color& color) {
    const std::array<uint8_t, 4> rgba = Encode(color);
    for (size_t i = 0; i < _pixels.size(); i += 4) std::memcpy(&_pixels[i], rgba.data(), 4);
    WholeChanged();
}

bool Texture::SetPixels(std::span<const uint8_t> rgba) {
    if (rgba.size() != _pixels.size()) {
        Log::Error("Texture '{}': {} bytes do not make {} x {} RGBA pixels", name(), rgba.size(), _width, _height);
        return false;
    }
    std::copy(rgba.begin(), rgba.end(), _pixels.begin());
    WholeChanged();
    return true;
}

void Texture::MarkRowsChanged(int firstRow, int rowCount) {
    const int first = std::max(firstRow, 0);
    // The sum is made in 64 bits so a huge row count cannot overflow. Rows -2 with a count of 5
    // end at 3, so only rows 0 to 2 are marked; a band wholly outside marks nothing.
    const int end = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(firstRow) + std::max(rowCount, 0), _height));
    if (first < end) RowsChanged(first, end);
}

// Joins every change newer than the version into one band, gaps included. Say the whole changed at
// version 5, then row 3 (version 6) and row 7 (version 7) in entries of their own: since 6 gives
// rows 7 to 8, since 5 gives 3 to 8, since 4 gives none.
std::optional<Texture::RowBand> Texture::ChangedRowsSince(uint64_t version) const {
    _versionSeen = true;
    if (version >= _version) return RowBand{};
    if (version < _wholeVersion || _changedRows.empty() || version < _changedRows.front().after) return std::nullopt;
    RowBand band{_height, 0};
    for (const ChangedRows& change : _changedRows) {
        if (change.upTo <= version) continue;
        band.first = std::min(band.first, change.first);
        band.end = std::max(band.end, change.end);
    }
    return band;
}

// The row history is dropped because no band can describe a change older than this one to a reader
// that missed it.
void Texture::WholeChanged() {
    _wholeVersion = ++_version;
    _changedRows.clear();
}

// Adds to the newest entry while nobody has read the version, else starts another. From version 5,
// just read, row 3 makes an entry from 5 to 6; row 7 next, with no reading between, stretches it
// to 5 to 7, rows 3 to 8. Once the version is read an entry must stay as it is, or the reader
// would be sent rows it already has.
void Texture::RowsChanged(int first, int end) {
    const uint64_t before = _version++;
    if (!_changedRows.empty() && !_versionSeen && _changedRows.back().upTo == before) {
        ChangedRows& last = _changedRows.back();
        last.upTo = _version;
        last.first = std::min(last.first, first);
        last.end = std::max(last.end, end);
        return;
    }
    _changedRows.push_back({before, _version, first, end});
    // Past the limit the oldest entry goes, and a reader from before the new front is told to take
    // the whole texture.
    if (_changedRows.size() > kRowHistory) _changedRows.erase(_changedRows.begin());
    _versionSeen = false;
}

void Texture::SetFilterMode(FilterMode mode) {
    _filterMode = mode;
    // No pixel changed, but the renderer sets filter and wrap only when it sends a whole texture,
    // so a band of rows would not carry the new mode over.
    WholeChanged();
}

void Texture::SetWrapMode(TextureWrapMode mode) {
    _wrapMode = mode;
    WholeChanged();
}

bool Texture::ReadImage(const std::filesystem::path& file, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        error = "cannot read the image '" + file.string() + "': " + IMG_GetError();
        return false;
    }
    // RGBA32 names the byte order in memory, R first on any machine, which is the layout of the
    // pixel array. The conversion makes a new surface, so the loaded one can go at once.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = "cannot convert the image '" + file.string() + "': " + SDL_GetError();
        return false;
    }
    // Size and pixels are touched only after both steps that can fail, so a failed read leaves the
    // texture as it was.
    _width = rgba->w;
    _height = rgba->h;
    _pixels.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    const auto* source = static_cast<const uint8_t*>(rgba->pixels);
    const size_t row = static_cast<size_t>(_width) * 4;
    // Images are stored top row first; textures keep the bottom row first.
    for (int y = 0; y < _height; ++y) {
        std::memcpy(&_pixels[static_cast<size_t>(_height - 1 - y) * row], source + static_cast<size_t>(y) * rgba->pitch, row);
    }
    SDL_FreeSurface(rgba);
    WholeChanged();
    return true;
}

std::unique_ptr<Texture> Texture::Load(const std::filesystem::path& file, std::string& error) {
    auto texture = std::make_unique<Texture>();
    texture->SetName(file.stem().string());
    if (!texture->ReadImage(file, error)) return nullptr;
    return texture;
}

bool Texture::SavePng(const std::filesystem::path& file, std::string& error) const {
    if (_width == 0 || _height == 0) {
        error = "the picture is empty";
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const size_t row = static_cast<size_t>(_width) * 4;
    auto* target = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < _height; ++y) {
        // Copied row by row, as the surface may pad its rows (pitch) while ours are packed, and
        // flipped so that the last row lands on top.
        std::memcpy(target + static_cast<size_t>(y) * surface->pitch, &_pixels[static_cast<size_t>(_height - 1 - y) * row], row);
    }
    bool saved = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!saved) error = "cannot write '" + file.string() + "': " + IMG_GetError();
    SDL_FreeSurface(surface);
    return saved;
}

// A file that reads well decides the size, replacing the one from content. When it fails, the
// content's size is filled with the fill colour, or 1 x 1 when that size is not positive.
void Texture::OnLoad() {
    if (!_file.empty()) {
        std::string error;
        if (ReadImage(ContentStore::Instance().FilePath(_file), error)) return;
        Log::Error("Texture '{}': {}; it shows its fill colour instead", Key(), error);
        if (_width <= 0 || _height <= 0) _width = _height = 1;
    }
    Reinitialize(_width, _height, _fill);
}

}  // namespace engine
