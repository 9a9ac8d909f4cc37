#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

/// Internal to the renderer: compiled shader programs by kind and feature bits. Needs a current GL
/// context for every call, and must be destroyed while it is still current.
namespace RenderPrograms {

enum Kind : std::uint32_t { Surface, Depth, Sky, Post, Blit };

enum Feature : std::uint32_t {
    Skinned = 1u << 0,
    Unlit = 1u << 1,
    ShadowsOn = 1u << 2,
    SoftShadows = 1u << 3,
    AlphaTest = 1u << 4,
    Emission = 1u << 5,
    Rim = 1u << 6,
    VertexColor = 1u << 7,
    FogOn = 1u << 8,
    Cubemaps = 1u << 9,
    SoftParticles = 1u << 10,
    SpotShadows = 1u << 11,
};

inline constexpr int MaxBones = 64;
inline constexpr int MaxLights = 4;

/// Attribute slots shared by every program.
enum Attribute : std::uint32_t { Position = 0, Normal = 1, TexCoord = 2, Color = 3, Joints = 4, Weights = 5 };

/// A linked program of the two stage sources (each a whole shader, version line included); throws GraphicsError
/// with the compiler's or linker's log.
std::uint32_t CompileAndLink(const std::string& vertex, const std::string& fragment);

class Program {
public:
    Program(std::uint32_t id) : _id(id) {}
    std::uint32_t Id() const { return _id; }
    /// -1 when the program has no such uniform (it may have been optimised away).
    int Location(const char* name);

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    std::uint32_t _id;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> _locations;
};

class Library {
public:
    ~Library();
    /// Compiles on first use; throws GraphicsError with the compiler's log.
    Program& Get(Kind kind, std::uint32_t features);

private:
    std::unordered_map<std::uint64_t, std::unique_ptr<Program>> _programs;
};

}  // namespace RenderPrograms

}  // namespace Engine
