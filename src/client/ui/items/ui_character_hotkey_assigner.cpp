/*
 * Fills the panel where the player picks what a hotkey slot binds, and passes the choice to the
 * playing character's entity. Show opens the panel when there is such an entity; OnShow then
 * builds the skill, item and guild skill lists, lets the slot's CanAssign methods filter them, and
 * counts the entries it shows. The OnSelect handlers send the slot's hotkey id with the chosen
 * thing and hide the panel. The slot must be set before Show, because without it the lists stay
 * empty and the handlers assign nothing.
 */
#include "client/ui/items/ui_character_hotkey_assigner.h"

#include "client/ui/character/ui_character_skills.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/hotkey_guild_skill_views.h"
#include "client/ui/items/ui_character_hotkey.h"
#include "client/ui/items/ui_character_hotkeys.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/character_data_queries.h"
#include "game/core/generic_utils_scene.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "game/rules/guild_data.h"

#include <unordered_set>

DESCRIBE(Korvane::UICharacterHotkeyAssigner, Korvane::UIBase,
         FIELDS(uiCharacterHotkey, uiCharacterSkillPrefab, uiCharacterSkillContainer, uiCharacterItemPrefab,
                uiCharacterItemContainer, uiGuildSkillPrefab, uiGuildSkillContainer, autoHideIfNothingToAssign,
                hideFoundUsableItems),
         METHODS(OnClickUnAssign));

