/*
 * Keeps two HUD images in step with the playing character and, on command, strips UI components
 * from a hierarchy. Each switcher files its authored pairs by data id in Awake, then in Update
 * derives a key object from GameInstance::PlayingCharacter() and sets the sprite that Pick finds
 * for it. Update relies on Awake having resolved the image and filled the dictionary. The
 * stripping command shares no state with the switchers.
 */
#include "client/ui/character/hud_image_switchers.h"

#include "client/control/input/mobile_input_area.h"
#include "client/ui/framework/ui_base.h"
#include "engine/base/describe.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/ui_sprite.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"

DESCRIBE_RECORD(Korvane::WeaponTypeAndSprite, FIELDS(weaponType, sprite));
DESCRIBE_RECORD(Korvane::CharacterClassAndSprite, FIELDS(characterClass, sprite));
DESCRIBE(Korvane::ImageBasedOnEquippedWeaponType, Engine::Component, FIELDS(image, defaultSprite, variesSprites));
DESCRIBE(Korvane::ImageBasedOnPlayingCharacterClass, Engine::Component, FIELDS(image, defaultSprite, variesSprites));
DESCRIBE(Korvane::DeleteUIComponentsFromChildren, Engine::Component, METHODS(DeleteUIComponents));

namespace Korvane {

namespace hud_image_switchers_cpp {

// Rebuilds the dictionary from nothing. A pair without a key object is left out, as it has no id
// to be filed under, while a pair with an empty sprite is still filed.
template <class Pair, class Key>
void FillDictionary(tsl::ordered_map<std::int32_t, Engine::Ref<Engine::UISprite>>& dictionary,
                    const std::vector<Pair>& pairs, Key key)
{
    dictionary.clear();
    for (const Pair& pair : pairs)
        if (const auto& data = key(pair))
            dictionary.insert_or_assign(data->DataId(), pair.sprite);
}

// Answers the fallback for a null key or an id that was not filed. With ids 5 and 9 filed, key 7
// gives the fallback, whereas key 5 gives its own sprite even if that reference is empty.
Engine::Ref<Engine::UISprite> Pick(const tsl::ordered_map<std::int32_t, Engine::Ref<Engine::UISprite>>& dictionary,
                                   const BaseGameData* key, const Engine::Ref<Engine::UISprite>& fallback)
{
    if (key == nullptr)
        return fallback;
    const auto found = dictionary.find(key->DataId());
    return found != dictionary.end() ? found->second : fallback;
}

}  // namespace hud_image_switchers_cpp

void ImageBasedOnEquippedWeaponType::Awake()
{
    if (!image)
        image = Owner().GetComponent<Engine::ImageGraphic>();
    // The pairs are read here once, so a later change to variesSprites has no effect until the
    // dictionary is filled again.
    hud_image_switchers_cpp::FillDictionary(_variesSpritesDict, variesSprites,
                                            [](const WeaponTypeAndSprite& pair) { return pair.weaponType; });
}

void ImageBasedOnEquippedWeaponType::Update()
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    // Without an image or a character the sprite set last is left in place.
    if (!image || !playing)
        return;
    bool isLeftHand = false;
    const CharacterItem weapon = CharacterDataExtensions::GetAvailableWeapon(*playing, isLeftHand);
    const Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
    // No weapon item leaves the type empty, and Pick turns that null key into defaultSprite.
    const Engine::Ref<WeaponType> weaponType = weaponItem ? weaponItem->WeaponType() : Engine::Ref<WeaponType>();
    image->SetSprite(hud_image_switchers_cpp::Pick(_variesSpritesDict, weaponType.Get(), defaultSprite));
}

void ImageBasedOnPlayingCharacterClass::Awake()
{
    if (!image)
        image = Owner().GetComponent<Engine::ImageGraphic>();
    hud_image_switchers_cpp::FillDictionary(_variesSpritesDict, variesSprites,
                                            [](const CharacterClassAndSprite& pair) { return pair.characterClass; });
}

void ImageBasedOnPlayingCharacterClass::Update()
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    if (!image || !playing)
        return;
    // If the cast yields no PlayerCharacter, Pick gets a null key and answers defaultSprite.
    const Engine::Ref<PlayerCharacter> characterClass =
        CharacterDataExtensions::GetDatabase(playing.get()).As<PlayerCharacter>();
    image->SetSprite(hud_image_switchers_cpp::Pick(_variesSpritesDict, characterClass.Get(), defaultSprite));
}

void DeleteUIComponentsFromChildren::DeleteUIComponents()
{
    const std::vector<Engine::Ref<UIBase>> panels = Owner().GetComponentsInChildren<UIBase>(true);
    // The list is taken before the first destruction, so each reference is tested again just
    // before it is used.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        if (*it)
            Engine::DestroyImmediate(**it);
    // Searched only after the panels have been destroyed, so the list is of areas that still
    // remain.
    const std::vector<Engine::Ref<IMobileInputArea>> areas = Owner().GetComponentsInChildren<IMobileInputArea>(true);
    // The interface is not itself a component, so a cast finds the component to destroy; an empty
    // reference casts to null and is skipped.
    for (auto it = areas.rbegin(); it != areas.rend(); ++it)
        if (auto* component = dynamic_cast<Engine::Component*>(it->Get()))
            Engine::DestroyImmediate(*component);
}

}  // namespace Korvane
