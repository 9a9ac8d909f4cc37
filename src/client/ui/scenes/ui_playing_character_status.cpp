#include "client/ui/scenes/ui_playing_character_status.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/number_format.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/data/base_game_data.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

DESCRIBE(Korvane::UIPlayingCharacterStatus, Engine::Component,
         FIELDS(uiGageHp, uiGageStamina, uiGageFood, uiGageWater, ammoRoot, textWeaponTitle, textAmmo, ammoFormat));

namespace Korvane {

void UIPlayingCharacterStatus::Update()
{
    const Engine::Ref<BasePlayerCharacterEntity> character = GameInstance::PlayingCharacterEntity();
    if (!character)
        return;
    uiGageHp.Update(character->CurrentHp(), character->MaxHp());
    uiGageStamina.Update(character->CurrentStamina(), character->MaxStamina());
    uiGageFood.Update(character->CurrentFood(), character->MaxFood());
    uiGageWater.Update(character->CurrentWater(), character->MaxWater());
    UpdateAmmo(*character);
}

void UIPlayingCharacterStatus::UpdateAmmo(const BasePlayerCharacterEntity& character)
{
    const EquipWeapons weapons = character.EquipWeapons();
    const CharacterItem& weapon = weapons.rightHand.GetWeaponItem() ? weapons.rightHand : weapons.leftHand;
    const Engine::Ref<BaseItem> item = weapon.GetWeaponItem() ? weapon.GetItem() : Engine::Ref<BaseItem>();
    if (ammoRoot)
        ammoRoot->SetActive(static_cast<bool>(item));
    if (!item)
        return;
    if (textWeaponTitle)
        textWeaponTitle->SetText(item->Title());
    if (!textAmmo)
        return;
    if (weapon.GetAmmoCapacity() < 1) {
        textAmmo->SetText({});
        return;
    }
    int32_t reloadingAmmoDataId = 0;
    int32_t carried = 0;
    weapon.HasAmmoToReload(character, reloadingAmmoDataId, carried);
    textAmmo->SetText(Engine::Strings::Format(ammoFormat, Engine::Strings::FormatNumber(int64_t{weapon.ammo}, "N0"),
                                              Engine::Strings::FormatNumber(int64_t{carried}, "N0")));
}

}  // namespace Korvane