namespace Korvane {

Engine::Ref<UIList> UICharacterHotkeyAssigner::CacheSkillList()
{
    if (!_cacheSkillList) {
        // AddComponent is used and not a get-or-add, because the skill, item and guild skill lists
        // are three UIList components on the same object. A lookup by type could return another
        // list and mix their templates and containers.
        _cacheSkillList = Owner().AddComponent<UIList>();
        if (uiCharacterSkillPrefab)
            _cacheSkillList->uiPrefab = uiCharacterSkillPrefab->Owner();
        _cacheSkillList->uiContainer = uiCharacterSkillContainer;
    }
    return _cacheSkillList;
}

Engine::Ref<UICharacterSkillSelectionManager> UICharacterHotkeyAssigner::CacheSkillSelectionManager()
{
    if (!_cacheSkillSelectionManager)
        _cacheSkillSelectionManager = GenericUtils::GetOrAddComponent<UICharacterSkillSelectionManager>(&Owner());
    // Set on each call and not just on creation, so a manager that was already on the object with
    // another mode is also forced to single selection.
    _cacheSkillSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _cacheSkillSelectionManager;
}

Engine::Ref<UIList> UICharacterHotkeyAssigner::CacheItemList()
{
    if (!_cacheItemList) {
        _cacheItemList = Owner().AddComponent<UIList>();
        if (uiCharacterItemPrefab)
            _cacheItemList->uiPrefab = uiCharacterItemPrefab->Owner();
        _cacheItemList->uiContainer = uiCharacterItemContainer;
    }
    return _cacheItemList;
}

Engine::Ref<UICharacterItemSelectionManager> UICharacterHotkeyAssigner::CacheItemSelectionManager()
{
    if (!_cacheItemSelectionManager)
        _cacheItemSelectionManager = GenericUtils::GetOrAddComponent<UICharacterItemSelectionManager>(&Owner());
    _cacheItemSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _cacheItemSelectionManager;
}

Engine::Ref<UIList> UICharacterHotkeyAssigner::CacheGuildSkillList()
{
    if (!_cacheGuildSkillList) {
        _cacheGuildSkillList = Owner().AddComponent<UIList>();
        if (uiGuildSkillPrefab)
            _cacheGuildSkillList->uiPrefab = uiGuildSkillPrefab->Owner();
        _cacheGuildSkillList->uiContainer = uiGuildSkillContainer;
    }
    return _cacheGuildSkillList;
}

// Opening the panel drops the hotkey in use, so an aim in progress does not carry on behind it.
// Without a playing entity the base Show is not called, and the lists are hidden so that entries
// from an earlier character do not remain.
void UICharacterHotkeyAssigner::Show()
{
    UICharacterHotkeys::SetUsingHotkey({});
    if (GameInstance::PlayingCharacterEntity()) {
        UIBase::Show();
        return;
    }
    CacheSkillList()->HideAll();
    CacheItemList()->HideAll();
    CacheGuildSkillList()->HideAll();
}

void UICharacterHotkeyAssigner::OnShow()
{
    UIBase::OnShow();
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    const Engine::Ref<UICharacterItemSelectionManager> selection = CacheItemSelectionManager();
    // OnShow runs on each opening, so the listener is removed before it is added. Otherwise a
    // second opening would register it twice and one pick would assign twice.
    selection->eventOnSelect.RemoveListener(*this, &UICharacterHotkeyAssigner::OnSelectCharacterItem);
    selection->eventOnSelect.AddListener(*this, &UICharacterHotkeyAssigner::OnSelectCharacterItem);
    selection->Clear();
    const Engine::Ref<UIList> list = CacheItemList();
    list->doNotRemoveContainerChildren = true;
    // Shared by the three lists through references and the lambda's capture. It counts visible
    // entries, not records, and decides at the end whether the panel stays open.
    int count = 0;
    GenerateSkillEntries(entity, count);
    // Hidden before the check below, so without an entity or a slot the list shows nothing instead
    // of its previous entries.
    list->HideAll();
    if (entity && uiCharacterHotkey) {
        const Engine::Ref<UICharacterHotkeyAssigner> self(*this);
        std::unordered_set<std::int32_t> shownUsableItems;
        const std::vector<CharacterItem> records = entity->NonEquipItems().ToVector();
        list->Generate(records, [&](int index, const CharacterItem& record,
                                    const Engine::Ref<Engine::SceneObject>& entry) {
            const Engine::Ref<UICharacterItem> ui = entry ? entry->GetComponent<UICharacterItem>() : nullptr;
            if (!ui)
                return;
            // Rejected records hide their entry instead of being filtered out beforehand. This
            // keeps index equal to the position in the character's non-equip items, which Setup is
            // given below.
            if (!uiCharacterHotkey->CanAssignCharacterItem(record)) {
                ui->Hide();
                return;
            }
            const bool usable = static_cast<bool>(record.GetUsableItem());
            // A usable item is bound by kind, so further stacks add no choice. With
            // hideFoundUsableItems set, three stacks of one potion show the first and hide the
            // other two, and count rises by 1. Items that are not usable are listed one by one.
            if (usable && hideFoundUsableItems && shownUsableItems.contains(record.dataId)) {
                ui->Hide();
                return;
            }
            ui->Setup(UICharacterItemData(record, InventoryType::NonEquipItems), CharacterDataHandle(entity), index);
            ui->Show();
            selection->Add(ui);
            if (usable)
                shownUsableItems.insert(record.dataId);
            ++count;
        });
    }
    GenerateGuildSkillEntries(count);
    // Runs after all three lists are built, since a single guild skill is enough to keep the panel
    // open.
    if (autoHideIfNothingToAssign && count == 0)
        Hide();
}

// Drops the selection in both managers on closing, so the next opening does not start with an old
// pick still selected.
void UICharacterHotkeyAssigner::OnHide()
{
    UIBase::OnHide();
    CacheSkillSelectionManager()->DeselectSelectedUI();
    CacheItemSelectionManager()->DeselectSelectedUI();
}

// Lists the skills from the character's cache, so skills granted by equipment appear too. The
// selection and the list are reset before the early returns, which leaves a clean empty list when
// the entity, slot or cache is absent.
void UICharacterHotkeyAssigner::GenerateSkillEntries(const Engine::Ref<BasePlayerCharacterEntity>& entity, int& count)
{
    const Engine::Ref<UICharacterSkillSelectionManager> selection = CacheSkillSelectionManager();
    selection->eventOnSelect.RemoveListener(*this, &UICharacterHotkeyAssigner::OnSelectCharacterSkill);
    selection->eventOnSelect.AddListener(*this, &UICharacterHotkeyAssigner::OnSelectCharacterSkill);
    selection->Clear();
    const Engine::Ref<UIList> list = CacheSkillList();
    list->doNotRemoveContainerChildren = true;
    list->HideAll();
    if (!entity || !uiCharacterHotkey)
        return;
    const Engine::Ref<CharacterDataCache> caches = CharacterDataCacheManager::GetCaches(*entity);
    if (!caches)
        return;
    std::vector<CharacterSkill> records;
    // The cache maps skills to levels, so it is turned into records the list can index. A null
    // skill becomes the Empty record, which CanAssignCharacterSkill refuses, so its entry is
    // hidden.
    for (const auto& [skill, level] : caches->Skills())
        records.push_back(skill ? CharacterSkill::Create(*skill, level) : CharacterSkill::Empty);
    list->Generate(records, [&](int, const CharacterSkill& record, const Engine::Ref<Engine::SceneObject>& entry) {
        const Engine::Ref<UICharacterSkill> ui = entry ? entry->GetComponent<UICharacterSkill>() : nullptr;
        if (!ui)
            return;
        if (!uiCharacterHotkey->CanAssignCharacterSkill(record)) {
            ui->Hide();
            return;
        }
        // The index is looked up in the character's own skills, because the position in records
        // follows the cache's order and means nothing to the character.
        ui->Setup(UICharacterSkillData(record), CharacterDataHandle(entity),
                  CharacterDataExtensions::IndexOfSkill(*entity, record.dataId));
        ui->Show();
        selection->Add(ui);
        ++count;
    });
}

void UICharacterHotkeyAssigner::GenerateGuildSkillEntries(int& count)
{
    const Engine::Ref<UIList> list = CacheGuildSkillList();
    list->doNotRemoveContainerChildren = true;
    list->HideAll();
    const std::shared_ptr<GuildData> guild = GameInstance::JoinedGuild();
    if (!guild || !uiCharacterHotkey)
        return;
    const Engine::Ref<UICharacterHotkeyAssigner> self(*this);
    // Guild skill levels come as pairs of data id and level. The id is resolved through the
    // registry, and an id without data hides its entry instead of showing a blank one.
    list->Generate(guild->GetSkillLevels(), [&](int, const std::pair<std::int32_t, std::int32_t>& skillLevel,
                                                const Engine::Ref<Engine::SceneObject>& entry) {
        const Engine::Ref<UIBase> ui = entry ? entry->GetComponent<UIBase>() : nullptr;
        const Engine::Ref<IHotkeyGuildSkillView> view = ui.As<IHotkeyGuildSkillView>();
        if (!view)
            return;
        const auto found = GameInstance::GuildSkills().find(skillLevel.first);
        const Engine::Ref<GuildSkill> guildSkill = found != GameInstance::GuildSkills().end() ? found->second : nullptr;
        if (!guildSkill || !uiCharacterHotkey->CanAssignGuildSkill(guildSkill)) {
            ui->Hide();
            return;
        }
        // This list has no selection manager, so each entry is handed the assigner itself as the
        // target for a pick, which OnSelectGuildSkill handles.
        view->ShowForAssigner(guildSkill, skillLevel.second, self);
        ++count;
    });
}

// The entity is fetched again at pick time, since it may have gone while the panel was open. In
// that case nothing is assigned, but the panel still closes.
void UICharacterHotkeyAssigner::OnSelectCharacterSkill(const Engine::Ref<UICharacterSkill>& ui)
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (entity && ui && uiCharacterHotkey)
        entity->AssignSkillHotkey(uiCharacterHotkey->hotkeyId(), ui->Data().characterSkill);
    Hide();
}

