/*
 * Looks up shader properties by name in one map per type, and derives the draw queue and rim light
 * settings from them. Getters return the caller's fallback when a name is absent, and some also
 * try a related map first. RimLightOf builds on these getters, accepting alternative property
 * names for the same effect.
 */
#include "engine/render/material.h"

#include "engine/render/texture.h"

#include <algorithm>

namespace Engine {

Material::Material(std::string shader) : _shader(std::move(shader)) {}

int Material::RenderQueue() const
{
    // A queue of 0 or more is an explicit choice; a negative one means the shader decides.
    if (_renderQueue >= 0)
        return _renderQueue;
    if (_shader == Shaders::Particle || _shader == Shaders::Sprite || _shader == Shaders::Line)
        return Engine::RenderQueue::Transparent;
    if (_shader == Shaders::Sky)
        return Engine::RenderQueue::Background;
    return Engine::RenderQueue::Geometry;
}

bool Material::HasProperty(const std::string& name) const
{
    return _floats.contains(name) || _ints.contains(name) || _vectors.contains(name) || _colors.contains(name) ||
           _textures.contains(name);
}

float Material::GetFloat(const std::string& name, float fallback) const
{
    if (auto it = _floats.find(name); it != _floats.end())
        return it->second;
    // An int can stand in for a float, but GetInt does not read floats in return.
    if (auto it = _ints.find(name); it != _ints.end())
        return static_cast<float>(it->second);
    return fallback;
}

int Material::GetInt(const std::string& name, int fallback) const
{
    if (auto it = _ints.find(name); it != _ints.end())
        return it->second;
    return fallback;
}

glm::vec4 Material::GetVector(const std::string& name, const glm::vec4& fallback) const
{
    if (auto it = _vectors.find(name); it != _vectors.end())
        return it->second;
    // Vectors and colours stand in for each other; each getter tries its own map first, which
    // matters when a name is in both.
    if (auto it = _colors.find(name); it != _colors.end())
        return it->second;
    return fallback;
}

glm::vec4 Material::GetColor(const std::string& name, const glm::vec4& fallback) const
{
    if (auto it = _colors.find(name); it != _colors.end())
        return it->second;
    if (auto it = _vectors.find(name); it != _vectors.end())
        return it->second;
    return fallback;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const
{
    if (auto it = _textures.find(name); it != _textures.end())
        return it->second;
    return nullptr;
}

void Material::EnableKeyword(const std::string& keyword)
{
    // Keeps each keyword in the list once, however often it is enabled.
    if (!IsKeywordEnabled(keyword))
        _keywords.push_back(keyword);
}

void Material::DisableKeyword(const std::string& keyword)
{
    std::erase(_keywords, keyword);
}

bool Material::IsKeywordEnabled(const std::string& keyword) const
{
    return std::find(_keywords.begin(), _keywords.end(), keyword) != _keywords.end();
}

bool HasRimLight(const Material& material)
{
    return material.IsKeywordEnabled("_RIM") || material.IsKeywordEnabled("RIM");
}

RimLight RimLightOf(const Material& material, float seconds)
{
    RimLight rim;
    rim.color = material.GetColor("_RimColor", glm::vec4(1.0f));
    // Scales the RGB and leaves alpha alone: an amount of 2.5 halves the colour, 5 keeps it.
    if (material.HasProperty("_RimAmount"))
        rim.color *= glm::vec4(glm::vec3(material.GetFloat("_RimAmount") / 5.0f), 1.0f);
    if (material.HasProperty("_MatCapColor"))
        rim.color *= glm::vec4(glm::vec3(material.GetColor("_MatCapColor")), 1.0f);
    // _RimPower wins over _RimContrast, which is rescaled: a contrast of 20 gives a power of 3.
    // With neither, RimLight's own default stays.
    if (material.HasProperty("_RimPower"))
        rim.power = material.GetFloat("_RimPower");
    else if (material.HasProperty("_RimContrast"))
        rim.power = material.GetFloat("_RimContrast") * 0.15f;
    // A stored offset, held in z and w, takes precedence over scrolling and makes the result
    // independent of time.
    if (material.HasProperty("_MatCapTex_ST")) {
        rim.offset =
            glm::fract(glm::vec2(material.GetVector("_MatCapTex_ST").z, material.GetVector("_MatCapTex_ST").w));
    } else {
        const glm::vec2 scroll(material.GetVector("_ReflectionScroll", glm::vec4(0.0f)));
        // Only the fraction is kept, so the offset stays within one repeat: a scroll of 0.3 after
        // 5 seconds is 1.5, giving 0.5.
        rim.offset = glm::fract(scroll * seconds);
    }
    rim.reflection = material.GetTexture("_ReflectionTex");
    // May still be null when neither texture is set.
    if (!rim.reflection)
        rim.reflection = material.GetTexture("_MatCapTex");
    return rim;
}

}  // namespace Engine
