/*
 * Holds RGBA8 pictures in memory and converts them to and from PNG bytes. Loading reads the whole
 * file, checks the size in its header against PixelBound, then decodes; saving encodes fully
 * before the target is replaced. Both directions turn the rows over, because memory is bottom row
 * first and PNG is top row first. Failures leave as AssetLoadError carrying the path or name. The
 * device's pixel bound is one process-wide atomic shared by all decoding.
 */
#include "engine/render/image.h"

#include "engine/base/file_io.h"
#include "engine/render/render_error.h"

#include <fmt/core.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>

namespace Engine {

namespace image_file {

std::uint8_t ToByte(float v)
{
    // Written as a negated comparison so that NaN also ends up as 0 instead of reaching the cast.
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    // Adding 0.5 rounds to nearest: 0.5 becomes 128, not 127.
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw AssetLoadError(path, "the file cannot be opened");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw AssetLoadError(path, "the file cannot be read");
    return bytes;
}

/// The square of the device's largest texture side; 0 while no device has told it.
std::atomic<std::int64_t> devicePixels{0};

// The encoder may deliver its output in several pieces, so each call appends to the vector that
// EncodePng passes as context.
void WriteChunk(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace image_file

// Negative sizes become 0, which leaves an empty picture that At, Set and Average all accept.
Image::Image(int w, int h, const glm::vec4& fill) : width(std::max(w, 0)), height(std::max(h, 0))
{
    rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
        for (int c = 0; c < 4; ++c)
            rgba[i + c] = image_file::ToByte(fill[c]);
}

glm::vec4 Image::At(int x, int y) const
{
    if (width <= 0 || height <= 0)
        return glm::vec4(0.0f);
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Four bytes per pixel, row by row: in a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36.
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Image::Set(int x, int y, const glm::vec4& colour)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    for (int c = 0; c < 4; ++c)
        p[c] = image_file::ToByte(colour[c]);
}

glm::vec4 Image::Average(int x0, int y0, int x1, int y1) const
{
    // Clamped to width and height rather than the last index, since the upper edges are exclusive.
    // A rectangle that is reversed or wholly outside visits no pixel and yields transparent black.
    x0 = std::clamp(x0, 0, width);
    x1 = std::clamp(x1, 0, width);
    y0 = std::clamp(y0, 0, height);
    y1 = std::clamp(y1, 0, height);
    glm::vec4 sum(0.0f);
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++count)
            sum += At(x, y);
    return count > 0 ? sum / static_cast<float>(count) : glm::vec4(0.0f);
}

float Image::Luminance(int x, int y) const
{
    const glm::vec4 c = At(x, y);
    // Rec. 709 weights, applied to the stored values without undoing any gamma. They add up to 1,
    // so white gives 1.
    return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
}

std::int64_t Image::PixelBound()
{
    // Relaxed order is enough because the number stands alone; no other data is published through
    // it.
    const std::int64_t device = image_file::devicePixels.load(std::memory_order_relaxed);
    return device > 0 ? std::min(device, MaxPicturePixels) : MaxPicturePixels;
}

void Image::BoundPixelsByDevice(int largestSide)
{
    // Widened to 64 bits before squaring: a side of 65536 would overflow an int.
    const std::int64_t side = std::max(largestSide, 0);
    image_file::devicePixels.store(side * side, std::memory_order_relaxed);
}

Image Image::LoadPng(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = image_file::ReadAll(path);
    return DecodePng(bytes, path);
}

Image Image::DecodePng(std::span<const std::uint8_t> bytes, const std::string& name)
{
    if (bytes.empty())
        throw AssetLoadError(name, "the file is empty");
    // The decoder takes the length as an int, so a larger size would be cut by the casts below.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw AssetLoadError(name, "the file is too large");
    int w = 0;
    int h = 0;
    int channels = 0;
    // The header gives the size before any pixel is made, so a small file describing a huge picture costs nothing.
    // A header the decoder cannot read is left to the decoding below, which names what is wrong with it.
    const std::int64_t bound = PixelBound();
    // The product is taken in 64 bits, as two large header sizes can overflow an int and slip
    // under the bound.
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) != 0 &&
        static_cast<std::int64_t>(w) * h > bound)
        throw AssetLoadError(name, fmt::format("the picture is {} by {} pixels, more than the {} pixels a picture may "
                                               "hold{}",
                                               w, h, bound, bound < MaxPicturePixels ? " on this device" : ""));
    // The final 4 asks for RGBA whatever the file holds, so the row arithmetic below can count on
    // four bytes per pixel.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        throw AssetLoadError(name, why ? why : "not a picture");
    }
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * h * 4);
    const size_t row = static_cast<size_t>(w) * 4;
    // File row 0 is the top and goes to the last row in memory: with h = 3, rows 0, 1, 2 land in
    // 2, 1, 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(&image.rgba[static_cast<size_t>(h - 1 - y) * row], pixels + static_cast<size_t>(y) * row, row);
    stbi_image_free(pixels);
    return image;
}

std::string Image::EncodePng() const
{
    if (width <= 0 || height <= 0)
        throw AssetLoadError("png", "the picture is empty");
    // The rows are turned over in a copy, leaving this picture untouched. Relies on rgba holding
    // width * height * 4 bytes.
    std::vector<std::uint8_t> flipped(rgba.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(height - 1 - y) * row], &rgba[static_cast<size_t>(y) * row], row);
    std::vector<std::uint8_t> encoded;
    if (!stbi_write_png_to_func(image_file::WriteChunk, &encoded, width, height, 4, flipped.data(),
                                static_cast<int>(row)))
        throw AssetLoadError("png", "the picture cannot be encoded");
    return std::string(reinterpret_cast<const char*>(encoded.data()), encoded.size());
}

void Image::SavePng(const std::string& path) const
{
    std::string bytes;
    try {
        bytes = EncodePng();
    } catch (const AssetLoadError& error) {
        // EncodePng knows no path and reports "png", so the reason is rethrown under the real file
        // name.
        throw AssetLoadError(path, error.Reason());
    }
    const FileIo::FileResult written = FileIo::ReplaceFile(path, bytes);
    if (!written)
        throw AssetLoadError(path, written.error);
}

}  // namespace Engine