void UICharacterHotkeyAssigner::OnSelectCharacterItem(const Engine::Ref<UICharacterItem>& ui)
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (entity && ui && uiCharacterHotkey)
        entity->AssignItemHotkey(uiCharacterHotkey->hotkeyId(), ui->Data().characterItem);
    Hide();
}

void UICharacterHotkeyAssigner::OnSelectGuildSkill(const Engine::Ref<GuildSkill>& guildSkill)
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (entity && guildSkill && uiCharacterHotkey) {
        // The hotkey call takes a CharacterSkill record, so the guild skill travels as one with
        // just its data id filled in. The level is left at the record's default; the slot reads
        // the current level from the guild when it resolves the binding.
        CharacterSkill record;
        record.dataId = guildSkill->DataId();
        entity->AssignGuildSkillHotkey(uiCharacterHotkey->hotkeyId(), record);
    }
    Hide();
}

// Clears the binding by hotkey id on the entity. The slot's own data is not changed here.
void UICharacterHotkeyAssigner::OnClickUnAssign()
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (entity && uiCharacterHotkey)
        entity->UnAssignHotkey(uiCharacterHotkey->hotkeyId());
    Hide();
}

void UICharacterHotkeyAssigner::OnDestroy()
{
    uiCharacterHotkey = nullptr;
    uiCharacterSkillPrefab = nullptr;
    uiCharacterSkillContainer = nullptr;
    uiCharacterItemPrefab = nullptr;
    uiCharacterItemContainer = nullptr;
    uiGuildSkillPrefab = nullptr;
    uiGuildSkillContainer = nullptr;
    _cacheGuildSkillList = nullptr;
    _cacheSkillList = nullptr;
    _cacheSkillSelectionManager = nullptr;
    _cacheItemList = nullptr;
    _cacheItemSelectionManager = nullptr;
    // The base teardown runs last, after the references to the slot, the templates and the cached
    // components are dropped.
    UIBase::OnDestroy();
}

}  // namespace Korvane
