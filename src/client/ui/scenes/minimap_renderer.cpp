/*
 * Makes one picture object at start, then polls for the current map each frame and redraws when
 * that map changes. A redraw places and turns the object at once, then leaves a coroutine to wait
 * for the map's picture and scale it. The two halves share a draw token, by which a late picture
 * can tell that a newer redraw has replaced it.
 */
#include "client/ui/scenes/minimap_renderer.h"

#include "engine/base/describe.h"
#include "engine/base/task.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/data/world/map_info.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

DESCRIBE(Korvane::MinimapRenderer, Engine::Component,
         FIELDS(spriteOffsets3D, spriteOffsets2D, noMinimapSprite, layer, minimapRendererPrefab, isTestMode,
                testingMapInfo, testingDimensionType));

namespace Korvane {

namespace minimap_renderer_cpp {

Engine::Task<> DrawPicture(Engine::Ref<MinimapRenderer> owner, Engine::Ref<Engine::SpriteRenderer> renderer,
                           Engine::Ref<BaseMapInfo> mapInfo, Engine::Ref<Engine::TextureAsset> fallback,
                           float maxBoundsSize, std::uint64_t token, const std::uint64_t* currentToken)
{
    Engine::Ref<Engine::TextureAsset> picture = co_await mapInfo->GetMinimapSprite();
    // The owner is tested first because currentToken points into it. A changed token means another
    // redraw began during the wait.
    if (!owner || !renderer || *currentToken != token)
        co_return;
    if (!picture)
        picture = fallback;
    // Assigned even when null, so the previous map's picture does not stay on a map that has none.
    renderer->texture = picture;
    if (!picture || !picture->Texture())
        co_return;
    const int larger = std::max(picture->Texture()->Width(), picture->Texture()->Height());
    if (larger <= 0)
        co_return;
    // At 100 pixels per unit a 1024x512 picture is 10.24 units wide; for a bound of 200 the scale
    // is 200 * 100 / 1024 = 19.53, giving 200 by 100 units.
    const float scale = maxBoundsSize * renderer->pixelsPerUnit / static_cast<float>(larger);
    renderer->Owner().GetTransform().SetLocalScale(glm::vec3(scale, scale, 0.0f));
}

}  // namespace minimap_renderer_cpp

void MinimapRenderer::Start()
{
    Engine::SceneObject* object = nullptr;
    if (minimapRendererPrefab) {
        Engine::SpriteRenderer& copy = Engine::Instantiate(*minimapRendererPrefab);
        _spriteRenderer = Engine::Ref<Engine::SpriteRenderer>(copy);
        object = &copy.Owner();
    } else {
        object = &Engine::CreateObject("__MinimapRenderer");
        _spriteRenderer = Engine::Ref<Engine::SpriteRenderer>(object->AddComponent<Engine::SpriteRenderer>());
    }
    object->SetLayer(layer.LayerIndex());
}

void MinimapRenderer::Update()
{
    const Engine::Ref<BaseMapInfo> mapInfo = isTestMode ? testingMapInfo : BaseGameNetworkManager::CurrentMapInfo();
    // With no map the last picture stays as it is.
    if (!mapInfo || mapInfo == _currentMapInfo)
        return;
    _currentMapInfo = mapInfo;
    Redraw(mapInfo);
}

void MinimapRenderer::Redraw(const Engine::Ref<BaseMapInfo>& mapInfo)
{
    const float maxBoundsSize = std::max(mapInfo->MinimapBoundsWidth(), mapInfo->MinimapBoundsLength());
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const DimensionType dimension = isTestMode || !instance ? testingDimensionType : instance->DimensionType();
    if (!_spriteRenderer)
        return;
    Engine::Transform& transform = _spriteRenderer->Owner().GetTransform();
    if (dimension == DimensionType::Dimension2D) {
        // In 2D the offset runs along z and the rotation is the identity (w comes first).
        transform.SetPosition(mapInfo->MinimapPosition() + glm::vec3(0.0f, 0.0f, spriteOffsets2D));
        transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else {
        transform.SetPosition(mapInfo->MinimapPosition() + glm::vec3(0.0f, spriteOffsets3D, 0.0f));
        // Flat, facing up.
        transform.SetEulerAngles(glm::vec3(90.0f, 0.0f, 0.0f));
    }
    // If map A draws with token 1 and map B follows with 2, A's late picture finds 2 and stops.
    ++_drawToken;
    minimap_renderer_cpp::DrawPicture(Engine::Ref<MinimapRenderer>(*this), _spriteRenderer, mapInfo, noMinimapSprite,
                                      maxBoundsSize, _drawToken, &_drawToken)
        .Forget();
}

}  // namespace Korvane
