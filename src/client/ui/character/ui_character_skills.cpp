/*
 * Fills a panel with a character's learned skills and keeps the selected entry, the detail dialog
 * and the skill point label in step. Each UpdateData overload passes through TakeCharacter, which
 * clears the loaded table and copies the player record, then fills the table where it can and ends
 * in GenerateList. GenerateList uses that table only to choose between list and empty state; the
 * entries come from the copy in _characters. Selection events open and close the dialog, and
 * hiding the dialog clears the selection in turn. OnEnable connects these events, and a raise
 * patches the copy without a rebuild.
 */
#include "client/ui/character/ui_character_skills.h"

#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_character_item_drag_handler.h"
#include "engine/base/describe.h"
#include "engine/base/text.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/character_data.h"
#include "game/character/character_data_queries.h"
#include "game/character/player_character_data.h"
#include "game/data/amounts.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/character_all_stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

DESCRIBE_UI_SELECTION_MANAGER(Korvane::UICharacterSkillSelectionManager);
DESCRIBE(Korvane::UICharacterSkills, Korvane::UIBase,
         FIELDS(filterCategories, filterSkillTypes, listEmptyObject, uiDialog, uiPrefab, uiContainer, uiSkillPoint),
         PROPERTIES((notForOwningCharacter, NotForOwningCharacter, SetNotForOwningCharacter)),
         METHODS(GenerateList, UpdateOwningCharacterData));

