/*
 * Holds texture pixels in CPU memory and edits them: block copies, colour quantising, cube faces
 * and render target sizes. A texture has room for six images; flat ones use the first, and its
 * size is the size of the whole texture. Changes the GPU copy must follow end in Touch, which
 * raises the version, while SetPixel leaves that to Apply so that many writes cost one update.
 * Cubemap writes and samples its faces with one shared direction mapping, and RenderTexture keeps
 * a size without pixels.
 */
#include "engine/render/texture.h"

#include "engine/render/render_error.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Engine {

namespace texture_ids {

std::uint64_t Next()
{
    // One counter serves all textures and starts at 1. Being atomic, it gives distinct ids even to
    // textures made on different threads.
    static std::atomic<std::uint64_t> counter{1};
    return counter++;
}

}  // namespace texture_ids

Texture::Texture(TextureShape shape, int width, int height) : _id(texture_ids::Next()), _shape(shape)
{
    // Sets the size alone and allocates no pixels. The constructors that need pixels assign images
    // afterwards; a render texture stays like this.
    _faces[0].width = std::max(width, 1);
    _faces[0].height = std::max(height, 1);
}

Texture::Texture(int width, int height, const glm::vec4& fill, bool mipmaps)
    : Texture(TextureShape::Flat, width, height)
{
    _faces[0] = Image(Width(), Height(), fill);
    _mipmaps = mipmaps;
}

Texture::Texture(Image image, bool mipmaps) : Texture(TextureShape::Flat, image.width, image.height)
{
    // An image without area becomes a single white pixel, so the texture still has something to
    // read and upload.
    if (image.width <= 0 || image.height <= 0)
        image = Image(1, 1, glm::vec4(1.0f));
    _faces[0] = std::move(image);
    _mipmaps = mipmaps;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, bool mipmaps)
{
    auto texture = std::make_shared<Texture>(Image::LoadPng(path), mipmaps);
    texture->SetName(path);
    return texture;
}

void Texture::SetPixel(int x, int y, const glm::vec4& colour)
{
    _faces[0].Set(x, y, colour);
}

void Texture::CopyFrom(const Texture& source, int srcX, int srcY, int width, int height, int dstX, int dstY)
{
    const Image& from = source._faces[0];
    Image& to = _faces[0];
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Clipping is done per pixel, so the rest of the block keeps its place. With srcX = -2
            // and dstX = 0, destination columns 0 and 1 stay untouched and source column 0 lands
            // in column 2.
            const int sx = srcX + x, sy = srcY + y, dx = dstX + x, dy = dstY + y;
            if (sx < 0 || sy < 0 || sx >= from.width || sy >= from.height)
                continue;
            if (dx < 0 || dy < 0 || dx >= to.width || dy >= to.height)
                continue;
            std::memcpy(&to.rgba[(static_cast<size_t>(dy) * to.width + dx) * 4],
                        &from.rgba[(static_cast<size_t>(sy) * from.width + sx) * 4], 4);
        }
    }
    // The copied bytes need not be quantised, so the texture no longer counts as compressed.
    _compressed = false;
    Touch();
}

bool Texture::IsOpaque() const
{
    // Alpha is the fourth byte of each pixel. Faces without pixels are passed over, so a texture
    // with no pixels at all counts as opaque.
    for (const Image& face : _faces)
        for (size_t i = 3; i < face.rgba.size(); i += 4)
            if (face.rgba[i] != 255)
                return false;
    return true;
}

void Texture::Compress()
{
    // Bits kept per channel: 5-6-5 (alpha stays 8 and is all 255) or 4-4-4-4.
    const bool opaque = IsOpaque();
    const int opaqueBits[4] = {5, 6, 5, 8};
    const int clearBits[4] = {4, 4, 4, 4};
    // Chosen once for all the faces, so that they share one format.
    const int* bits = opaque ? opaqueBits : clearBits;
    for (Image& face : _faces) {
        for (size_t i = 0; i < face.rgba.size(); ++i) {
            const int b = bits[i % 4];
            if (b >= 8)
                continue;
            // Rounds to the nearest level and widens back to 8 bits. For 5 bits there are 31
            // steps: 100 gives q = (3100 + 127) / 255 = 12, which is stored as (3060 + 15) / 31 =
            // 99. The ends 0 and 255 come back unchanged.
            const int levels = (1 << b) - 1;
            const int q = (face.rgba[i] * levels + 127) / 255;
            face.rgba[i] = static_cast<std::uint8_t>((q * 255 + levels / 2) / levels);
        }
    }
    _compressed = true;
    Touch();
}

Cubemap::Cubemap(int size, const glm::vec4& fill) : Texture(TextureShape::Cube, size, size)
{
    for (Image& face : _faces)
        face = Image(Width(), Width(), fill);
    SetWrap(WrapMode::Clamp);
}

