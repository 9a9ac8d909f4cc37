#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {
class ImageGraphic;
class SceneObject;
class UISprite;
}  // namespace Engine

namespace Korvane {

class TextWrapper;
enum class CurrencyType : std::uint8_t;

/// One amount of one of the user's built-in currencies, with the type's icon and the decorations that belong to
/// that type. Its owner sets type and amount; the view redraws late in the frame only when either changed (or
/// forceUpdate is set, which it clears). The guild fund and purchase types have no icon and no decorations.
class UIBuiltInCurrencyAmount : public Engine::Component {
public:
    CurrencyType type{};
    std::int64_t amount = 0;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<TextWrapper> textAmount;
    Engine::Ref<Engine::UISprite> spriteSoftCurrency;
    Engine::Ref<Engine::UISprite> spriteHardCurrency;
    Engine::Ref<Engine::UISprite> spriteFriendCurrency;
    Engine::Ref<Engine::UISprite> spriteGuildCurrency;
    Engine::Ref<Engine::UISprite> spriteEquipmentShard;
    Engine::Ref<Engine::UISprite> spriteCharacterShard;
    Engine::Ref<Engine::UISprite> spritePetShard;
    Engine::Ref<Engine::UISprite> spriteSkinShard;
    std::vector<Engine::Ref<Engine::SceneObject>> objSoftCurrencySigns;
    std::vector<Engine::Ref<Engine::SceneObject>> objHardCurrencySigns;
    std::vector<Engine::Ref<Engine::SceneObject>> objFriendCurrencySigns;
    std::vector<Engine::Ref<Engine::SceneObject>> objGuildCurrencySigns;
    std::vector<Engine::Ref<Engine::SceneObject>> objEquipmentShardSigns;
    std::vector<Engine::Ref<Engine::SceneObject>> objCharacterShardSigns;
    std::vector<Engine::Ref<Engine::SceneObject>> objPetShardSigns;
    std::vector<Engine::Ref<Engine::SceneObject>> objSkinShardSigns;
    bool forceUpdate = false;

    /// The redraw step that runs late in every frame.
    void Refresh();

protected:
    void LateUpdate() override { Refresh(); }

private:
    std::optional<CurrencyType> _type;
    std::optional<std::int64_t> _amount;
};

}  // namespace Korvane
