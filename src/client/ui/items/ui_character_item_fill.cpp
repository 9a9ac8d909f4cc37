/*
 * Writes one item entry into the widgets of its view. FillRoutine runs the parts that need no
 * loading first, then awaits the pet, building and vehicle entities for their titles, and last
 * fills the granted data and comparisons and runs the visibility hooks. The parts pass no values
 * to each other; each reads the item and record again through the view's accessors. An empty slot
 * is normal input, so item pointers are tested before use. After each await the view may be gone
 * and has to be checked before it is touched.
 */
#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_character_attribute.h"
#include "client/ui/character/ui_character_skill.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/character/ui_gage_value.h"
#include "client/ui/items/ui_character_item.h"
#include "engine/base/date_time.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "game/assets/asset_reference_utils.h"
#include "game/character/character_data.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/core/generic_utils.h"
#include "game/data/attribute.h"
#include "game/data/base_character.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/item_refine.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/vehicle/vehicle_entity.h"
#include "game/instance/exp_table.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/rules/caches/calculated_item_random_bonus.h"
#include "game/world/building_entity.h"

namespace Korvane {

namespace ui_character_item_fill_cpp {

void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    // Null entries in the list are skipped, so an unfilled element does not stop the others from
    // switching.
    for (const Engine::Ref<Engine::SceneObject>& object : objects) {
        if (object)
            object->SetActive(active);
    }
}

/// The item's own lifetime, in seconds, counted in its unit.
int64_t LifetimeSeconds(const BaseItem& item)
{
    // With 0 as the starting time, the expiry time that comes back is the length of the lifetime
    // itself.
    return ItemExpireTime(0, item.expireDuration, item.expireDurationUnit);
}

}  // namespace ui_character_item_fill_cpp

void UICharacterItem::UpdateData()
{
    // The task is let go, so the caller does not wait for the entity loads. Titles, granted data
    // and the hooks can be filled after this method has returned.
    FillRoutine().Forget();
}

Engine::Task<> UICharacterItem::FillRoutine()
{
    // These calls stand before the await so that the main texts, amounts and ammo do not wait for
    // an asset load. FillTexts goes first because it clears the random bonus of the previous
    // entry, ahead of FillRequirementAndRandomBonus.
    FillTexts();
    FillStackAndAmounts();
    FillAmmo();
    FillRequirementAndRandomBonus();
    FillBonusLists();
    FillEquipmentSetAndSockets();
    FillWorkshopPanels();
    FillArmorAndDamageAmounts();
    co_await FillEntityTitles();
    // FillEntityTitles also returns early when the view is destroyed during a load, and it gives
    // no result to tell so. The test is therefore repeated here before members are used.
    if (!Engine::RefTo(*this))
        co_return;
    FillGrantedData();
    FillNextLevelAndComparisons();
    RunVisibilityHooks(true);
}

