/*
 * Turns the selected item into stat rows, icons and button groups, and hands a weapon's model to
 * the attachment screen. Setup and OnShow both clear the rows and then call CheckisWeapon, which
 * takes either the weapon path or the path for other items; the clearing has to come first because
 * the writers only append. Number rows go through WriteStats, which drops values of zero or less
 * unless forced and scales the bar by a maximum from the caller. Modify starts a separate
 * asynchronous flow that loads the model, then fills the other screen with the same weapon writer.
 */
#include "title/ui/ui_selected_item_controller.h"

#include "client/ui/character/ui_buff_removals.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_tweens.h"
#include "engine/base/describe.h"
#include "engine/base/object_io.h"
#include "engine/base/random.h"
#include "engine/base/value.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/assets/remote_assets_manager.h"
#include "game/data/buff_removal.h"
#include "game/data/character_stats.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_records.h"
#include "game/data/items/item_id_set.h"
#include "game/data/items/item_interfaces.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/models/equipment/base_equipment_entity.h"
#include "game/models/weapon/weapon_socket_appearances.h"
#include "game/rules/caches/calculated_buff.h"
#include "game/world/building_entity.h"
#include "title/gameplay/base_night_vision_manager.h"
#include "title/ui/gameplay_hud_pieces.h"
#include "title/ui/ui_modify_controller.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <utility>

DESCRIBE(Dravel::UISelectedItemStatController, Engine::Component, FIELDS(titleStat, floatStat, sliderStat));
DESCRIBE(Dravel::UISelectedItemAmmoController, Engine::Component, FIELDS(ammoImage));
DESCRIBE(Dravel::UISelectedItemController, Korvane::UICharacterItem,
         FIELDS(backBtn, modifyBtn, itemBtnGroup, weaponBtnGroup, prefabItemStat, prefabWeaponStat, prefabBuffRemoval,
                containerItemStat, containerWeaponStat, gadgetGroup, rootSight, rootMagazine, rootMuzzle,
                rootFlashlight, rootGrip, iconSight, iconMagazine, iconMuzzle, iconFlashlight, iconGrip,
                placeHolderSight, placeHolderMagazine, placeHolderMuzzle, placeHolderFlashlight, placeHolderGrip,
                prefabAmmo, ammoGroup, ammoTransform, modifyDetail, flashNightManager, meshLayer, CanvasInventory),
         METHODS(CheckisWeapon, CheckWeaponItem, ClearSelectedStat, OnClickModify));

namespace Dravel {

namespace ui_selected_item_controller_cpp {

void DestroyChildren(const Engine::Ref<Engine::Transform>& parent)
{
    if (!parent)
        return;
    // The children are gathered before the first is destroyed, so the index loop cannot skip one
    // if destroying changes the parent's child list.
    std::vector<Engine::Ref<Engine::SceneObject>> children;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i)
        children.emplace_back(parent->GetChild(i).Owner());
    for (const Engine::Ref<Engine::SceneObject>& child : children)
        if (child)
            Engine::Destroy(*child);
}

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active)
{
    if (object)
        object->SetActive(active);
}

// Covers the children present at the time of the call; anything attached later has to be given the
// layer separately.
void SetLayerRecursively(Engine::Transform& root, int layer)
{
    root.Owner().SetLayer(layer);
    for (std::size_t i = 0; i < root.ChildCount(); ++i)
        SetLayerRecursively(root.GetChild(i), layer);
}

// Gives null for an id that is not registered, so callers have to test the result.
Engine::Ref<Korvane::BaseItem> RegisteredItem(std::int32_t dataId)
{
    const auto& items = Korvane::GameInstance::Items();
    const auto found = items.find(dataId);
    return found != items.end() ? found->second : nullptr;
}

void ShowItemIcon(const Engine::Ref<Engine::ImageGraphic>& icon, const Engine::Ref<Engine::SceneObject>& placeHolder,
                  std::int32_t dataId)
{
    // Id 0 stands for an empty slot and skips the lookup. An empty slot and an unregistered id
    // both go on as a null item, together with the placeholder.
    const Engine::Ref<Korvane::BaseItem> item = dataId != 0 ? RegisteredItem(dataId) : nullptr;
    Korvane::UIComponentExtensions::SetImageGameDataIcon(icon, Engine::Ref<Korvane::BaseGameData>(item), true,
                                                         {placeHolder});
}

}  // namespace ui_selected_item_controller_cpp

