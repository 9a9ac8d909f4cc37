/*
 * Makes a skill draggable from a skill view or from a hotkey slot, and clears the slot when a drag
 * out of it ends without a drop. A Setup method has to run first: it records the source and its
 * kind, which CanDrag and OnEndDrag then go by.
 */
#include "client/ui/character/ui_character_skill.h"
#include "client/ui/items/ui_character_hotkey.h"
#include "client/ui/items/ui_character_item_drag_handler.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

DESCRIBE(Korvane::UICharacterSkillDragHandler, Korvane::UIDragHandler,
         FIELDS(requireDropArea, enableUnassignHotkeyAction));

namespace Korvane {

void UICharacterSkillDragHandler::SetupForSkills(const Engine::Ref<UICharacterSkill>& uiCharacterSkill)
{
    _location = SourceLocation::Skills;
    _uiSkill = uiCharacterSkill;
}

void UICharacterSkillDragHandler::SetupForHotkey(const Engine::Ref<UICharacterHotkey>& uiCharacterHotkey)
{
    _location = SourceLocation::Hotkey;
    _uiHotkey = uiCharacterHotkey;
}

// The location decides which reference counts. After SetupForSkills and then SetupForHotkey the
// skill is still stored, but only the hotkey is tested.
bool UICharacterSkillDragHandler::CanDrag() const
{
    switch (_location) {
        case SourceLocation::Skills:
            return static_cast<bool>(_uiSkill);
        case SourceLocation::Hotkey:
            return static_cast<bool>(_uiHotkey);
        default:
            return false;
    }
}

void UICharacterSkillDragHandler::Start()
{
    // The whole view moves, not only the part that carries the handler.
    Engine::Ref<UICharacterSkill> view = GetComponent<UICharacterSkill>();
    if (!view)
        view = Owner().GetComponentInParent<UICharacterSkill>(true);
    // Set ahead of the base Start, so the base already finds the view's root. Without a view or
    // root, rootTransform stays as it was.
    if (view)
        if (const Engine::Ref<Engine::SceneObject>& viewRoot = view->CacheRoot())
            rootTransform = Engine::Ref<Engine::Transform>(viewRoot->GetTransform());
    UIDragHandler::Start();
}

void UICharacterSkillDragHandler::OnEndDrag(Engine::PointerEventData& eventData)
{
    // Taken before the base call, which ends the drag and may reset the scrolling state.
    const bool wasScrolling = IsScrolling();
    UIDragHandler::OnEndDrag(eventData);
    // Only an undropped drag from a hotkey slot goes on to unassign, and only with the action
    // enabled and no drop area required.
    if (wasScrolling || IsDropped() || !CanDrag() || requireDropArea || !enableUnassignHotkeyAction ||
        _location != SourceLocation::Hotkey)
        return;
    if (_uiHotkey)
        if (const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity())
            entity->UnAssignHotkey(_uiHotkey->hotkeyId());
}

void UICharacterSkillDragHandler::OnDestroy()
{
    UIDragHandler::OnDestroy();
    _uiSkill = nullptr;
    _uiHotkey = nullptr;
}

}  // namespace Korvane