void UICharacterItem::FillTexts()
{
    using ui_character_item_fill_cpp::SetAllActive;
    const Engine::Ref<BaseItem> item = Item();
    const Engine::Ref<IEquipmentItem> equipment = EquipmentItem();
    const bool isEmpty = !item;

    if (changeObjectNameByData)
        Owner().SetName("(UICharacterItem)" + (isEmpty ? std::string() : item->Id()));
    SetAllActive(emptyObjects, isEmpty);
    SetAllActive(notEmptyObjects, !isEmpty);

    // Drops the bonus kept for the previous entry, so that it cannot be shown for this one.
    _randomBonus.reset();
    UpdateCoolDownRemainsDuration(1.0f);

    if (Level() > 0)
        onSetNonLevelZeroData.Invoke();
    else
        onSetLevelZeroData.Invoke();

    // Bag and equip slots raise events by what the item is; storage, container and unknown sources
    // raise one event each by where it lies. Vending is listed with no event of its own.
    switch (InventoryType()) {
        case Korvane::InventoryType::NonEquipItems:
        case Korvane::InventoryType::EquipItems:
        case Korvane::InventoryType::EquipWeaponRight:
        case Korvane::InventoryType::EquipWeaponLeft:
            if (equipment) {
                // The slot type decides between equipped and unequipped, not the item. The ammo
                // event comes in addition, so a loaded weapon in the bag raises the unequipped
                // event and then the one with ammo.
                if (InventoryType() != Korvane::InventoryType::NonEquipItems)
                    onSetEquippedData.Invoke();
                else
                    onSetUnEquippedData.Invoke();
                if (CharacterItem().ammo >= 1)
                    onSetEquipmentWithAmmo.Invoke();
                else
                    onSetEquipmentWithoutAmmo.Invoke();
            } else {
                onSetUnEquippableData.Invoke();
                if (UsableItem())
                    onSetUsableData.Invoke();
            }
            break;
        case Korvane::InventoryType::StorageItems:
            onSetStorageItemData.Invoke();
            break;
        case Korvane::InventoryType::ItemsContainer:
            onSetItemsContainerItemData.Invoke();
            break;
        case Korvane::InventoryType::Unknow:
            onSetUnknowSourceData.Invoke();
            break;
        case Korvane::InventoryType::Vending:
            break;
    }

    const std::string title = isEmpty ? LanguageManager::GetUnknowTitle() : item->GetTitle(Level());
    // Level 1 is the unrefined state, so the number shown is the level less one: level 4 passes 3
    // to the format, and level 1 gets the plain title.
    if (!dontAppendRefineLevelToTitle && equipment && Level() > 1)
        FormattedLabel::Set(uiTextTitle, formatKeyTitleWithRefineLevel, title, FormattedLabel::N0(Level() - 1));
    else
        FormattedLabel::Set(uiTextTitle, formatKeyTitle, title);
    FormattedLabel::Set(uiTextDescription, formatKeyDescription,
                        isEmpty ? LanguageManager::GetUnknowDescription() : item->Description());
    FormattedLabel::Set(uiTextRarity, formatKeyRarityTitle,
                        isEmpty ? LanguageManager::GetUnknowTitle() : item->RarityTitle());

    if (uiTextLevel) {
        const bool isPet = static_cast<bool>(ItemWithMonsterEntity());
        // An unrefined piece of equipment would read "+0", which says nothing: its refine level shows from +1.
        uiTextLevel->SetSceneObjectActive((equipment && (showLevelAsDefault || Level() > 1)) || isPet);
        // Equipment is tested before pets, so an item that is both uses the equipment formats. At
        // level 4 the text gets 4 with showLevelAsDefault and 3 without it. For other items the
        // text was hidden above and is not rewritten.
        if (equipment) {
            if (showLevelAsDefault)
                FormattedLabel::Set(uiTextLevel, formatKeyLevel, FormattedLabel::N0(Level()));
            else
                FormattedLabel::Set(uiTextLevel, formatKeyRefineLevel, FormattedLabel::N0(Level() - 1));
        } else if (isPet) {
            FormattedLabel::Set(uiTextLevel, formatKeyLevel, FormattedLabel::N0(Level()));
        }
    }

    UIComponentExtensions::SetImageGameDataIcon(imageIcon, item);
    // The rarity image is taken from the item's refine data. Both branches are spelled as the same
    // reference type, because the conditional operator needs a common one.
    UIComponentExtensions::SetImageGameDataIcon(
        imageRarity, item ? Engine::Ref<BaseGameData>(item->itemRefine) : Engine::Ref<BaseGameData>());

    if (item && uiTagItemBound)
        uiTagItemBound->SetActive(item->ItemBound());

    FormattedLabel::Set(uiTextItemType, formatKeyItemType,
                        isEmpty ? LanguageManager::GetUnknowTitle() : item->TypeTitle());

    if (uiTextExpireDuration) {
        const bool expires = item && item->expireDuration > 0;
        // The lifetime is computed only if `expires` holds, because the call dereferences the
        // item, which is null for an empty slot. A duration of 0 or less hides the text.
        FormattedLabel::Show(uiTextExpireDuration, expires, formatKeyExpireDuration,
                             expires
                                 ? GenericUtils::GetPrettyDate(GenericUtils::TimeSpan::FromSeconds(static_cast<double>(
                                                                   ui_character_item_fill_cpp::LifetimeSeconds(*item))),
                                                               true)
                                 : std::string());
    }
}