void UISelectedItemStatController::animateSlider(float t)
{
    if (!sliderStat)
        return;
    // Each bar draws its own delay and duration, so the rows of one panel do not move in step.
    Korvane::UITweens::ImageFill(sliderStat, t, Engine::Random::Range(0.5f, 1.0f))
        ->SetDelay(Engine::Random::Range(0.0f, 0.1f));
}

void UISelectedItemController::Awake()
{
    UICharacterItem::Awake();
    // Read once, before OnShow moves the panel. Reading it on each show would start from the
    // raised position and lift the panel another 30 units every time. It stays 0 without a
    // RectTransform.
    if (const Engine::Ref<Engine::RectTransform> rect = GetComponent<Engine::RectTransform>())
        _restY = rect->AnchoredPosition().y;
    if (backBtn)
        backBtn->onClick.AddListener(*this, &UISelectedItemController::Hide);
    if (modifyBtn)
        modifyBtn->onClick.AddListener(*this, &UISelectedItemController::OnClickModify);
}

void UISelectedItemController::Setup(const Korvane::UICharacterItemData& data, Korvane::CharacterDataHandle character,
                                     int32_t indexOfData)
{
    // The base call comes first because CheckisWeapon reads the item through inherited accessors.
    // `character` is moved from here and must not be used further down.
    UICharacterItem::Setup(data, std::move(character), indexOfData);
    ClearSelectedStat();
    CheckisWeapon();
}

void UISelectedItemController::OnShow()
{
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    _rectTransform = GetComponent<Engine::RectTransform>();
    UICharacterItem::OnShow();
    ClearSelectedStat();
    CheckisWeapon();
    if (_canvasGroup) {
        // The alpha is set to 0 first so that the fade also starts from invisible when the panel
        // was left fully opaque by an earlier show.
        _canvasGroup->SetAlpha(0.0f);
        Korvane::UITweens::GroupAlpha(_canvasGroup, 1.0f, 0.3f);
    }
    if (_rectTransform) {
        // The rise is counted from where the panel is authored (the inventory screen places it), so that a tall
        // panel ends where its screen wants it.
        const glm::vec2 at = _rectTransform->AnchoredPosition();
        // Only y goes back to the rest height; x stays as the screen set it. With a rest height of
        // -200 the panel starts at -200 and ends at -170 on every show.
        _rectTransform->SetAnchoredPosition({at.x, _restY});
        Korvane::UITweens::AnchoredPosition(_rectTransform, {at.x, _restY + 30.0f}, 0.3f);
    }
}

// Empties this panel's own containers only. Those of the attachment screen are cleared in
// SetupModifyDataAsync.
void UISelectedItemController::ClearSelectedStat()
{
    namespace self = ui_selected_item_controller_cpp;
    self::DestroyChildren(containerWeaponStat);
    self::DestroyChildren(ammoTransform);
    self::DestroyChildren(containerItemStat);
}

void UISelectedItemController::CheckisWeapon()
{
    namespace self = ui_selected_item_controller_cpp;
    // The weapon path returns early, so a weapon gets none of the rows written further down for
    // other items.
    if (const Engine::Ref<Korvane::IWeaponItem> weapon = WeaponItem()) {
        std::string category = Item() ? Item()->category : std::string();
        std::transform(category.begin(), category.end(), category.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Matches part of the lower-cased category: "Melee_Knife" becomes "melee_knife" and is not
        // a firearm. An item with an empty category counts as a firearm.
        const bool firearm = category.find("melee") == std::string::npos;
        if (modifyBtn)
            modifyBtn->Owner().SetActive(firearm);
        self::SetActive(gadgetGroup, firearm);
        self::SetActive(itemBtnGroup, false);
        self::SetActive(weaponBtnGroup, true);
        WriteWeaponItemInfo(containerWeaponStat, ammoTransform);
        // Has to follow the button line above: it can switch Modify off again for a firearm that
        // has nothing to attach, but it does not switch it on.
        CheckAvailableSocketAttachment();
        return;
    }
    // Slots shown for an earlier weapon would read as this item's.
    for (const auto& root : {rootMuzzle, rootGrip, rootSight, rootFlashlight, rootMagazine})
        self::SetActive(root, false);
    self::SetActive(gadgetGroup, false);
    // Each of these writers checks for its own kind of item and adds nothing otherwise, so they
    // can all be called in turn, and an item that fits several kinds gets the rows of each.
    WriteEquipmentItemInfo();
    WriteGadgetItemInfo();
    WriteAmmoItemInfo();
    WriteMedicalItemInfo();
    WriteBuildingItemInfo();
    self::SetActive(itemBtnGroup, true);
    self::SetActive(weaponBtnGroup, false);
}

// Adds to the rows already there, so a fresh list needs ClearSelectedStat first. Nothing is
// written when the item is not a weapon.
void UISelectedItemController::CheckWeaponItem()
{
    WriteWeaponItemInfo(containerWeaponStat, ammoTransform);
}

// Each inner capital gets its own space, so a run of capitals is split: "RecoveryHp" gives
// "RECOVERY HP", but "maxHP" gives "MAX H P".
std::string UISelectedItemController::StatDefaultText(const std::string& name)
{
    std::string text;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The character functions need a non-negative value, and a plain char may be negative for
        // bytes above 127, hence the casts to unsigned char.
        const auto c = static_cast<unsigned char>(name[i]);
        // A capital that does not start a word: the character before it is a letter, digit or underscore.
        if (i > 0 && std::isupper(c)) {
            const auto before = static_cast<unsigned char>(name[i - 1]);
            if (std::isalnum(before) || before == '_')
                text += ' ';
        }
        text += static_cast<char>(std::toupper(c));
    }
    return text;
}

