#pragma once

// Internal to the renderer: the GPU side of a Renderer. No GL types appear here; handles are plain
// unsigned numbers, and every function needs the device's context current.

#include "engine/render/environment.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_light.h"
#include "engine/render/render_programs.h"
#include "engine/render/renderer.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

class RenderLine;
class Material;
class Mesh;
class MeshInstance;
class RenderParticles;
class RenderSprite;
class RenderOverlay;
class Texture;

struct GpuTexture {
    std::uint32_t id = 0;
    std::uint64_t version = 0;
    unsigned settingsVersion = 0;
    std::weak_ptr<Texture> owner;
    /// The version last refused for being larger than the device takes (0 for none), so each is told once.
    std::uint64_t refusedVersion = 0;
};

struct GpuTarget {
    std::uint32_t framebuffer = 0;
    std::uint32_t color = 0;
    std::uint32_t depth = 0;
    glm::ivec2 size{0};
    std::uint64_t version = 0;
    std::weak_ptr<Texture> owner;
};

struct GpuMesh {
    std::uint32_t vao = 0;
    std::uint32_t vertexBuffer = 0;
    std::uint32_t indexBuffer = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;  ///< First index and count per sub-mesh.
    std::uint64_t version = 0;
    std::uint64_t weightsVersion = 0;
    std::weak_ptr<void> owner;
};

/// Where a camera draws before its picture reaches the target: multisampled, scaled or post-processed.
struct SceneTarget {
    std::uint32_t framebuffer = 0;  ///< Draws go here.
    std::uint32_t msColor = 0;
    std::uint32_t msDepth = 0;
    std::uint32_t resolveFramebuffer = 0;  ///< Single-sampled, with the texture the post pass reads.
    std::uint32_t resolveColor = 0;
    std::uint32_t resolveDepth = 0;
    std::uint32_t depthCopyFramebuffer = 0;  ///< The opaque depth, copied for soft particles to read.
    std::uint32_t depthCopy = 0;
    glm::ivec2 size{0};
    int samples = 0;
};

/// The sun's shadow map: one cascade over the whole map, or up to four in a two by two grid.
struct ShadowMap {
    static constexpr int MaxCascades = 4;

    std::uint32_t framebuffer = 0;
    std::uint32_t depth = 0;
    int size = 0;
    bool active = false;
    bool soft = false;
    float strength = 1.0f;
    int cascades = 1;
    /// View depth where each cascade ends; the last is the shadow distance.
    float cascadeEnd[MaxCascades] = {};
    /// World to the cascade's rectangle of the map, in 0..1.
    glm::mat4 shadowMatrix[MaxCascades];
    glm::vec4 tileRect[MaxCascades];  ///< Lower corner and upper corner in 0..1.
    glm::vec2 bias[MaxCascades];      ///< Normal offset in world units, depth bias in map units.
};

/// Shadows of the nearest shadow-casting spot lights, side by side in one map.
struct SpotShadowMap {
    static constexpr int MaxLights = 2;

    std::uint32_t framebuffer = 0;
    std::uint32_t depth = 0;
    int tile = 0;
    int count = 0;
    const RenderLight* lights[MaxLights] = {};
    glm::mat4 shadowMatrix[MaxLights];
    glm::vec4 tileRect[MaxLights];

    /// Which slot a light has, or -1.
    int IndexOf(const RenderLight* light) const
    {
        for (int i = 0; i < count; ++i)
            if (lights[i] == light)
                return i;
        return -1;
    }
};

/// What one camera pass shares with every draw in it.
struct PassContext {
    const RenderCamera* camera = nullptr;
    glm::mat4 view{1.0f};
    glm::mat4 viewProj{1.0f};
    glm::vec3 cameraPos{0.0f};
    glm::vec3 cameraRight{1, 0, 0};
    glm::vec3 cameraUp{0, 1, 0};
    glm::vec3 cameraForward{0, 0, 1};
    const Environment* environment = nullptr;
    glm::vec3 ambient{0.0f};
    glm::vec3 sunDir{0, -1, 0};
    glm::vec3 sunColor{0.0f};
    std::vector<const RenderLight*> lights;
    float time = 0.0f;
    bool softParticles = false;
    glm::vec2 targetSize{1.0f};
};

enum class DrawKind { MeshPart, Particles, Line, Sprite };

