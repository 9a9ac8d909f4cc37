/*
 * Binds one hotkey slot to the playing character: it decides what the slot may hold, resolves the
 * stored binding into a skill, an item or a guild skill, and shows the matching view. Setup stores
 * the bar and then the data, and UpdateData refreshes the three views, which resolve the binding
 * through the GetAssigned methods. The CanAssign methods apply the bar's filters, and the assigner
 * asks them before it lists a candidate. Both directions read the data registries and joined guild
 * of GameInstance and the cached skill levels of the character.
 */
#include "client/ui/items/ui_character_hotkey.h"

#include "client/ui/character/ui_character_skill.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/hotkey_guild_skill_views.h"
#include "client/ui/items/ui_character_hotkey_assigner.h"
#include "client/ui/items/ui_character_hotkeys.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_drag_handler.h"
#include "engine/base/describe.h"
#include "engine/input/key_code.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/core/generic_utils_scene.h"
#include "game/data/base_game_data.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/guild_skill.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "game/rules/guild_data.h"
#include "game/rules/inventory_type.h"

#include <algorithm>
#include <cctype>

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UICharacterHotkey,
                            FIELDS(uiCharacterHotkeyAssigner, uiCharacterSkill, uiCharacterItem, uiGuildSkill,
                                   placeHolders, key, buttonName, autoAssignItem, CooldownImage, CooldownTimerText),
                            METHODS(OnClickUse, OnClickAssign, AnimateCooldownDuration, StartChanneledAbility,
                                    StopChanneledAbility));