namespace Korvane {

namespace ui_character_skills_cpp {

// Trims by narrowing the view, so the caller's text stays as it was, and returns a lower-case
// copy: " Fire " becomes "fire".
std::string TrimmedLowerCategory(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    // The emptiness test has to come first, because front() and back() are undefined on an empty
    // view.
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return Engine::Strings::ToLower(text);
}

/// Skill points as an entry shows them: truncated, and held inside the int range.
std::int32_t WholeSkillPoints(float skillPoint)
{
    // The negated comparison also catches NaN, which compares false with everything, and turns it
    // into 0.
    if (!(skillPoint > 0))
        return 0;
    // The int maximum 2147483647 has no exact float and rounds up to 2147483648. Comparing with >=
    // therefore stops the first value that would overflow the cast below, where the result would
    // be undefined.
    if (skillPoint >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    // Drops the fraction, so 3.9 points show as 3 and 0.5 as 0.
    return static_cast<std::int32_t>(skillPoint);
}

}  // namespace ui_character_skills_cpp

SkillLevelMap UICharacterSkillsUtils::GetFilteredList(const SkillLevelMap& list,
                                                      std::vector<std::string>& filterCategories,
                                                      const std::vector<SkillType>& filterSkillTypes)
{
    // This changes the caller's vector. Normalising an already normalised name gives the same
    // name, so later rebuilds with the same filters change nothing more.
    for (std::string& category : filterCategories)
        category = ui_character_skills_cpp::TrimmedLowerCategory(category);
    SkillLevelMap result;
    for (const auto& [skill, level] : list) {
        if (!skill)
            continue;
        // Works on a copy, so the skill object keeps its own spelling while "Magic " still matches
        // a filter of "magic".
        const std::string category = ui_character_skills_cpp::TrimmedLowerCategory(skill->category);
        if (!filterCategories.empty() &&
            std::find(filterCategories.begin(), filterCategories.end(), category) == filterCategories.end())
            continue;
        // Only skills that passed the category test get here, so with both filters set a skill has
        // to satisfy both.
        if (!filterSkillTypes.empty() &&
            std::find(filterSkillTypes.begin(), filterSkillTypes.end(), skill->SkillType()) == filterSkillTypes.end())
            continue;
        result.insert_or_assign(skill, level);
    }
    return result;
}

Engine::Ref<UICharacterSkillSelectionManager> UICharacterSkills::CacheSelectionManager()
{
    // A manager already on the object is preferred; one is added only when the lookup finds none.
    if (!_cacheSelectionManager) {
        _cacheSelectionManager = Owner().GetComponent<UICharacterSkillSelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager =
                Engine::Ref<UICharacterSkillSelectionManager>(Owner().AddComponent<UICharacterSkillSelectionManager>());
    }
    // Set on each call, so a manager found with another mode is brought to single selection before
    // it is used.
    _cacheSelectionManager->selectionMode = UISelectionMode::SelectSingle;
    return _cacheSelectionManager;
}

Engine::Ref<UIList> UICharacterSkills::CacheList()
{
    if (!_cacheList) {
        UIList& list = Owner().AddComponent<UIList>();
        // The prefab and container are read only when the list is created. Assigning uiPrefab or
        // uiContainer afterwards does not reach the existing list.
        list.uiPrefab = uiPrefab ? Engine::Ref<Engine::SceneObject>(uiPrefab->Owner()) : nullptr;
        list.uiContainer = uiContainer;
        _cacheList = Engine::Ref<UIList>(list);
    }
    return _cacheList;
}

void UICharacterSkills::SetNotForOwningCharacter(bool value)
{
    _notForOwningCharacter = value;
    // Takes effect at once: true leaves the panel unsubscribed, false subscribes it to the current
    // playing entity. The skills on show stay until the next update.
    RegisterOwningCharacterEvents();
}

void UICharacterSkills::TakeCharacter(CharacterDataHandle character)
{
    _character = std::move(character);
    // Callers must fill the table after TakeCharacter, not before, since it is emptied here even
    // when there is no character.
    _loadedList.clear();
    const std::shared_ptr<ICharacterData> data = _character.Get();
    if (!data)
        return;
    ShownCharacter copy;
    // Skill points exist only on a player record, so this cast decides whether the character gets
    // a copy. The shared pointer above keeps the record alive while player is in use.
    if (const auto* player = dynamic_cast<const IPlayerCharacterData*>(data.get())) {
        copy.skillPoint = player->SkillPoint();
        for (int i = 0; i < data->Skills().Count(); ++i)
            copy.skills.push_back(data->Skills()[i]);
        // Replaces an earlier copy under the same id, including anything OnEventSkillLevelUp
        // patched into it, with the character's current values.
        _characters.insert_or_assign(data->DataId(), std::move(copy));
    } else {
        // Removes a copy left by an earlier player record with this id; ShownCopy would otherwise
        // find it and list those skills.
        _characters.erase(data->DataId());
    }
}

// Gives null without a character or without a copy for it. The pointer leads into _characters, so
// use it before TakeCharacter runs again, which may overwrite or erase the record.
const UICharacterSkills::ShownCharacter* UICharacterSkills::ShownCopy() const
{
    const std::shared_ptr<ICharacterData> data = _character.Get();
    if (!data)
        return nullptr;
    const auto found = _characters.find(data->DataId());
    return found != _characters.end() ? &found->second : nullptr;
}

void UICharacterSkills::UpdateData(CharacterDataHandle character)
{
    TakeCharacter(std::move(character));
    const std::shared_ptr<ICharacterData> data = _character.Get();
    // Without a database entry the table stays empty, as TakeCharacter left it, and GenerateList
    // shows the empty state.
    if (data && CharacterDataExtensions::GetDatabase(data.get())) {
        AllStatsCallbacks callbacks;
        callbacks.onGetSkills = [this](SkillLevelMap skills) { _loadedList = std::move(skills); };
        CharacterDataExtensions::GetAllStats(*data, true, false, true, callbacks);
    }
    GenerateList();
}

void UICharacterSkills::UpdateData(CharacterDataHandle character, const SkillLevelMap& skills)
{
    TakeCharacter(std::move(character));
    // Null skills are not sorted out here; GetFilteredList drops them.
    _loadedList = skills;
    GenerateList();
}

void UICharacterSkills::UpdateData(CharacterDataHandle character,
                                   const tsl::ordered_map<std::int32_t, std::int32_t>& skills)
{
    TakeCharacter(std::move(character));
    for (const auto& [dataId, level] : skills) {
        // The table is keyed by skill object, so each id is resolved first. An id registered with
        // a null skill is skipped like an unknown one.
        const auto found = GameInstance::Skills().find(dataId);
        if (found != GameInstance::Skills().end() && found->second)
            _loadedList.insert_or_assign(found->second, level);
    }
    GenerateList();
}

void UICharacterSkills::UpdateData(CharacterDataHandle character, const std::vector<SkillLevel>& skills)
{
    TakeCharacter(std::move(character));
    // A skill listed twice keeps the later level: 2 followed by 5 leaves 5.
    for (const SkillLevel& entry : skills)
        if (entry.skill)
            _loadedList.insert_or_assign(entry.skill, entry.level);
    GenerateList();
}

// Receives the old entry as a parameter because GenerateList has already cleared the manager,
// which can no longer name it.
void UICharacterSkills::ShowEmpty(const Engine::Ref<UICharacterSkill>& selected)
{
    if (selected)
        selected->DeselectByManager();
    if (uiDialog)
        uiDialog->Hide();
    CacheList()->HideAll();
    if (listEmptyObject)
        listEmptyObject->SetActive(true);
}

void UICharacterSkills::WriteSkillPoint(float skillPoint)
{
    if (uiSkillPoint)
        uiSkillPoint->SetText(std::to_string(ui_character_skills_cpp::WholeSkillPoints(skillPoint)));
}

void UICharacterSkills::GenerateList()
{
    const Engine::Ref<UICharacterSkillSelectionManager> manager = CacheSelectionManager();
    // The selected entry and its skill id must be read before Clear, which makes the manager
    // forget them. Id 0 stands for no selection.
    const Engine::Ref<UICharacterSkill> selected = manager->SelectedUI();
    const std::int32_t selectedDataId = selected ? selected->Data().characterSkill.dataId : 0;
    manager->Clear();

    // Only the emptiness of this result matters below. If the table has a skill at level 7 and the
    // learned record says 5, the entry shows 5.
    const SkillLevelMap filtered =
        UICharacterSkillsUtils::GetFilteredList(_loadedList, filterCategories, filterSkillTypes);
    const std::shared_ptr<ICharacterData> data = _character.Get();
    // Entries carry the player record's skill points: a character that is not one shows nothing.
    const ShownCharacter* shown = ShownCopy();
    if (!data || filtered.empty() || !shown) {
        ShowEmpty(selected);
        return;
    }
    if (listEmptyObject)
        listEmptyObject->SetActive(false);

    const std::int32_t points = ui_character_skills_cpp::WholeSkillPoints(shown->skillPoint);
    Engine::Ref<UICharacterSkill> reselect;
    // The list walks its own copy of the records, so the callback holds no reference into
    // _characters.
    const std::vector<CharacterSkill> learned = shown->skills;
    CacheList()->Generate(learned,
                          [&](int, const CharacterSkill& record, const Engine::Ref<Engine::SceneObject>& entryObject) {
                              const Engine::Ref<UICharacterSkill> entry =
                                  entryObject ? entryObject->GetComponent<UICharacterSkill>() : nullptr;
                              if (!entry)
                                  return;
                              // Level and points come from the panel's copy, but the index is
                              // looked up by skill id in the character's own data, whose order may
                              // no longer match the copy.
                              entry->Setup(UICharacterSkillData(record, record.level, points), _character,
                                           CharacterDataExtensions::IndexOfSkill(*data, record.dataId));
                              entry->Show();
                              if (const Engine::Ref<UICharacterSkillDragHandler> drag =
                                      entryObject->GetComponentInChildren<UICharacterSkillDragHandler>(true))
                                  drag->SetupForSkills(entry);
                              // The manager was emptied above, so an entry has to be added again
                              // before it can be selected.
                              manager->Add(entry);
                              if (selectedDataId != 0 && record.dataId == selectedDataId)
                                  reselect = entry;
                          });
    if (reselect) {
        // Selection waits until the whole list is built, and goes through the manager so that its
        // select event can refill the dialog.
        reselect->SelectByManager();
    } else {
        if (selected)
            selected->DeselectByManager();
        // The manager was cleared above and no longer knows the old entry: close the dialog here, so that it is
        // not left open on a skill that is gone.
        if (uiDialog)
            uiDialog->Hide();
    }
    WriteSkillPoint(shown->skillPoint);
}

// Applies a raise without a rebuild. The selected entry and the visible dialog change only if they
// hold the same skill id; the stored copy is patched afterwards, so a later selection sees the new
// points.
void UICharacterSkills::OnEventSkillLevelUp(const UICharacterSkillData& skillData)
{
    const std::int32_t dataId = skillData.characterSkill.dataId;
    const Engine::Ref<UICharacterSkill> selected = CacheSelectionManager()->SelectedUI();
    if (selected && selected->Data().characterSkill.dataId == dataId)
        selected->SetData(skillData);
    if (uiDialog && uiDialog->IsVisible() && uiDialog->Data().characterSkill.dataId == dataId)
        uiDialog->SetData(skillData);

    const std::shared_ptr<ICharacterData> data = _character.Get();
    if (!data)
        return;
    auto found = _characters.find(data->DataId());
    if (found == _characters.end())
        return;
    // value() is needed because iterators of tsl::ordered_map give only const access through
    // second.
    ShownCharacter& shown = found.value();
    // Points belong to the character as a whole, so they are stored even when no record has this
    // skill id.
    shown.skillPoint = static_cast<float>(skillData.skillPoint);
    for (CharacterSkill& record : shown.skills)
        if (record.dataId == dataId) {
            record = skillData.characterSkill;
            break;
        }
    WriteSkillPoint(shown.skillPoint);
}

void UICharacterSkills::OnSelect(Engine::Ref<UICharacterSkill> ui)
{
    if (!uiDialog || !ui)
        return;
    uiDialog->selectionManager = Engine::Ref<UISelectionManager<>>(*CacheSelectionManager());
    uiDialog->uiCharacterSkills = Engine::RefTo(*this);
    // The points come from the copy, not from the entry, whose number dates from the last rebuild.
    // If entries were built with 5 points and a raise left 4, the dialog opens with 4.
    const ShownCharacter* shown = ShownCopy();
    const CharacterSkill& record = ui->Data().characterSkill;
    uiDialog->Setup(UICharacterSkillData(record, record.level,
                                         shown ? ui_character_skills_cpp::WholeSkillPoints(shown->skillPoint) : 0),
                    _character, ui->IndexOfData());
    uiDialog->Show();
}

void UICharacterSkills::OnDeselect(Engine::Ref<UICharacterSkill>)
{
    if (!uiDialog)
        return;
    // OnDialogHide deselects, which leads back here. Taking the listener off around Hide breaks
    // that loop.
    uiDialog->onHide.RemoveListener(*this, &UICharacterSkills::OnDialogHide);
    uiDialog->Hide();
    // Tested again because the reference may have become empty while Hide ran.
    if (uiDialog)
        uiDialog->onHide.AddListener(*this, &UICharacterSkills::OnDialogHide);
}

void UICharacterSkills::OnDialogHide()
{
    // Reached when something other than OnDeselect closes the dialog, so that no entry stays
    // selected without it.
    CacheSelectionManager()->DeselectSelectedUI();
}

void UICharacterSkills::RegisterOwningCharacterEvents()
{
    // Dropping the former subscription first keeps at most one listener, however often this is
    // called.
    UnregisterOwningCharacterEvents();
    if (_notForOwningCharacter)
        return;
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity()) {
        entity->onRecached.AddListener(*this, &UICharacterSkills::UpdateOwningCharacterData);
        // Remembered so that the listener is later removed from this same entity, even if the
        // playing entity has changed by then.
        _subscribedEntity = entity;
    }
}

void UICharacterSkills::UnregisterOwningCharacterEvents()
{
    if (_subscribedEntity)
        _subscribedEntity->onRecached.RemoveListener(*this, &UICharacterSkills::UpdateOwningCharacterData);
    _subscribedEntity = nullptr;
}

void UICharacterSkills::UpdateOwningCharacterData()
{
    if (_notForOwningCharacter || !GameInstance::PlayingCharacter())
        return;
    // The entity is held by handle, so a destroyed one reads as none instead of dangling.
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity())
        UpdateData(CharacterDataHandle(entity));
    else
        UpdateData(CharacterDataHandle(GameInstance::PlayingCharacter()));
}