// Built from the default text, so both split words alike: "RecoveryHp" gives
// ITEM_STATS_RECOVERY_HP. Renaming a stat therefore changes the key its translation is looked up
// by.
std::string UISelectedItemController::StatTextKey(const std::string& name)
{
    std::string key = "ITEM_STATS_" + StatDefaultText(name);
    std::replace(key.begin(), key.end(), ' ', '_');
    return key;
}

void UISelectedItemController::WriteStats(const std::string& name, float value,
                                          const Engine::Ref<UISelectedItemStatController>& prefab,
                                          const Engine::Ref<Engine::Transform>& container, float max, bool forceShow)
{
    // `forceShow` lets a row through at zero or below. The durability rows of weapons and
    // equipment use it, so that a fully worn item still shows its bar.
    if (!container || !prefab || (value <= 0.0f && !forceShow))
        return;
    Engine::SceneObject& row = Engine::Instantiate(prefab->Owner(), *container);
    // The copy is switched on explicitly, so the prefab itself may be kept inactive.
    row.SetActive(true);
    const Engine::Ref<UISelectedItemStatController> stat = row.GetComponent<UISelectedItemStatController>();
    if (!stat)
        return;
    if (stat->titleStat)
        stat->titleStat->SetText(Korvane::LanguageManager::GetText(StatTextKey(name), StatDefaultText(name)));
    // Prints the shortest text that reads back as the same float, with no fixed number of
    // decimals: 12.5 shows as 12.5.
    if (stat->floatStat)
        stat->floatStat->SetText(fmt::format("{}", value));
    // A maximum of 0 gives an empty bar instead of a division by zero. The ratio is not clamped
    // here: 300 against a maximum of 250 is passed on as 1.2.
    stat->animateSlider(max != 0.0f ? value / max : 0.0f);
}

void UISelectedItemController::WriteBuffRemoval(const Korvane::BuffRemoval& data, float amount,
                                                const Engine::Ref<Korvane::UIBuffRemoval>& prefab,
                                                const Engine::Ref<Engine::Transform>& container)
{
    // Only the validity of the entry is tested, not the amount, so unlike a stat row this one also
    // appears for an amount of 0.
    if (!container || !prefab || !data.IsValid())
        return;
    Engine::SceneObject& row = Engine::Instantiate(prefab->Owner(), *container);
    row.SetActive(true);
    if (const Engine::Ref<Korvane::UIBuffRemoval> entry = row.GetComponent<Korvane::UIBuffRemoval>())
        entry->SetData(Korvane::UIBuffRemovalData(data, amount));
}

