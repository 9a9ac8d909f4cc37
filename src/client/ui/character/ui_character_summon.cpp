/*
 * Shows one summon and keeps its countdown, its stack count and its view of the summoned entity
 * current. Setup stores the record and empties the stack, so folded summons have to be added after
 * it and not before. Update lowers the remaining time locally, while UpdateUI and UpdateData bring
 * in the record's value when the local one has run out or lags behind. The game data resolved in
 * UpdateData decides the title, the icon and whether the entity view may appear.
 */
#include "client/ui/character/ui_character_summon.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_character.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/base/time.h"
#include "engine/ui/image_graphic.h"
#include "game/data/base_game_data.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/skills/base_skill.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"

#include <string>

namespace Korvane {

void UICharacterSummon::Setup(const CharacterSummon& data, CharacterDataHandle character, int32_t indexOfData)
{
    UIDataForCharacter<CharacterSummon>::Setup(data, std::move(character), indexOfData);
    // Folded summons belong to the record shown before, so they must not be counted for the new
    // one.
    ClearStackingEntries();
}

void UICharacterSummon::ClearStackingEntries()
{
    _stackingEntries.clear();
    OnStackingEntriesUpdate();
}

void UICharacterSummon::AddStackingEntry(const CharacterSummon& summon)
{
    // Keyed by object id: adding the same summon twice replaces its record and leaves the count as
    // it was.
    _stackingEntries.insert_or_assign(summon.objectId, summon);
    OnStackingEntriesUpdate();
}

void UICharacterSummon::RemoveStackingEntry(uint32_t objectId)
{
    _stackingEntries.erase(objectId);
    OnStackingEntriesUpdate();
}

void UICharacterSummon::OnStackingEntriesUpdate()
{
    // The entry's own summon is not in the map, hence the plus one: with three summons of one
    // skill the map holds two and the label gets 3.
    FormattedLabel::Set(uiTextStack, formatKeySummonStack, std::to_string(_stackingEntries.size() + 1));
    // One of the two events fires on every change, not just when the stack turns empty or
    // non-empty, so listeners must cope with repeats.
    if (_stackingEntries.empty())
        onStackEntriesEmpty.Invoke();
    else
        onStackEntriesNotEmpty.Invoke();
}

void UICharacterSummon::Update()
{
    UIDataForCharacter<CharacterSummon>::Update();
    if (_summonRemainsDuration > 0.0f) {
        _summonRemainsDuration -= Engine::Time::DeltaTime();
        // The last step usually overshoots: 0.01 left minus a frame of 0.016 would leave a
        // negative time.
        if (_summonRemainsDuration <= 0.0f)
            _summonRemainsDuration = 0.0f;
    }
    FormattedLabel::Show(uiTextRemainsDuration, _summonRemainsDuration > 0.0f, formatKeySummonRemainsDuration,
                         FormattedLabel::N0(_summonRemainsDuration));
}

void UICharacterSummon::UpdateUI()
{
    // Fills in an elapsed or unset countdown only; a running one keeps its own value.
    if (_summonRemainsDuration <= 0.0f)
        _summonRemainsDuration = Data().summonRemainsDuration;
}

void UICharacterSummon::UpdateData()
{
    const CharacterSummon& data = Data();
    // With 8.5 left locally, a record of 9.2 is ignored, one of 10 replaces it, and one of 5 is
    // ignored because the difference is negative.
    if (data.summonRemainsDuration - _summonRemainsDuration > 1.0f)
        _summonRemainsDuration = data.summonRemainsDuration;
    // Cleared first so that a type matched by neither branch ends with no data, which gives the
    // unknown title and an empty icon.
    _tempSummonData = nullptr;
    if (data.type == SummonType::PetItem) {
        onTypeIsPet.Invoke();
        _tempSummonData = data.GetPetItem().As<BaseGameData>();
    } else if (data.type == SummonType::Skill) {
        onTypeIsSkill.Invoke();
        _tempSummonData = data.GetSkill();
    }
    FormattedLabel::Set(uiTextTitle, formatKeyTitle,
                        _tempSummonData ? _tempSummonData->Title() : LanguageManager::GetUnknowTitle());
    UIComponentExtensions::SetImageGameDataIcon(imageIcon, _tempSummonData);
    if (!uiCharacter)
        return;
    const Engine::Ref<BaseMonsterCharacterEntity> entity = data.CacheEntity();
    // Both the data and a live entity are needed, so a custom summon has this view hidden even
    // while its entity exists.
    if (_tempSummonData && entity) {
        uiCharacter->Show();
        uiCharacter->SetNotForOwningCharacter(true);
        uiCharacter->SetData(CharacterDataHandle(entity));
    } else {
        uiCharacter->Hide();
    }
}

void UICharacterSummon::OnClickUnSummon()
{
    const SummonType type = Data().type;
    // Skill summons are ignored here; a click on one sends no command.
    if (type != SummonType::PetItem && type != SummonType::Custom)
        return;
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity())
        entity->CallCmdUnSummon(Data().objectId);
}

void UICharacterSummon::OnDisable()
{
    UIDataForCharacter<CharacterSummon>::OnDisable();
    // Zero makes the next UpdateUI start again from the record's duration instead of resuming an
    // old countdown.
    _summonRemainsDuration = 0.0f;
}

void UICharacterSummon::OnDestroy()
{
    UIDataForCharacter<CharacterSummon>::OnDestroy();
    uiTextTitle = nullptr;
    uiTextRemainsDuration = nullptr;
    uiTextStack = nullptr;
    imageIcon = nullptr;
    uiCharacter = nullptr;
    for (Engine::AuthoredEvent<>* event : {&onTypeIsSkill, &onTypeIsPet, &onStackEntriesEmpty, &onStackEntriesNotEmpty})
        event->RemoveAllListeners();
    _stackingEntries.clear();
    _tempSummonData = nullptr;
}

}  // namespace Korvane

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UICharacterSummon,
                            FIELDS(formatKeyTitle, formatKeySummonRemainsDuration, formatKeySummonStack, uiTextTitle,
                                   uiTextRemainsDuration, uiTextStack, imageIcon, uiCharacter, onTypeIsSkill,
                                   onTypeIsPet, onStackEntriesEmpty, onStackEntriesNotEmpty),
                            METHODS(OnClickUnSummon));
