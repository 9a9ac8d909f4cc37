#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/core/gameplay_utils.h"
#include "game/core/inspector_fields.h"

#include <cstdint>

namespace Engine {
class SpriteRenderer;
class TextureAsset;
}  // namespace Engine

namespace Korvane {

class BaseMapInfo;

/// Lays the current map's minimap picture flat in the world on `layer`, scaled so that its larger side spans the
/// map's larger minimap bound, for a scene camera that renders that layer. It owns the picture object it makes.
class MinimapRenderer final : public Engine::Component {
public:
    float spriteOffsets3D = -100.0f;
    float spriteOffsets2D = 1.0f;
    Engine::Ref<Engine::TextureAsset> noMinimapSprite;
    LayerField layer;
    Engine::Ref<Engine::SpriteRenderer> minimapRendererPrefab;
    bool isTestMode = false;
    Engine::Ref<BaseMapInfo> testingMapInfo;
    DimensionType testingDimensionType = DimensionType::Dimension3D;

    const Engine::Ref<Engine::SpriteRenderer>& SpriteRenderer() const { return _spriteRenderer; }
    const Engine::Ref<BaseMapInfo>& CurrentMapInfo() const { return _currentMapInfo; }

protected:
    void Start() override;
    void Update() override;

private:
    void Redraw(const Engine::Ref<BaseMapInfo>& mapInfo);

    Engine::Ref<BaseMapInfo> _currentMapInfo;
    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
    std::uint64_t _drawToken = 0;
};

}  // namespace Korvane