// The containers are parameters because the same rows are written to this panel and to the
// attachment screen. Neither container is cleared here; that is the caller's part.
void UISelectedItemController::WriteWeaponItemInfo(const Engine::Ref<Engine::Transform>& statsContainer,
                                                   const Engine::Ref<Engine::Transform>& ammoContainer)
{
    namespace self = ui_selected_item_controller_cpp;
    const Engine::Ref<Korvane::IWeaponItem> weapon = WeaponItem();
    if (!weapon)
        return;
    // A maximum of 0 or less means no durability row at all. Otherwise the row is forced, and a
    // durability of 0 shows as an empty bar.
    const float maxDurability = weapon->MaxDurability();
    if (maxDurability > 0.0f)
        WriteStats("durability", CharacterItem().durability, prefabWeaponStat, statsContainer, maxDurability, true);
    const Korvane::MinMaxFloat& damage = weapon->DamageAmount().amount.baseAmount;
    WriteStats("damage", damage.min + 0.5f * damage.max, prefabWeaponStat, statsContainer, 250.0f);
    // A weapon gets either a spread row or a fire rate row, never both. A spread of 8 fills its
    // bar to 8 / 20 = 0.4 and leaves the fire rate out.
    const std::uint8_t spread = weapon->FireSpreadAmount();
    if (spread != 0)
        WriteStats("spread", static_cast<float>(spread), prefabWeaponStat, statsContainer, 20.0f);
    else
        WriteStats("fireRate", weapon->RateOfFire(), prefabWeaponStat, statsContainer, 1000.0f);
    WriteStats("recoil", weapon->Recoil(), prefabWeaponStat, statsContainer, 20.0f);

    const Korvane::ItemIdSet& ammoIds = weapon->AmmoItemIds();
    // Set before the early return, so the group follows the weapon even when no icons can be made.
    // It depends on the id set alone: if none of the ids is registered, the group is shown without
    // icons.
    self::SetActive(ammoGroup, !ammoIds.empty());
    if (!ammoContainer || !prefabAmmo)
        return;
    for (const std::int32_t id : ammoIds) {
        const Engine::Ref<Korvane::BaseItem> ammo = self::RegisteredItem(id);
        if (!ammo)
            continue;
        Engine::SceneObject& icon = Engine::Instantiate(prefabAmmo->Owner(), *ammoContainer);
        icon.SetActive(true);
        if (const auto view = icon.GetComponent<UISelectedItemAmmoController>())
            Korvane::UIComponentExtensions::SetImageGameDataIcon(view->ammoImage,
                                                                 Engine::Ref<Korvane::BaseGameData>(ammo));
    }
}

// Writes the stats out as a generic record and makes a row of each numeric member, with the
// member's name as the row's name. A numeric member added to that record therefore appears without
// a change here, while nested objects and texts are passed over. WriteStats then drops the values
// of zero or less.
void UISelectedItemController::WriteStatsRecord(const Korvane::CharacterStats& stats, float max)
{
    Engine::WriteContext context(Engine::ReadMode::Content);
    const Engine::Value record = Engine::WriteOf(stats, context);
    if (!record.IsObject())
        return;
    for (const auto& [name, value] : record.AsObject())
        if (value.IsNumber())
            WriteStats(name, static_cast<float>(value.AsDouble()), prefabItemStat, containerItemStat, max);
}

void UISelectedItemController::WriteEquipmentItemInfo()
{
    const Engine::Ref<Korvane::IEquipmentItem> equipment = EquipmentItem();
    if (!equipment)
        return;
    if (equipment->MaxDurability() > 0.0f)
        WriteStats("durability", CharacterItem().durability, prefabItemStat, containerItemStat,
                   equipment->MaxDurability(), true);
    // All the stats of the record share one scale, so a bonus of 10 fills its bar to 10 / 50 =
    // 0.2.
    WriteStatsRecord(equipment->IncreaseStats().baseStats, 50.0f);
}

void UISelectedItemController::WriteGadgetItemInfo()
{
    if (const Engine::Ref<Korvane::ISocketEnhancerItem> enhancer = SocketEnhancerItem())
        WriteStatsRecord(enhancer->SocketEnhanceEffect().stats, 50.0f);
}

void UISelectedItemController::WriteAmmoItemInfo()
{
    // The item may be null, which is why it is tested before its capacity is read. A capacity of
    // 30 fills the bar to 30 / 150 = 0.2.
    if (const Engine::Ref<Korvane::BaseItem> item = Item(); item && item->OverrideAmmoCapacity() > 0)
        WriteStats("ammoCapacity", static_cast<float>(item->OverrideAmmoCapacity()), prefabItemStat, containerItemStat,
                   150.0f);
}

