#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/event_handlers.h"

#include <functional>

namespace Engine {
class RectTransform;
}

namespace Korvane {

class GuildSkill;
class UICharacterHotkey;
struct CharacterItem;
struct CharacterSkill;

/// The drop target of a hotkey slot: a dropped skill or item entry is bound to the slot when the slot's filters
/// accept it, and a binding dragged from another slot swaps with this slot's. A drop that the filters refuse changes
/// nothing, not even the slot it came from. Every change goes to the server through the playing character.
class UICharacterHotkeyDropHandler : public Engine::Component, public Engine::IDropHandler {
public:
    /// Left empty, the slot on the same object.
    Engine::Ref<UICharacterHotkey> uiCharacterHotkey;

    const Engine::Ref<Engine::RectTransform>& DropRect();
    void OnDrop(Engine::PointerEventData& eventData) override;

    /// The binding steps of a drop, by kind of thing dropped; `sourceSlot` is the slot it was dragged from, or none.
    /// False when the target refused it.
    bool DropCharacterItem(const CharacterItem& record, const Engine::Ref<UICharacterHotkey>& sourceSlot);
    bool DropCharacterSkill(const CharacterSkill& record, const Engine::Ref<UICharacterHotkey>& sourceSlot);
    /// Binds a guild skill the joined guild has learned.
    bool DropGuildSkill(const Engine::Ref<GuildSkill>& guildSkill, const Engine::Ref<UICharacterHotkey>& sourceSlot);

protected:
    void Start() override;

private:
    /// Binds through `assign` when `accepted`; then the source slot, when there is one, takes the target's former
    /// binding.
    bool Drop(bool accepted, const std::function<void()>& assign, const Engine::Ref<UICharacterHotkey>& sourceSlot);

    Engine::Ref<Engine::RectTransform> _dropRect;
};

}  // namespace Korvane
