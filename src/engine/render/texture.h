#pragma once

#include "engine/render/image.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace Engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp, Mirror };
enum class TextureShape { Flat, Cube };

/// Pixels kept on the CPU and copied to the GPU by the renderer when their version changes, so a
/// texture exists and can be edited without a graphics device. Share it through std::shared_ptr; the
/// renderer frees the GPU copy once the last owner lets go.
class Texture {
public:
    Texture(int width, int height, const glm::vec4& fill = glm::vec4(1.0f), bool mipmaps = true);
    explicit Texture(Image image, bool mipmaps = true);
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Throws AssetLoadError naming the file.
    static std::shared_ptr<Texture> LoadPng(const std::string& path, bool mipmaps = true);

    std::uint64_t Id() const { return _id; }
    /// Grows with every change the GPU copy must follow.
    std::uint64_t Version() const { return _version; }
    TextureShape Shape() const { return _shape; }
    int Width() const { return _faces[0].width; }
    int Height() const { return _faces[0].height; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    bool HasMipmaps() const { return _mipmaps; }

    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode mode)
    {
        _filter = mode;
        Touch();
    }
    WrapMode Wrap() const { return _wrap; }
    void SetWrap(WrapMode mode)
    {
        _wrap = mode;
        Touch();
    }
    /// 0 or 1 off; larger asks for anisotropic filtering where the device has it.
    int AnisoLevel() const { return _anisoLevel; }
    void SetAnisoLevel(int level)
    {
        _anisoLevel = level;
        Touch();
    }

    glm::vec4 GetPixel(int x, int y) const { return _faces[0].At(x, y); }
    /// Writes the CPU copy only; Apply() sends the change on.
    void SetPixel(int x, int y, const glm::vec4& colour);
    void Apply() { Touch(); }
    /// Copies a block of another texture's pixels (clipped to both). Removes a compression.
    void CopyFrom(const Texture& source, int srcX, int srcY, int width, int height, int dstX, int dstY);
    /// Halves the memory of the GPU copy: 5-6-5 bits when every pixel is opaque, else 4-4-4-4. The CPU
    /// pixels are quantised the same way, so reads show what is drawn.
    void Compress();
    bool IsCompressed() const { return _compressed; }
    bool IsOpaque() const;

    const Image& Face(int face = 0) const { return _faces[static_cast<size_t>(face)]; }

protected:
    Texture(TextureShape shape, int width, int height);
    void Touch() { ++_version; }

    std::array<Image, 6> _faces;
    bool _mipmaps = true;

private:
    std::uint64_t _id;
    std::uint64_t _version = 1;
    TextureShape _shape = TextureShape::Flat;
    std::string _name;
    bool _compressed = false;
    FilterMode _filter = FilterMode::Bilinear;
    WrapMode _wrap = WrapMode::Repeat;
    int _anisoLevel = 1;
};

/// Six square faces in the order +x, -x, +y, -y, +z, -z of our left-handed world.
class Cubemap : public Texture {
public:
    explicit Cubemap(int size, const glm::vec4& fill = glm::vec4(1.0f));
    /// Six PNG files, one per face; throws AssetLoadError naming the first bad one.
    static std::shared_ptr<Cubemap> LoadFaces(const std::array<std::string, 6>& paths);
    /// A smooth vertical gradient, handy for skies made in code.
    static std::shared_ptr<Cubemap> Gradient(int size, const glm::vec4& top, const glm::vec4& horizon,
                                             const glm::vec4& bottom);

    void SetFace(int face, const Image& image);
    /// The colour seen looking along a direction (nearest texel), for CPU checks.
    glm::vec4 Sample(const glm::vec3& direction) const;
};

/// A colour target with a depth buffer that cameras can draw into; reads back through the renderer.
/// It has no CPU pixels.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, bool depth = true);

    bool HasDepth() const { return _depth; }
    /// Never below 1 by 1.
    void Resize(int width, int height);

private:
    bool _depth;
};

}  // namespace Engine