struct DrawItem {
    DrawKind kind = DrawKind::MeshPart;
    const void* item = nullptr;
    const Material* material = nullptr;
    int subMesh = 0;
    int queue = 0;
    int sortingOrder = 0;
    float distance = 0.0f;
    size_t meshIndex = 0;  ///< Into the frame's mesh list, for mesh parts.
};

struct Renderer::Gpu {
    RenderPrograms::Library programs;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    std::unordered_map<std::uint64_t, GpuTarget> targets;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<const MeshInstance*, GpuMesh> deformed;
    std::uint32_t dynamicVao = 0;
    std::uint32_t dynamicVertices = 0;
    std::uint32_t dynamicIndices = 0;
    std::uint32_t emptyVao = 0;
    SceneTarget scene;
    ShadowMap shadow;
    SpotShadowMap spotShadow;
    std::shared_ptr<Texture> white;
    std::shared_ptr<Texture> particleDisc;
    std::shared_ptr<Material> defaultSurface;
    std::shared_ptr<Material> defaultSprite;
    std::shared_ptr<Material> defaultParticle;
    std::shared_ptr<Material> defaultLine;
    int maxSamples = 1;
    float maxAnisotropy = 0.0f;
    /// The widest or tallest flat texture and cube face the device takes, read once from the context.
    int maxTextureSide = 0;
    int maxCubeSide = 0;
    const GraphicsSettings* settings = nullptr;
    RenderStats* stats = nullptr;
    struct OverlayProgram;
    std::shared_ptr<OverlayProgram> overlay;

    Gpu();
    ~Gpu();
    void Sweep();

    // renderer_resources.cpp
    /// The texture itself, or, when it is larger than the device takes, the fallback (else white): the refused one
    /// is logged once for each of its versions and counted in the frame's stats.
    const std::shared_ptr<Texture>& Drawable(const std::shared_ptr<Texture>& texture,
                                             const std::shared_ptr<Texture>& fallback);
    std::uint32_t TextureHandle(const std::shared_ptr<Texture>& texture, const std::shared_ptr<Texture>& fallback);
    void BindTexture(const std::shared_ptr<Texture>& texture, int unit, const std::shared_ptr<Texture>& fallback);
    GpuTarget& TargetFor(const std::shared_ptr<RenderTexture>& texture);
    GpuMesh& MeshFor(const std::shared_ptr<Mesh>& mesh);
    GpuMesh& DeformedMeshFor(const std::shared_ptr<MeshInstance>& instance);
    void PrepareScene(glm::ivec2 size, int samples);
    void PrepareShadowMap(int size);
    void CopySceneDepth();
    void PrepareSpotShadowMap(int tile);
    void StreamGeometry(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices);

    // renderer_geometry.cpp
    void DrawShadows(const std::vector<std::shared_ptr<MeshInstance>>& meshes, const RenderLight& sun,
                     const RenderCamera& view);
    void DrawSpotShadows(const std::vector<std::shared_ptr<MeshInstance>>& meshes,
                         const std::vector<const RenderLight*>& lights, const glm::vec3& viewer);
    void DrawCasters(const std::vector<std::shared_ptr<MeshInstance>>& meshes, const RenderLight& sun,
                     const glm::mat4& lightViewProj);
    void DrawMeshPart(const PassContext& pass, const MeshInstance& instance, const GpuMesh& mesh, int subMesh,
                      const Material& material, const std::vector<const RenderLight*>& lights);
    /// mainTexture, when given, stands in for the material's own (a sprite's picture).
    RenderPrograms::Program& UseSurface(const PassContext& pass, const Material& material, std::uint32_t features,
                                        const std::shared_ptr<Texture>& mainTexture = nullptr);
    void ApplyBlend(const Material& material);

    // renderer_effects.cpp
    void DrawSky(const PassContext& pass);
    void DrawParticles(const PassContext& pass, const RenderParticles& system);
    void DrawLine(const PassContext& pass, const RenderLine& line);
    void DrawSprite(const PassContext& pass, const RenderSprite& sprite);
    glm::vec3 SkyAmbient(const Environment& environment) const;

    // renderer_overlay.cpp
    /// `seconds`: the game time that UI effects are animated by.
    void DrawOverlays(const std::vector<std::shared_ptr<RenderOverlay>>& overlays, glm::ivec2 screen,
                      std::uint32_t framebuffer, float seconds);
};

}  // namespace Engine
