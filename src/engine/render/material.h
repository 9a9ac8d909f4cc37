#pragma once

#include <tsl/ordered_map.h>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Texture;

/// Render queues: below Transparent draws opaque front to back with depth writes; from Transparent on,
/// alpha-blended back to front without depth writes.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

/// Shader names the renderer knows. "Standard" is lit; the others ignore lights.
namespace Shaders {
inline constexpr const char* Standard = "Standard";
inline constexpr const char* Unlit = "Unlit";
inline constexpr const char* Sky = "Skybox";
inline constexpr const char* Particle = "Particle";
inline constexpr const char* Sprite = "Sprite";
inline constexpr const char* Line = "Line";
/// UI effects, drawn by a canvas over an image inside its rectangle (coordinates 0..1 across it, y up).
/// "UIShadow": two rings around "_ShadowOffset1" and "_ShadowOffset2" away from the centre, of radius a quarter of
/// the short side times "_ShadowScale1" and "_ShadowScale2", in the RGB of "_ShadowColor1" and "_ShadowColor2"; a
/// ring's strength is |alpha| / scale squared, so alpha 0 hides it.
/// "UIClickCircle": a circle that spreads from "_Center" since "_TriggerTime" (game seconds) at "_Speed" (short
/// sides a second, 2) and fades over "_Duration" (0.6 s), in "_CircleColor" (white at 0.6).
inline constexpr const char* UIShadow = "UIShadow";
inline constexpr const char* UIClickCircle = "UIClickCircle";
}  // namespace Shaders

/// A shader name with named values. Property names are what shaders read ("_Color", "_MainTex",
/// "_Glossiness", "_Cutoff", "_EmissionColor", "_RimColor", "_RimPower", "_ReflectionTex",
/// "_ReflectionScroll", "_Skybox1", "_Skybox2", "_Transition", "_Tint", "_Exposure", "_InvFade",
/// "_Cull" (0 both sides, 1 hide fronts, 2 hide backs), "_ZTest" (0 draws over everything), "_MainTex_ST" (tiling,
/// offset), ...); unknown ones are kept and ignored. Keywords switch features: "_ALPHATEST_ON", "_EMISSION", "_RIM" (or
/// "RIM", see RimLightOf),
/// "_ADDITIVE",
/// "_FOG_OFF". Copying makes an independent instance; a renderer's shared material is one object
/// used by many renderers, so edit an instance unless all should change.
class Material {
public:
    explicit Material(std::string shader = Shaders::Standard);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Shader() const { return _shader; }
    void SetShader(std::string shader) { _shader = std::move(shader); }

    /// The queue set, or the shader's default (Geometry; Transparent for particles, sprites and lines).
    int RenderQueue() const;
    void SetRenderQueue(int queue) { _renderQueue = queue; }
    bool IsTransparent() const { return RenderQueue() >= Engine::RenderQueue::Transparent; }

    bool HasProperty(const std::string& name) const;
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    void SetFloat(const std::string& name, float value) { _floats[name] = value; }
    int GetInt(const std::string& name, int fallback = 0) const;
    void SetInt(const std::string& name, int value) { _ints[name] = value; }
    glm::vec4 GetVector(const std::string& name, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    void SetVector(const std::string& name, const glm::vec4& value) { _vectors[name] = value; }
    /// Colours and vectors are separate lists, as authored; a colour read falls back on a vector.
    glm::vec4 GetColor(const std::string& name, const glm::vec4& fallback = glm::vec4(1.0f)) const;
    void SetColor(const std::string& name, const glm::vec4& value) { _colors[name] = value; }
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture) { _textures[name] = std::move(texture); }

    /// The main colour and texture, "_Color" and "_MainTex".
    glm::vec4 Color() const { return GetColor("_Color"); }
    void SetColor(const glm::vec4& value) { SetColor("_Color", value); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;
    const std::vector<std::string>& Keywords() const { return _keywords; }

private:
    std::string _name;
    std::string _shader;
    int _renderQueue = -1;
    tsl::ordered_map<std::string, float> _floats;
    tsl::ordered_map<std::string, int> _ints;
    tsl::ordered_map<std::string, glm::vec4> _vectors;
    tsl::ordered_map<std::string, glm::vec4> _colors;
    tsl::ordered_map<std::string, std::shared_ptr<Texture>> _textures;
    std::vector<std::string> _keywords;
};

/// What the standard shader's rim light draws for a material, from either set of names: "_RimColor" with
/// "_RimPower", "_ReflectionTex" and "_ReflectionScroll" (a scroll per second), or the character set: "_RimColor"
/// scaled by "_RimAmount" / 5 and tinted by "_MatCapColor", a power of "_RimContrast" x 0.15, and the reflection
/// "_MatCapTex" at the offset of "_MatCapTex_ST". Switched on by the keyword "_RIM" or "RIM".
struct RimLight {
    glm::vec4 color{1.0f};
    float power = 3.0f;
    glm::vec2 offset{0.0f};
    std::shared_ptr<Texture> reflection;
};
bool HasRimLight(const Material& material);
RimLight RimLightOf(const Material& material, float seconds);

}  // namespace Engine
