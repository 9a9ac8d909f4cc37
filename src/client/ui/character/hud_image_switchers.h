#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <vector>

namespace Engine {
class ImageGraphic;
class UISprite;
}  // namespace Engine

namespace Korvane {

class PlayerCharacter;
class WeaponType;

struct WeaponTypeAndSprite {
    Engine::Ref<Korvane::WeaponType> weaponType;
    Engine::Ref<Engine::UISprite> sprite;
};

struct CharacterClassAndSprite {
    Engine::Ref<PlayerCharacter> characterClass;
    Engine::Ref<Engine::UISprite> sprite;
};

/// Shows, every frame, the sprite set for the weapon type of the playing character's available weapon (the
/// right hand when usable, else the left, else the right slot), or defaultSprite. Nothing without a character.
class ImageBasedOnEquippedWeaponType : public Engine::Component {
public:
    Engine::Ref<Engine::ImageGraphic> image;  ///< The image on the same object when left empty.
    Engine::Ref<Engine::UISprite> defaultSprite;
    std::vector<WeaponTypeAndSprite> variesSprites;  ///< A later pair for the same type wins.

protected:
    void Awake() override;
    void Update() override;

private:
    tsl::ordered_map<std::int32_t, Engine::Ref<Engine::UISprite>> _variesSpritesDict;
};

/// The same keyed by the playing character's class.
class ImageBasedOnPlayingCharacterClass : public Engine::Component {
public:
    Engine::Ref<Engine::ImageGraphic> image;  ///< The image on the same object when left empty.
    Engine::Ref<Engine::UISprite> defaultSprite;
    std::vector<CharacterClassAndSprite> variesSprites;  ///< A later pair for the same class wins.

protected:
    void Awake() override;
    void Update() override;

private:
    tsl::ordered_map<std::int32_t, Engine::Ref<Engine::UISprite>> _variesSpritesDict;
};

/// An authoring command for a copied hierarchy: strips the panels (UIBase) and then the mobile input areas from
/// the object and its children, inactive ones included, the last found first.
class DeleteUIComponentsFromChildren : public Engine::Component {
public:
    void DeleteUIComponents();
};

}  // namespace Korvane
