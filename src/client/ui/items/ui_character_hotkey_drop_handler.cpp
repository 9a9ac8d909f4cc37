/*
 * Handles an entry dropped on a hotkey slot and turns it into hotkey commands of the playing
 * character. OnDrop finds out what kind of entry was dragged and which slot, if any, it came from,
 * then hands both to the matching binding step. Each step asks the target slot's filters for a
 * verdict and passes it to Drop, which holds the shared logic of binding and swapping. The slots'
 * own data is not written here.
 */
#include "client/ui/items/ui_character_hotkey_drop_handler.h"

#include "client/ui/character/ui_character_skill.h"
#include "client/ui/framework/ui_drag_handler.h"
#include "client/ui/items/hotkey_guild_skill_views.h"
#include "client/ui/items/ui_character_hotkey.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_drag_handler.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_data.h"
#include "engine/ui/rect_transform.h"
#include "game/character/character_item.h"
#include "game/character/small_records.h"
#include "game/data/skills/guild_skill.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

DESCRIBE(Korvane::UICharacterHotkeyDropHandler, Engine::Component, FIELDS(uiCharacterHotkey));

namespace Korvane {

void UICharacterHotkeyDropHandler::Start()
{
    // A slot set beforehand is kept; the search on the same object only fills an empty reference.
    if (!uiCharacterHotkey)
        uiCharacterHotkey = Owner().GetComponent<UICharacterHotkey>();
}

const Engine::Ref<Engine::RectTransform>& UICharacterHotkeyDropHandler::DropRect()
{
    // Looked up on first need and then kept; while the object has none, each call searches again
    // and returns an empty reference.
    if (!_dropRect)
        _dropRect = Owner().GetComponent<Engine::RectTransform>();
    return _dropRect;
}

void UICharacterHotkeyDropHandler::OnDrop(Engine::PointerEventData& eventData)
{
    if (!uiCharacterHotkey) {
        Engine::Log::Warning("UICharacterHotkeyDropHandler",
                             "[UICharacterHotkeyDropHandler] `uiCharacterHotkey` is empty");
        return;
    }
    if (!DropRect() || !DropRect()->ContainsScreenPoint(eventData.position))
        return;
    const Engine::Ref<UIDragHandler> dragHandler =
        eventData.pointerDrag ? eventData.pointerDrag->GetComponent<UIDragHandler>() : nullptr;
    if (!dragHandler || !dragHandler->CanDrop())
        return;
    // Marked before the entry's kind and the filters are looked at, so a drop that the filters
    // refuse still counts as dropped.
    dragHandler->SetIsDropped(true);
    if (const Engine::Ref<UICharacterItemDragHandler> itemDrag = dragHandler.As<UICharacterItemDragHandler>()) {
        const Engine::Ref<UICharacterItem> dragged = itemDrag->UIItem() ? itemDrag->UIItem() : itemDrag->CacheUI();
        if (!dragged)
            return;
        const bool fromHotkey = itemDrag->Location() == UICharacterItemDragHandler::SourceLocation::Hotkey;
        DropCharacterItem(dragged->Data().characterItem, fromHotkey ? itemDrag->UIHotkey() : nullptr);
        return;
    }
    if (const Engine::Ref<UICharacterSkillDragHandler> skillDrag = dragHandler.As<UICharacterSkillDragHandler>()) {
        const bool fromHotkey = skillDrag->Location() == UICharacterSkillDragHandler::SourceLocation::Hotkey;
        // For a drag out of a slot the skill view is read from that slot; otherwise the drag
        // handler names the view itself.
        const Engine::Ref<UICharacterSkill> dragged =
            fromHotkey ? (skillDrag->UIHotkey() ? skillDrag->UIHotkey()->uiCharacterSkill : nullptr)
                       : skillDrag->UISkill();
        if (!dragged)
            return;
        DropCharacterSkill(dragged->Data().characterSkill, fromHotkey ? skillDrag->UIHotkey() : nullptr);
        return;
    }
    // The dragged guild skill may be empty here, because DropGuildSkill tests it before use.
    if (const Engine::Ref<IGuildSkillDragSource> guildDrag = dragHandler.As<IGuildSkillDragSource>())
        DropGuildSkill(guildDrag->DraggedGuildSkill(), guildDrag->DraggedFromHotkey());
}

bool UICharacterHotkeyDropHandler::Drop(bool accepted, const std::function<void()>& assign,
                                        const Engine::Ref<UICharacterHotkey>& sourceSlot)
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (!entity || !uiCharacterHotkey || !accepted)
        return false;
    // Copied before assign runs, because the source slot must receive what the target held before
    // the drop. Dragging a skill from slot 2 onto slot 1 that holds a potion sends two commands:
    // slot 1 gets the skill, slot 2 gets the potion.
    const CharacterHotkey former = uiCharacterHotkey->Data();
    assign();
    // A slot dropped on itself is bound again but not swapped, since a second command would only
    // address the same hotkey.
    if (sourceSlot && sourceSlot != uiCharacterHotkey)
        entity->CallCmdAssignHotkey(sourceSlot->hotkeyId(), former.type, former.relateId);
    return true;
}

bool UICharacterHotkeyDropHandler::DropCharacterItem(const CharacterItem& record,
                                                     const Engine::Ref<UICharacterHotkey>& sourceSlot)
{
    const bool accepted = uiCharacterHotkey && uiCharacterHotkey->CanAssignCharacterItem(record);
    // The lambda may capture by reference and use the entity unchecked: Drop calls it before
    // returning, and only after finding a playing character.
    return Drop(
        accepted,
        [&] { GameInstance::PlayingCharacterEntity()->AssignItemHotkey(uiCharacterHotkey->hotkeyId(), record); },
        sourceSlot);
}

bool UICharacterHotkeyDropHandler::DropCharacterSkill(const CharacterSkill& record,
                                                      const Engine::Ref<UICharacterHotkey>& sourceSlot)
{
    const bool accepted = uiCharacterHotkey && uiCharacterHotkey->CanAssignCharacterSkill(record);
    return Drop(
        accepted,
        [&] { GameInstance::PlayingCharacterEntity()->AssignSkillHotkey(uiCharacterHotkey->hotkeyId(), record); },
        sourceSlot);
}

}  // namespace Korvane

namespace Korvane {

bool UICharacterHotkeyDropHandler::DropGuildSkill(const Engine::Ref<GuildSkill>& guildSkill,
                                                  const Engine::Ref<UICharacterHotkey>& sourceSlot)
{
    // An empty guild skill ends the test at once and counts as refused, so the lambda below never
    // reads through it.
    const bool accepted = guildSkill && uiCharacterHotkey && uiCharacterHotkey->CanAssignGuildSkill(guildSkill);
    return Drop(
        accepted,
        [&] {
            // The guild skill command takes a skill record, of which only the data id is filled
            // in; the other fields keep their defaults.
            CharacterSkill record;
            record.dataId = guildSkill->DataId();
            GameInstance::PlayingCharacterEntity()->AssignGuildSkillHotkey(uiCharacterHotkey->hotkeyId(), record);
        },
        sourceSlot);
}

}  // namespace Korvane
