#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

namespace Engine {

/// RGBA8 pixels, rows stored bottom row first, as the GPU reads them back: At(x, y) has y up, like
/// screen points. PNG files are top row first; Load and Save turn the rows over.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Image() = default;
    Image(int w, int h, const glm::vec4& fill = glm::vec4(0.0f));

    /// Colour 0..1 of a pixel; x and y are clamped to the image.
    glm::vec4 At(int x, int y) const;
    void Set(int x, int y, const glm::vec4& colour);
    /// Mean colour over a rectangle (inclusive lower corner, exclusive upper), clamped to the image.
    glm::vec4 Average(int x0, int y0, int x1, int y1) const;
    float Luminance(int x, int y) const;

    /// The most pixels a picture file may hold: 4096 by 4096, 64 MiB once decoded, as files come from downloads and
    /// peers. The game's own pictures are at most 192 by 128 pixels. Pictures are also decoded where no GPU is
    /// present (a host, a tool, the catalog's loaders); where one is, PixelBound() is lowered to what it takes.
    static constexpr std::int64_t MaxPicturePixels = std::int64_t{4096} * 4096;

    /// The most pixels a picture file may hold in this process: MaxPicturePixels, or the square of the largest
    /// texture side of the device once one has told it (BoundPixelsByDevice), whichever is fewer. A picture of
    /// more pixels than that square is wider or taller than the device takes, so it could never be drawn.
    static std::int64_t PixelBound();
    /// Called with the largest texture side of the device the pictures are drawn on; 0 or less lifts the device's
    /// bound again.
    static void BoundPixelsByDevice(int largestSide);

    /// Throws AssetLoadError naming the file when it is missing, truncated, not a picture, or of more pixels than
    /// PixelBound() (read from its header, before anything is decoded).
    static Image LoadPng(const std::string& path);
    static Image DecodePng(std::span<const std::uint8_t> bytes, const std::string& name);
    /// The picture as PNG file bytes; throws AssetLoadError for an empty picture.
    std::string EncodePng() const;
    /// Writes through a temporary file and a rename; throws AssetLoadError on failure.
    void SavePng(const std::string& path) const;
};

}  // namespace Engine