void UICharacterSkills::OnEnable()
{
    UIBase::OnEnable();
    const Engine::Ref<UICharacterSkillSelectionManager> manager = CacheSelectionManager();
    // Removing before adding keeps a single registration when the panel is enabled repeatedly; a
    // doubled one would run OnSelect twice per selection.
    manager->eventOnSelect.RemoveListener(*this, &UICharacterSkills::OnSelect);
    manager->eventOnSelect.AddListener(*this, &UICharacterSkills::OnSelect);
    manager->eventOnDeselect.RemoveListener(*this, &UICharacterSkills::OnDeselect);
    manager->eventOnDeselect.AddListener(*this, &UICharacterSkills::OnDeselect);
    OnSkillLevelUp = [this](const UICharacterSkillData& skillData) { OnEventSkillLevelUp(skillData); };
    if (uiDialog) {
        uiDialog->onHide.RemoveListener(*this, &UICharacterSkills::OnDialogHide);
        uiDialog->onHide.AddListener(*this, &UICharacterSkills::OnDialogHide);
    }
    // Rebuilds at once, since recaches that happened while the panel was unsubscribed went
    // unheard.
    UpdateOwningCharacterData();
    RegisterOwningCharacterEvents();
}

void UICharacterSkills::OnDisable()
{
    UIBase::OnDisable();
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UICharacterSkills::OnDialogHide);
    CacheSelectionManager()->DeselectSelectedUI();
    UnregisterOwningCharacterEvents();
}

void UICharacterSkills::OnDestroy()
{
    UIBase::OnDestroy();
    filterCategories.clear();
    filterSkillTypes.clear();
    listEmptyObject = nullptr;
    uiDialog = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    uiSkillPoint = nullptr;
    // The installed callback captures this, so it is dropped together with the references.
    OnSkillLevelUp = nullptr;
    _cacheSelectionManager = nullptr;
    _cacheList = nullptr;
    _character = nullptr;
    _loadedList.clear();
    _characters.clear();
    _subscribedEntity = nullptr;
}

}  // namespace Korvane