void UISelectedItemController::WriteMedicalItemInfo()
{
    const Engine::Ref<Korvane::IPotionItem> potion = PotionItem();
    if (!potion)
        return;
    Korvane::CalculatedBuff buff(&potion->BuffData(), 1);
    // These names are also the source of the language keys: "RecoveryFood" is looked up as
    // ITEM_STATS_RECOVERY_FOOD. Changing one here needs the matching key in the language data.
    const std::pair<const char*, float> rows[] = {
        {"Duration", buff.GetDuration()},
        {"RecoveryHp", static_cast<float>(buff.GetRecoveryHp())},
        {"RecoveryMp", static_cast<float>(buff.GetRecoveryMp())},
        {"RecoveryStamina", static_cast<float>(buff.GetRecoveryStamina())},
        {"RecoveryFood", static_cast<float>(buff.GetRecoveryFood())},
        {"RecoveryWater", static_cast<float>(buff.GetRecoveryWater())},
        {"RemoveBuffWhenAttackChance", buff.GetRemoveBuffWhenAttackChance()},
        {"RemoveBuffWhenAttackedChance", buff.GetRemoveBuffWhenAttackedChance()},
        {"RemoveBuffWhenUseSkillChance", buff.GetRemoveBuffWhenUseSkillChance()},
        {"RemoveBuffWhenUseItemChance", buff.GetRemoveBuffWhenUseItemChance()},
        {"RemoveBuffWhenPickupItemChance", buff.GetRemoveBuffWhenPickupItemChance()},
        {"Stack", static_cast<float>(buff.MaxStack())},
    };
    // One scale of 200 serves every row, so a duration of 30 fills 0.15 of its bar. Effects the
    // potion does not have are 0 and leave no row.
    for (const auto& [name, value] : rows)
        WriteStats(name, value, prefabItemStat, containerItemStat, 200.0f);
    for (const auto& [removal, amount] : buff.GetBuffRemovals())
        WriteBuffRemoval(removal, amount, prefabBuffRemoval, containerItemStat);
    // The buff is a local built only to read the numbers, so it is cleared once the last row is
    // written.
    buff.Clear();
}

void UISelectedItemController::WriteBuildingItemInfo()
{
    // The check avoids starting a task for items that are not buildings. Forget means nobody waits
    // for the load, so the other rows appear without it.
    if (BuildingItem())
        WriteBuildingItemInfoAsync().Forget();
}

Engine::Task<> UISelectedItemController::WriteBuildingItemInfoAsync()
{
    const Engine::Ref<Korvane::IBuildingItem> building = BuildingItem();
    if (!building)
        co_return;
    // The hit points are known only from the building's entity, which may have to be loaded first.
    // If the load gives no entity, or one without hit points, the row is left out.
    const Engine::Ref<Korvane::BuildingEntity> entity =
        co_await Korvane::RemoteAssetsManager::GetOrLoadAssetAsync<Korvane::BuildingEntity>(
            building->RemoteBuildingEntity());
    if (entity && entity->MaxHp() > 0)
        WriteStats("durability", static_cast<float>(entity->MaxHp()), prefabItemStat, containerItemStat, 150.0f);
}

void UISelectedItemController::CheckAvailableSocketAttachment()
{
    namespace self = ui_selected_item_controller_cpp;
    // Everything is hidden first and only the slots this weapon offers are shown again, so none is
    // left over from the weapon before.
    for (const auto& root : {rootMuzzle, rootGrip, rootSight, rootFlashlight, rootMagazine})
        self::SetActive(root, false);
    const Engine::Ref<Korvane::IWeaponItem> weapon = WeaponItem();
    if (!weapon)
        return;
    const auto& kinds = weapon->AvailableSocketEnhancerTypes();
    // Modify needs at least one kind of attachment and a weapon with an ammunition capacity;
    // without either the button goes off.
    if ((kinds.empty() || weapon->AmmoCapacity() == 0) && modifyBtn)
        modifyBtn->Owner().SetActive(false);
    const Korvane::CharacterItem& entry = CharacterItem();
    // The position in `kinds` selects the socket, while the kind's value selects the widgets. For
    // kinds {2, 0}, sockets[0] goes to the sight and sockets[1] to the muzzle. A socket list
    // shorter than `kinds` reads as 0, an empty slot.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const auto kind = static_cast<int>(kinds[i]);
        Engine::Ref<Engine::SceneObject> root, placeHolder;
        Engine::Ref<Engine::ImageGraphic> icon;
        switch (kind) {
            case 0:
                std::tie(root, icon, placeHolder) = std::tie(rootMuzzle, iconMuzzle, placeHolderMuzzle);
                break;
            case 1:
                std::tie(root, icon, placeHolder) = std::tie(rootGrip, iconGrip, placeHolderGrip);
                break;
            case 2:
                std::tie(root, icon, placeHolder) = std::tie(rootSight, iconSight, placeHolderSight);
                break;
            case 3:
                std::tie(root, icon, placeHolder) = std::tie(rootFlashlight, iconFlashlight, placeHolderFlashlight);
                break;
            default:
                // A kind without widgets on this panel is skipped, but it still uses up its index,
                // so the sockets after it keep their places.
                continue;
        }
        self::SetActive(root, true);
        self::ShowItemIcon(icon, placeHolder, i < entry.sockets.size() ? entry.sockets[i] : 0);
    }
    // The magazine is not one of the socket kinds: it depends on the ammunition capacity and takes
    // its icon from the loaded ammunition's id.
    if (weapon->AmmoCapacity() >= 1) {
        self::SetActive(rootMagazine, true);
        self::ShowItemIcon(iconMagazine, placeHolderMagazine, entry.ammoDataId);
    }
}