void UICharacterItem::FillStackAndAmounts()
{
    const Engine::Ref<BaseItem> item = Item();
    const Korvane::CharacterItem& record = CharacterItem();

    // This is the price of a single unit, not of the whole stack.
    FormattedLabel::Set(uiTextSellPrice, formatKeySellPrice, item ? FormattedLabel::N0(GetSellPrice(1)) : "0");
    if (uiTextSellPriceRate)
        uiTextSellPriceRate->SetText(
            Engine::Strings::Format("({0}%)", FormattedLabel::N2(static_cast<double>(GetSellPriceRate() * 100.0f))));

    if (item)
        FormattedLabel::Set(uiTextStack, formatKeyStack, FormattedLabel::N0(record.amount),
                            FormattedLabel::N0(item->maxStack));
    else
        FormattedLabel::Set(uiTextStack, formatKeyStack, "0", "0");
    // The stack text needs a filled slot with known item data. An item with a maxStack of 1 also
    // needs showAmountWhenMaxIsOne, since its amount says little.
    FormattedLabel::SetActive(uiTextStack, !CharacterRelatesDataExtensions::IsEmptySlot(record) && item &&
                                               (showAmountWhenMaxIsOne || item->maxStack > 1));

    // Another character's entry counts that character's bag; no character has none of it.
    const std::shared_ptr<ICharacterData> character = Character();
    const int32_t total = character ? CharacterDataExtensions::CountNonEquipItems(character.get(), record.dataId) : 0;
    FormattedLabel::Set(uiTextTotalItemAmount, formatKeyTotalItemAmount, FormattedLabel::N0(total));

    const Engine::Ref<IEquipmentItem> equipment = EquipmentItem();
    // Equipment with a maximum durability of 0 counts as not wearing out, which hides both text
    // and gauge. The flag also implies that `equipment` is not null, so the lines below rely on
    // it, and the gauge is updated only with a positive maximum.
    const bool wears = equipment && equipment->MaxDurability() > 0;
    FormattedLabel::Show(uiTextDurability, wears, formatKeyDurability,
                         FormattedLabel::N0(static_cast<double>(record.durability)),
                         wears ? FormattedLabel::N0(static_cast<double>(equipment->MaxDurability())) : std::string());
    uiGageDurability.SetVisible(wears);
    if (wears)
        uiGageDurability.Update(record.durability, equipment->MaxDurability());
}

void UICharacterItem::FillAmmo()
{
    using ui_character_item_fill_cpp::SetAllActive;
    const Engine::Ref<IWeaponItem> weapon = WeaponItem();
    bool usesAmmo = false;
    if (weapon) {
        const Engine::Ref<WeaponType>& weaponType = weapon->WeaponType();
        // Either source is enough: an ammo type on the weapon type, or ammo item ids on the weapon
        // itself. The flag can become true only inside this block, so `usesAmmo` also means that
        // `weapon` is not null.
        usesAmmo = (weaponType && weaponType->ammoType) || !weapon->AmmoItemIds().empty();
    }
    if (usesAmmo) {
        const int32_t current = CharacterItem().ammo;
        const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
        // The reserve is counted for the playing character, even if the entry belongs to another
        // one, while the loaded amount comes from the entry's own record. Without a playing
        // character it is 0.
        const int32_t reserve = playing ? CharacterDataExtensions::CountAllAmmos(playing.get(), weapon.Get()) : 0;
        // A weapon with no capacity holds no loaded rounds to show, so only its reserve and sum
        // stay visible.
        FormattedLabel::SetActive(uiTextCurrentAmmo, weapon->AmmoCapacity() > 0);
        if (uiTextCurrentAmmo)
            uiTextCurrentAmmo->SetText(FormattedLabel::N0(current));
        FormattedLabel::SetActive(uiTextReserveAmmo, true);
        if (uiTextReserveAmmo)
            uiTextReserveAmmo->SetText(FormattedLabel::N0(reserve));
        FormattedLabel::SetActive(uiTextSumAmmo, true);
        if (uiTextSumAmmo)
            uiTextSumAmmo->SetText(FormattedLabel::N0(static_cast<int64_t>(current) + reserve));
    } else {
        FormattedLabel::SetActive(uiTextCurrentAmmo, false);
        FormattedLabel::SetActive(uiTextReserveAmmo, false);
        FormattedLabel::SetActive(uiTextSumAmmo, false);
    }
    SetAllActive(requireAmmoSymbols, usesAmmo);
    SetAllActive(noRequireAmmoSymbols, !usesAmmo);
    // `usesAmmo` has to be tested first, because `weapon` can be null when it is false.
    const bool hasCapacity = usesAmmo && weapon->AmmoCapacity() > 0;
    gageAmmo.SetVisible(hasCapacity);
    if (hasCapacity)
        gageAmmo.Update(CharacterItem().ammo, weapon->AmmoCapacity());

    const Engine::Ref<BaseItem> item = Item();
    // The weight is that of one unit; the amount in the slot is not multiplied in.
    FormattedLabel::Set(uiTextWeight, formatKeyWeight,
                        FormattedLabel::N2(item ? static_cast<double>(item->weight) : 0.0));
}

