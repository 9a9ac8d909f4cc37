#pragma once

#include "engine/base/ref.h"

#include <cstdint>

namespace Korvane {

class GuildSkill;
class UICharacterHotkey;
class UICharacterHotkeyAssigner;

/// What a hotkey slot needs of the social floor's guild skill entry, which implements both: the view made inside a
/// slot from the bar's template, and a drag that carries a guild skill from a skill list or from another slot.
class IHotkeyGuildSkillView {
public:
    virtual ~IHotkeyGuildSkillView() = default;
    /// Shows the skill at that level (a skill of none hides the view) and sets its drag up as from `slot`.
    virtual void ShowForHotkey(const Engine::Ref<GuildSkill>& guildSkill, std::int32_t level,
                               const Engine::Ref<UICharacterHotkey>& slot) = 0;
    /// Shows the skill at that level as an entry of the assigner's guild skill list, listed in the guild skill
    /// selection of the assigner's object; selecting it calls the assigner's OnSelectGuildSkill.
    virtual void ShowForAssigner(const Engine::Ref<GuildSkill>& guildSkill, std::int32_t level,
                                 const Engine::Ref<UICharacterHotkeyAssigner>& assigner) = 0;
};

class IGuildSkillDragSource {
public:
    virtual ~IGuildSkillDragSource() = default;
    /// The skill dragged; none when the drag carries no registered skill.
    virtual Engine::Ref<GuildSkill> DraggedGuildSkill() const = 0;
    /// The slot the drag started on; none for a drag from a skill list.
    virtual Engine::Ref<UICharacterHotkey> DraggedFromHotkey() const = 0;
};

}  // namespace Korvane