std::shared_ptr<Cubemap> Cubemap::LoadFaces(const std::array<std::string, 6>& paths)
{
    std::array<Image, 6> faces;
    for (size_t i = 0; i < 6; ++i) {
        faces[i] = Image::LoadPng(paths[i]);
        // Each face is measured against the first one, and the error names the file that differs.
        // The cube is made only after all six have passed.
        if (faces[i].width != faces[i].height || faces[i].width != faces[0].width)
            throw AssetLoadError(paths[i], "cube faces must be square and of one size");
    }
    auto cube = std::make_shared<Cubemap>(faces[0].width);
    for (int i = 0; i < 6; ++i)
        cube->SetFace(i, faces[static_cast<size_t>(i)]);
    cube->SetName(paths[0]);
    return cube;
}

std::shared_ptr<Cubemap> Cubemap::Gradient(int size, const glm::vec4& top, const glm::vec4& horizon,
                                           const glm::vec4& bottom)
{
    auto cube = std::make_shared<Cubemap>(size);
    const int n = cube->Width();
    for (int face = 0; face < 6; ++face) {
        Image image(n, n);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Takes texel centres in -1..1: with n = 2 the columns lie at -0.5 and 0.5.
                const float u = (x + 0.5f) / n * 2.0f - 1.0f;
                const float v = (y + 0.5f) / n * 2.0f - 1.0f;
                glm::vec3 d;
                // The exact inverse of the face choice in Sample. Changing a sign in one place
                // without the other would turn or mirror that face.
                switch (face) {
                    case 0:
                        d = {1, v, -u};
                        break;
                    case 1:
                        d = {-1, v, u};
                        break;
                    case 2:
                        d = {u, 1, -v};
                        break;
                    case 3:
                        d = {u, -1, v};
                        break;
                    case 4:
                        d = {u, v, 1};
                        break;
                    default:
                        d = {-u, v, -1};
                        break;
                }
                // The height of the unit direction runs from -1 to 1. The square root makes the
                // colour change fastest near the horizon: a height of 0.25 is already halfway to
                // the top colour.
                const float h = glm::normalize(d).y;
                image.Set(x, y,
                          h >= 0.0f ? glm::mix(horizon, top, std::sqrt(h)) : glm::mix(horizon, bottom, std::sqrt(-h)));
            }
        }
        cube->SetFace(face, image);
    }
    return cube;
}

void Cubemap::SetFace(int face, const Image& image)
{
    if (face < 0 || face > 5)
        return;
    // Scales by nearest pixel to the cube's own size, so faces keep equal dimensions whatever is
    // passed in. From 4 pixels to 2, column 1 reads source column 2.
    Image resized(Width(), Width());
    for (int y = 0; y < Width(); ++y)
        for (int x = 0; x < Width(); ++x)
            resized.Set(x, y, image.At(x * image.width / Width(), y * image.height / Width()));
    _faces[static_cast<size_t>(face)] = std::move(resized);
    Touch();
}

glm::vec4 Cubemap::Sample(const glm::vec3& d) const
{
    const glm::vec3 a = glm::abs(d);
    int face;
    float u, v, m;
    // The longest axis picks the face. Ties go to x before y and y before z, so (1, 1, 1) reads
    // the +x face.
    if (a.x >= a.y && a.x >= a.z) {
        m = a.x;
        face = d.x > 0 ? 0 : 1;
        u = d.x > 0 ? -d.z : d.z;
        v = d.y;
    } else if (a.y >= a.z) {
        m = a.y;
        face = d.y > 0 ? 2 : 3;
        u = d.x;
        v = d.y > 0 ? -d.z : d.z;
    } else {
        m = a.z;
        face = d.z > 0 ? 4 : 5;
        u = d.z > 0 ? d.x : -d.x;
        v = d.y;
    }
    // A zero direction points at no face and would divide by zero below. Written as a negation,
    // the test also catches a NaN length.
    if (!(m > 0.0f))
        return glm::vec4(0.0f);
    const int n = Width();
    // Maps -1..1 to 0..n-1. With n = 4, 0 gives texel 2, and 1 gives 4, which the clamp brings
    // back to 3.
    const auto texel = [n](float t) { return std::clamp(static_cast<int>((t * 0.5f + 0.5f) * n), 0, n - 1); };
    return _faces[static_cast<size_t>(face)].At(texel(u / m), texel(v / m));
}

RenderTexture::RenderTexture(int width, int height, bool depth)
    : Texture(TextureShape::Flat, width, height), _depth(depth)
{
    SetWrap(WrapMode::Clamp);
    _mipmaps = false;
}

void RenderTexture::Resize(int width, int height)
{
    // Only the recorded size changes, as there are no CPU pixels to resize. The raised version
    // tells the renderer about it.
    _faces[0].width = std::max(width, 1);
    _faces[0].height = std::max(height, 1);
    Touch();
}

}  // namespace Engine