Engine::Task<> UICharacterItem::FillEntityTitles()
{
    {
        // Stays null for an item without a pet and for a reference with no valid data. The title,
        // exp text and gauge are then hidden, which also clears away a pet shown by the previous
        // entry.
        Engine::Ref<BaseMonsterCharacterEntity> monster;
        if (const Engine::Ref<IItemWithMonsterCharacterEntity> pet = ItemWithMonsterEntity()) {
            if (AssetReferenceUtils::IsDataValid(pet->RemoteMonsterCharacterEntity()))
                monster = co_await pet->RemoteMonsterCharacterEntity().LoadAssetAsync();
            // The view can be destroyed while the load is suspended, so no member may be read
            // before this test. Only this branch can suspend, which is why the test sits inside
            // it.
            if (!Engine::RefTo(*this))
                co_return;
        }
        FormattedLabel::Show(uiTextMonster, static_cast<bool>(monster), formatKeyPet,
                             monster ? monster->Title() : std::string());
        int32_t currentExp = 0;
        int32_t nextLevelExp = 0;
        if (monster) {
            // A pet without a character database leaves the table null, and the helper is then
            // called with a null table. Level and exp come from the item's record, not from the
            // loaded entity, which supplies only the table.
            Engine::Ref<ExpTable> expTable;
            if (monster->characterDatabase)
                expTable = monster->characterDatabase->ExpTable();
            CharacterDataExtensions::GetProperCurrentByNextLevelExp(expTable.Get(), CharacterItem().level,
                                                                    CharacterItem().exp, currentExp, nextLevelExp);
        }
        FormattedLabel::Show(uiTextExp, static_cast<bool>(monster), formatKeyExp, FormattedLabel::N0(currentExp),
                             FormattedLabel::N0(nextLevelExp));
        uiGageExp.SetVisible(static_cast<bool>(monster));
        if (monster)
            uiGageExp.Update(currentExp, nextLevelExp);
    }
    // The building is loaded only if there is a text to show it in. The pet above is loaded
    // regardless, because a text for the title, one for exp and a gauge all depend on it.
    if (uiTextBuilding) {
        Engine::Ref<BuildingEntity> building;
        if (const Engine::Ref<IItemWithBuildingEntity> buildingItem = ItemWithBuildingEntity()) {
            if (AssetReferenceUtils::IsDataValid(buildingItem->RemoteBuildingEntity()))
                building = co_await buildingItem->RemoteBuildingEntity().LoadAssetAsync();
            if (!Engine::RefTo(*this))
                co_return;
        }
        FormattedLabel::Show(uiTextBuilding, static_cast<bool>(building), formatKeyBuilding,
                             building ? building->Title() : std::string());
    }
    // The loads run one after another, so a vehicle's load starts only when the steps for the pet
    // and the building are done.
    if (uiTextVehicle) {
        Engine::Ref<VehicleEntity> vehicle;
        if (const Engine::Ref<IItemWithVehicleEntity> mount = ItemWithVehicleEntity()) {
            if (AssetReferenceUtils::IsDataValid(mount->RemoteVehicleEntity()))
                vehicle = co_await mount->RemoteVehicleEntity().LoadAssetAsync();
            if (!Engine::RefTo(*this))
                co_return;
        }
        FormattedLabel::Show(uiTextVehicle, static_cast<bool>(vehicle), formatKeyMount,
                             vehicle ? vehicle->Title() : std::string());
    }
}

void UICharacterItem::FillGrantedData()
{
    FillBuffAndApplyings();
    const Engine::Ref<IItemWithSkillData> skillItem = ItemWithSkillData();
    // True only if the item grants skills and its skill data is set. The flag guards each later
    // dereference of `skillItem`.
    const bool hasSkill = skillItem && skillItem->SkillData();
    if (uiSkill) {
        // The nested view is set up before it is shown, so it does not appear with the previous
        // item's skill. Without a skill it is hidden and keeps its old content.
        if (hasSkill) {
            uiSkill->Setup(UICharacterSkillData(*skillItem->SkillData(), skillItem->SkillLevel()), _character, -1);
            uiSkill->Show();
        } else {
            uiSkill->Hide();
        }
    }
    // Arguments are evaluated even when the text will be hidden, so each needs its own fallback to
    // avoid reading through a null item.
    FormattedLabel::Show(uiTextSkill, hasSkill, formatKeySkill,
                         hasSkill ? skillItem->SkillData()->Title() : std::string(),
                         hasSkill ? skillItem->SkillLevel() : 0);
    const Engine::Ref<IItemWithAttributeData> attributeItem = ItemWithAttributeData();
    // Attributes follow the same pattern as skills: one flag covers both the item and its data,
    // and it drives the nested view and the text alike.
    const bool hasAttribute = attributeItem && attributeItem->AttributeData();
    if (uiAttribute) {
        if (hasAttribute) {
            uiAttribute->Setup(
                UICharacterAttributeData(*attributeItem->AttributeData(), attributeItem->AttributeAmount()), _character,
                -1);
            uiAttribute->Show();
        } else {
            uiAttribute->Hide();
        }
    }
    FormattedLabel::Show(uiTextAttribute, hasAttribute, formatKeyAttribute,
                         hasAttribute ? attributeItem->AttributeData()->Title() : std::string(),
                         hasAttribute ? attributeItem->AttributeAmount() : 0.0f);
}

}  // namespace Korvane