void UISelectedItemController::OnClickModify()
{
    if (!modifyDetail)
        return;
    // Night vision goes off while the weapon is looked at, through the play screen's button so that its look
    // follows; the attachment screen switches it back on when it closes.
    if (flashNightManager) {
        const Engine::Ref<BaseNightVisionManager> nightVision = BaseNightVisionManager::Singleton();
        // Has to be read before the next line switches night vision off, or the screen would have
        // nothing to restore. Without a manager in the scene the flag gets false.
        modifyDetail->IsNightVisionActive = nightVision && nightVision->IsOn();
        flashNightManager->ChangeNightVisionState(false, false);
    }
    // The screen is opened before the model has loaded; SetupModifyData only starts the work and
    // returns at once.
    modifyDetail->Owner().SetActive(true);
    SetupModifyData();
}

void UISelectedItemController::SetupModifyData()
{
    SetupModifyDataAsync().Forget();
}

Engine::Task<> UISelectedItemController::SetupModifyDataAsync()
{
    namespace self = ui_selected_item_controller_cpp;
    // InstantiateWeapon can end without a model, and the steps below still run, so the screen gets
    // its stats either way. The screen reference is tested again because it may have gone during
    // the wait.
    co_await InstantiateWeapon();
    if (!modifyDetail)
        co_return;
    // Hidden only after the load, so the inventory stays in place while the model is on its way.
    self::SetActive(CanvasInventory, false);
    modifyDetail->InitialModifyUI();
    // The weapon writer appends, so the rows of an earlier visit have to go first.
    self::DestroyChildren(modifyDetail->statTransform);
    self::DestroyChildren(modifyDetail->ammoTransform);
    WriteWeaponItemInfo(modifyDetail->statTransform, modifyDetail->ammoTransform);
}

Engine::Task<> UISelectedItemController::InstantiateWeapon()
{
    namespace self = ui_selected_item_controller_cpp;
    if (!modifyDetail)
        co_return;
    const Engine::Ref<Engine::Transform> container = modifyDetail->weaponContainer;
    // Runs before the checks below, so an item without a model leaves an empty container and not
    // the previous weapon.
    self::DestroyChildren(container);
    const Engine::Ref<Korvane::IEquipmentItem> equipment = EquipmentItem();
    if (!container || !equipment || equipment->EquipmentModels().empty())
        co_return;
    // A copy, taken before the wait: the model is set up with the entry that was current when the
    // load began, even if the selection changes meanwhile. Only the first of the equipment's
    // models is loaded.
    const Korvane::CharacterItem entry = CharacterItem();
    const Engine::Ref<Engine::SceneObject> model = co_await Korvane::RemoteAssetsManager::GetOrLoadAssetAsync(
        equipment->EquipmentModels().front().remoteMeshPrefab);
    // The task was suspended during the load, so the container and the screen are tested again
    // before they are used.
    if (!model || !container || !modifyDetail)
        co_return;
    Engine::SceneObject& instance = Engine::Instantiate(*model, *container);
    if (const auto equipmentEntity = instance.GetComponent<Korvane::BaseEquipmentEntity>())
        equipmentEntity->SetItem(entry);
    // Follows SetItem, so parts it has attached by then get the layer as well.
    self::SetLayerRecursively(instance.GetTransform(), meshLayer.LayerIndex());
    modifyDetail->WeaponSocket = instance.GetComponent<Korvane::WeaponSocketAppearances>();
    modifyDetail->FromCharacterItem = Engine::Ref<Korvane::UICharacterItem>(*this);
    // Comes last, once the screen holds the new model's sockets and the item view they belong to.
    // The sockets are null when the model has no such component.
    modifyDetail->UpdateIcons();
}

}  // namespace Dravel
