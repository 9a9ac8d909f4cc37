#pragma once

#include "engine/scene/scene_manager.h"

#include <cstdint>
#include <string>

namespace Korvane {

/// An authored physics and render layer (0 to 31). Pitfall: Set refuses 0, so it can never choose the default layer.
struct LayerField {
    int32_t layerIndex = 0;

    LayerField() = default;
    explicit LayerField(int32_t index) : layerIndex(index) {}

    int32_t LayerIndex() const { return layerIndex; }
    uint32_t Mask() const { return 1u << (static_cast<uint32_t>(layerIndex) & 31u); }
    /// Keeps only 1 to 31.
    void Set(int32_t index)
    {
        if (index > 0 && index < 32)
            layerIndex = index;
    }
    operator int32_t() const { return layerIndex; }
};

/// An authored object tag.
struct TagField {
    std::string tag;

    TagField() = default;
    explicit TagField(std::string value) : tag(std::move(value)) {}

    const std::string& Tag() const { return tag; }
    void Set(std::string value) { tag = std::move(value); }
    operator const std::string&() const { return tag; }
};

/// An authored scene, used by name at run time.
struct SceneAssetField {
    Engine::SceneReference sceneAsset;
    std::string sceneName;

    const Engine::SceneReference& SceneAsset() const { return sceneAsset; }
    const std::string& SceneName() const { return sceneName; }
    void SetSceneName(std::string name) { sceneName = std::move(name); }
    bool IsSet() const { return !sceneName.empty(); }
    operator const std::string&() const { return sceneName; }
};

}  // namespace Korvane