namespace Korvane {

namespace ui_character_hotkey_cpp {

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower has undefined behaviour for negative
    // values, which a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string TrimmedLower(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    // Blank text has no first character to cut from, so it becomes an empty string. Past this
    // check find_last_not_of is certain to find something. For "  Buff\t", first is 2 and last is
    // 5, so substr(2, 4) gives "Buff" and the result is "buff".
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return Lower(text.substr(first, last - first + 1));
}

// An empty filter list means no restriction, not that nothing is allowed. A list holding one type
// rejects the others.
template <class T>
bool ListAllows(const std::vector<T>& list, T value)
{
    return list.empty() || std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace ui_character_hotkey_cpp

void UICharacterHotkey::Setup(const Engine::Ref<UICharacterHotkeys>& uiCharacterHotkeys,
                              const Engine::Ref<UICharacterHotkeyAssigner>& assigner, const CharacterHotkey& data,
                              std::int32_t indexOfData)
{
    // The bar has to be in place before SetData, because the view updates take their templates
    // from it and the filters read it.
    _uiCharacterHotkeys = uiCharacterHotkeys;
    // An assigner that is already set wins over the one passed in, so a slot can keep its own
    // panel, and a repeated Setup does not replace it.
    if (!uiCharacterHotkeyAssigner)
        uiCharacterHotkeyAssigner = assigner;
    _indexOfData = indexOfData;
    SetData(data);
}

// Matches without regard to case. A slot without a bar, or a bar without filter categories, passes
// everything; the CanAssign methods reject a missing bar themselves before they get here.
bool UICharacterHotkey::CategoryPasses(const std::string& category)
{
    if (!_uiCharacterHotkeys || _uiCharacterHotkeys->filterCategories.empty())
        return true;
    // This is a reference, so the loop writes the normalised entries back into the bar's own list.
    // Repeating it changes nothing: " Buff " becomes "buff" and stays so. The category argument is
    // lowered but not trimmed, so "BUFF" matches that entry while "Buff " does not.
    std::vector<std::string>& categories = _uiCharacterHotkeys->filterCategories;
    for (std::string& entry : categories)
        entry = ui_character_hotkey_cpp::TrimmedLower(entry);
    return std::find(categories.begin(), categories.end(), ui_character_hotkey_cpp::Lower(category)) !=
           categories.end();
}

// Tests run from the slot's own rules to the character and then to the filters: the skill must
// exist, be available to the playing character, and pass both the category and the type filter. A
// slot without a bar accepts nothing.
bool UICharacterHotkey::CanAssignCharacterSkill(const CharacterSkill& characterSkill)
{
    if (!_uiCharacterHotkeys || _uiCharacterHotkeys->doNotIncludeSkills || characterSkill == CharacterSkill::Empty)
        return false;
    const Engine::Ref<BaseSkill> skill = characterSkill.GetSkill();
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    if (!skill || !character)
        return false;
    // Available: the character's aggregated level of the skill (equipment included) is above 0.
    const SkillLevelMap& levels = CharacterDataCacheManager::GetCaches(*character)->Skills();
    const auto level = levels.find(skill);
    if (level == levels.end() || level->second <= 0)
        return false;
    if (!CategoryPasses(skill->category))
        return false;
    return ui_character_hotkey_cpp::ListAllows(_uiCharacterHotkeys->filterSkillTypes, skill->SkillType());
}

// Empty slots and rewarding items are refused before the item data is looked up. Ownership is not
// tested here; the assigner passes records taken from the character's own non-equip items.
bool UICharacterHotkey::CanAssignCharacterItem(const CharacterItem& characterItem)
{
    if (!_uiCharacterHotkeys || _uiCharacterHotkeys->doNotIncludeItems ||
        CharacterRelatesDataExtensions::IsEmptySlot(characterItem) || characterItem.IsRewardingItem())
        return false;
    const Engine::Ref<BaseItem> item = characterItem.GetItem();
    if (!item || !CategoryPasses(item->category))
        return false;
    return ui_character_hotkey_cpp::ListAllows(_uiCharacterHotkeys->filterItemTypes, item->ItemType());
}

bool UICharacterHotkey::CanAssignGuildSkill(const Engine::Ref<GuildSkill>& guildSkill)
{
    if (!_uiCharacterHotkeys || _uiCharacterHotkeys->doNotIncludeGuildSkills || !guildSkill)
        return false;
    // Without a joined guild no guild skill can be bound, and a skill at level 0 counts as not
    // learned. Guild skills have a category filter but no type filter.
    const std::shared_ptr<GuildData>& guild = GameInstance::JoinedGuild();
    if (!guild || guild->GetSkillLevel(guildSkill->DataId()) <= 0)
        return false;
    return CategoryPasses(guildSkill->category);
}

// Both outputs are reset first, so a false result always leaves a null skill and level 0. The
// level is the cached aggregate, and a skill missing from that cache counts as unassigned. Unlike
// CanAssignCharacterSkill, a cached level of 0 still returns true here.
bool UICharacterHotkey::GetAssignedSkill(Engine::Ref<BaseSkill>& skill, std::int32_t& skillLevel) const
{
    skill = nullptr;
    skillLevel = 0;
    if (Data().type != HotkeyType::Skill)
        return false;
    const auto found = GameInstance::Skills().find(BaseGameData::MakeDataId(Data().relateId));
    if (found == GameInstance::Skills().end() || !found->second)
        return false;
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    if (!character)
        return false;
    const SkillLevelMap& skills = CharacterDataCacheManager::GetCaches(*character)->Skills();
    const auto level = skills.find(found->second);
    if (level == skills.end())
        return false;
    skill = found->second;
    skillLevel = level->second;
    return true;
}

// The relate id can name either a kind of item or one particular record. Outputs are reset up
// front, so callers see index -1 and an empty item when the binding is of another type or there is
// no character.
bool UICharacterHotkey::GetAssignedItem(InventoryType& inventoryType, std::int32_t& itemIndex,
                                        CharacterItem& characterItem) const
{
    inventoryType = InventoryType::NonEquipItems;
    itemIndex = -1;
    characterItem = CharacterItem::Empty;
    if (Data().type != HotkeyType::Item)
        return false;
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    if (!character)
        return false;
    const std::int32_t dataId = BaseGameData::MakeDataId(Data().relateId);
    // If the id resolves to known item data, the binding means any stack of that item, so the
    // non-equip items are searched by data id. The inventory type keeps its NonEquipItems default
    // on this path.
    if (GameInstance::Items().find(dataId) != GameInstance::Items().end()) {
        itemIndex = CharacterDataExtensions::IndexOfNonEquipItem(*character, dataId);
        // The item is known but the character carries none of it, so the slot counts as unassigned
        // until one is picked up. The binding itself is left untouched.
        if (itemIndex < 0)
            return false;
        characterItem = character->NonEquipItems().Get(itemIndex);
        return true;
    }
    // The id is no item data id, so it is looked up as the id of a single record, and the search
    // reports which inventory holds it. The equip weapon set is a required output that this method
    // does not pass on.
    std::uint8_t equipWeaponSet = 0;
    return CharacterDataExtensions::FindItemById(*character, Data().relateId, inventoryType, itemIndex, equipWeaponSet,
                                                 characterItem);
}

bool UICharacterHotkey::GetAssignedGuildSkill(Engine::Ref<GuildSkill>& guildSkill, std::int32_t& guildSkillLevel) const
{
    guildSkill = nullptr;
    guildSkillLevel = 0;
    const std::shared_ptr<GuildData>& guild = GameInstance::JoinedGuild();
    if (Data().type != HotkeyType::GuildSkill || !guild)
        return false;
    const auto found = GameInstance::GuildSkills().find(BaseGameData::MakeDataId(Data().relateId));
    if (found == GameInstance::GuildSkills().end() || !found->second)
        return false;
    // The skill is written before the level lookup, so a false result from the guild can still
    // leave guildSkill set. Callers must go by the return value and not by the reference.
    guildSkill = found->second;
    return guild->TryGetSkillLevel(guildSkill->DataId(), guildSkillLevel);
}

// All three views are refreshed whatever the type, since a view left from an earlier binding must
// be cleared. Each GetAssigned method checks the hotkey type, so at most one of them succeeds.
void UICharacterHotkey::UpdateData()
{
    UpdateGuildSkillUI();
    UpdateCharacterSkillUI();
    UpdateCharacterItemUI();
}

void UICharacterHotkey::UpdateGuildSkillUI()
{
    _usingGuildSkill = nullptr;
    _usingGuildSkillLevel = 0;
    const bool assigned = GetAssignedGuildSkill(_usingGuildSkill, _usingGuildSkillLevel);
    // The template is instantiated only while the slot has no view, so a view wired in the scene
    // is kept. The new object becomes a child of the slot and is stretched to its size when both
    // have a RectTransform.
    if (!uiGuildSkill && _uiCharacterHotkeys && _uiCharacterHotkeys->uiGuildSkillPrefab) {
        Engine::SceneObject& made =
            Engine::Instantiate(_uiCharacterHotkeys->uiGuildSkillPrefab->Owner(), Owner().GetTransform());
        uiGuildSkill = made.GetComponent<UIBase>();
        auto* rect = dynamic_cast<Engine::RectTransform*>(&made.GetTransform());
        auto* parentRect = dynamic_cast<Engine::RectTransform*>(&Owner().GetTransform());
        if (rect != nullptr && parentRect != nullptr)
            GenericUtils::SetAndStretchToParentSize(*rect, *parentRect);
        made.SetSiblingIndex(0);
    }
    const Engine::Ref<IHotkeyGuildSkillView> view = uiGuildSkill.As<IHotkeyGuildSkillView>();
    if (!view)
        return;
    // A null skill is passed when nothing is assigned, because _usingGuildSkill may still be set
    // after a failed level lookup. The view is called in both cases, so it can clear itself.
    view->ShowForHotkey(assigned ? _usingGuildSkill : Engine::Ref<GuildSkill>(), _usingGuildSkillLevel,
                        Engine::Ref<UICharacterHotkey>(*this));
}

void UICharacterHotkey::UpdateCharacterSkillUI()
{
    _usingSkill = nullptr;
    _usingSkillLevel = 0;
    const bool assigned = GetAssignedSkill(_usingSkill, _usingSkillLevel);
    if (!uiCharacterSkill && _uiCharacterHotkeys && _uiCharacterHotkeys->uiCharacterSkillPrefab) {
        Engine::SceneObject& made =
            Engine::Instantiate(_uiCharacterHotkeys->uiCharacterSkillPrefab->Owner(), Owner().GetTransform());
        uiCharacterSkill = made.GetComponent<UICharacterSkill>();
        auto* rect = dynamic_cast<Engine::RectTransform*>(&made.GetTransform());
        auto* parentRect = dynamic_cast<Engine::RectTransform*>(&Owner().GetTransform());
        if (rect != nullptr && parentRect != nullptr)
            GenericUtils::SetAndStretchToParentSize(*rect, *parentRect);
        made.SetSiblingIndex(0);
    }
    if (!uiCharacterSkill)
        return;
    if (!assigned || !_usingSkill) {
        uiCharacterSkill->Hide();
        return;
    }
    // The index is the skill's place in the character's own skill list, which is separate from the
    // cached levels used to resolve the binding. It is -1 when there is no character.
    const std::shared_ptr<IPlayerCharacterData>& player = GameInstance::PlayingCharacter();
    const std::int32_t index = player ? CharacterDataExtensions::IndexOfSkill(*player, _usingSkill->DataId()) : -1;
    // The playing entity is held by handle: the record form of it does not keep it alive.
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    uiCharacterSkill->Setup(UICharacterSkillData(*_usingSkill, _usingSkillLevel),
                            entity ? CharacterDataHandle(entity) : CharacterDataHandle(player), index);
    uiCharacterSkill->Show();
    Engine::Ref<UICharacterSkillDragHandler> dragHandler =
        uiCharacterSkill->Owner().GetComponent<UICharacterSkillDragHandler>();
    // The handler may sit on the view itself or on a child. The view's own object is tried first,
    // and a view without a handler is simply left without one.
    if (!dragHandler)
        dragHandler = uiCharacterSkill->Owner().GetComponentInChildren<UICharacterSkillDragHandler>(true);
    if (dragHandler)
        dragHandler->SetupForHotkey(Engine::Ref<UICharacterHotkey>(*this));
}

void UICharacterHotkey::UpdateCharacterItemUI()
{
    // Cleared before resolving, so an unassigned slot does not keep the previous item. An assigned
    // item that is not usable also leaves this null, yet its view is still shown below.
    _usingItem = nullptr;
    InventoryType inventoryType{};
    std::int32_t itemIndex = -1;
    CharacterItem characterItem;
    const bool assigned = GetAssignedItem(inventoryType, itemIndex, characterItem);
    if (assigned)
        _usingItem = characterItem.GetUsableItem();
    if (!uiCharacterItem && _uiCharacterHotkeys && _uiCharacterHotkeys->uiCharacterItemPrefab) {
        Engine::SceneObject& made =
            Engine::Instantiate(_uiCharacterHotkeys->uiCharacterItemPrefab->Owner(), Owner().GetTransform());
        uiCharacterItem = made.GetComponent<UICharacterItem>();
        auto* rect = dynamic_cast<Engine::RectTransform*>(&made.GetTransform());
        auto* parentRect = dynamic_cast<Engine::RectTransform*>(&Owner().GetTransform());
        if (rect != nullptr && parentRect != nullptr)
            GenericUtils::SetAndStretchToParentSize(*rect, *parentRect);
        made.SetSiblingIndex(0);
        if (uiCharacterItem)
            _iconItemCooldown = uiCharacterItem->imageIcon;
    }
    if (!uiCharacterItem)
        return;
    if (!assigned) {
        uiCharacterItem->Hide();
        return;
    }
    uiCharacterItem->Setup(UICharacterItemData(characterItem, inventoryType),
                           CharacterDataHandle(GameInstance::PlayingCharacter()), itemIndex);
    uiCharacterItem->Show();
    // Taken again on each refresh, so a view wired in the scene, which skips the creation branch
    // above, also supplies its icon.
    _iconItemCooldown = uiCharacterItem->imageIcon;
    Engine::Ref<UICharacterItemDragHandler> dragHandler =
        uiCharacterItem->Owner().GetComponent<UICharacterItemDragHandler>();
    if (!dragHandler)
        dragHandler = uiCharacterItem->Owner().GetComponentInChildren<UICharacterItemDragHandler>(true);
    if (dragHandler)
        dragHandler->SetupForHotkey(Engine::Ref<UICharacterHotkey>(*this));
}

// Goes by what the views show and not by the stored data: a slot bound to an item the character
// has run out of reports false, because UpdateCharacterItemUI hid the view.
bool UICharacterHotkey::IsAssigned()
{
    return (uiCharacterSkill && uiCharacterSkill->IsVisible()) || (uiCharacterItem && uiCharacterItem->IsVisible()) ||
           (uiGuildSkill && uiGuildSkill->IsVisible());
}

void UICharacterHotkey::OnClickAssign()
{
    if (!uiCharacterHotkeyAssigner)
        return;
    // The assigner must know its slot before it is shown, since its OnShow asks that slot which
    // entries it accepts.
    uiCharacterHotkeyAssigner->Setup(Engine::Ref<UICharacterHotkey>(*this));
    uiCharacterHotkeyAssigner->Show();
}

void UICharacterHotkey::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    // The listener is removed while the entity reference is still held. Clearing the reference
    // first would leave the entity with a callback to a destroyed slot.
    if (_subscribedEntity)
        _subscribedEntity->onNonEquipItemsOperation.RemoveListener(*this, &UICharacterHotkey::OnNonEquipItemsOperation);
    _subscribedEntity = nullptr;
    _uiCharacterHotkeys = nullptr;
    uiCharacterHotkeyAssigner = nullptr;
    uiCharacterSkill = nullptr;
    uiCharacterItem = nullptr;
    uiGuildSkill = nullptr;
    for (Engine::Ref<Engine::SceneObject>& placeHolder : placeHolders)
        placeHolder = nullptr;
    _usingSkill = nullptr;
    _usingItem = nullptr;
    _usingGuildSkill = nullptr;
    _iconItemCooldown = nullptr;
}

}  // namespace Korvane
