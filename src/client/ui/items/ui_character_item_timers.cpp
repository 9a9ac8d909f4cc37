/*
 * Keeps the time-dependent parts of an item view current: expiry text, lock timer and use
 * cooldown. UpdateCoolDownRemainsDuration seeds the remaining cooldown from the character's skill
 * usages, and UpdateCoolDown then counts that same field down locally and redraws from it. Lock
 * and cooldown each switch a pair of object groups, which are rewritten only when the state flips
 * or a forced update is set.
 */
#include "client/ui/character/formatted_label.h"
#include "client/ui/items/ui_character_item.h"
#include "engine/base/date_time.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "game/character/character_buff.h"
#include "game/character/character_data.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/core/generic_utils.h"
#include "game/data/items/item_interfaces.h"

#include <cmath>

namespace Korvane {

namespace ui_character_item_timers_cpp {

/// Writes an on/off pair of object groups when forced or when the state changed since the last write.
void ApplyStateGroups(bool state, bool force, bool& lastState, const std::vector<Engine::Ref<Engine::SceneObject>>& on,
                      const std::vector<Engine::Ref<Engine::SceneObject>>& off)
{
    // Skips touching the scene objects on calls where nothing changed. The caller's flag is passed
    // by reference and remembers the last written state, so each pair of groups needs a flag of
    // its own.
    if (!force && state == lastState)
        return;
    lastState = state;
    for (const Engine::Ref<Engine::SceneObject>& object : on) {
        if (object)
            object->SetActive(state);
    }
    for (const Engine::Ref<Engine::SceneObject>& object : off) {
        if (object)
            object->SetActive(!state);
    }
}

}  // namespace ui_character_item_timers_cpp

void UICharacterItem::UpdateUI()
{
    // Zero tolerance means any positive remaining time in the character's data is taken over.
    UpdateCoolDownRemainsDuration(0.0f);
    UpdateExpireTime();
    if (IsOwningCharacter() && IsVisible())
        RunVisibilityHooks(false);
}

void UICharacterItem::UpdateExpireTime()
{
    if (!uiTextExpireTime)
        return;
    const Korvane::CharacterItem& record = CharacterItem();
    // An expireTime of zero or less marks an item that does not expire, and its label is hidden.
    const bool expires = !CharacterRelatesDataExtensions::IsEmptySlot(record) && record.expireTime > 0;
    if (!expires) {
        uiTextExpireTime->SetSceneObjectActive(false);
        return;
    }
    // Both values are Unix seconds in UTC, so the local time zone has no effect. An expireTime 90
    // seconds ahead of now gives 90.
    const int64_t secondsLeft = record.expireTime - Engine::DateTime::UtcNow().UnixSeconds();
    FormattedLabel::Show(
        uiTextExpireTime, true, formatKeyExpireTime,
        GenericUtils::GetPrettyDate(GenericUtils::TimeSpan::FromSeconds(static_cast<double>(secondsLeft)), true));
}

void UICharacterItem::UpdateCoolDownRemainsDuration(float tolerance)
{
    // While a local countdown is running it is left alone, so it is not reset by the character's
    // value. Past this point the field is zero or below.
    if (_coolDownRemainsDuration > 0.0f)
        return;
    const std::shared_ptr<ICharacterData> character = Character();
    const Engine::Ref<IUsableItem> usable = UsableItem();
    if (!character || !usable)
        return;
    const int32_t index =
        CharacterDataExtensions::IndexOfSkillUsage(*character, SkillUsageType::UsableItem, usable->DataId());
    if (index >= 0) {
        const float remains = character->SkillUsages().Get(index).coolDownRemainsDuration;
        // With the field at 0, a remaining time of 5 and a tolerance of 1, the difference of 5
        // starts a countdown from 5. A remaining time of 0.5 lies within that tolerance and falls
        // through to zero.
        if (std::fabs(remains - _coolDownRemainsDuration) > tolerance) {
            _coolDownRemainsDuration = remains;
            return;
        }
    }
    // Reached when the item has no usage entry or the difference is within tolerance; both count
    // as no cooldown.
    _coolDownRemainsDuration = 0.0f;
}

void UICharacterItem::UpdateLockTimer(float deltaTime)
{
    const float recordLock = CharacterItem().lockRemainsDuration;
    const float left = recordLock - deltaTime;
    // Starts from the record on every call, not from the previous result: a recorded lock of 3.0
    // and a delta of 0.1 give 2.9. The value never drops below zero, and a record without a lock
    // stays at zero whatever the delta.
    _lockRemainsDuration = (left > 0.0f && recordLock > 0.0f) ? left : 0.0f;
    if (uiTextLockRemainsDuration) {
        const bool locked = _lockRemainsDuration > 0.0f;
        FormattedLabel::Show(uiTextLockRemainsDuration, locked, formatKeyLockRemainsDuration,
                             FormattedLabel::N0(static_cast<double>(_lockRemainsDuration)));
    }
    ui_character_item_timers_cpp::ApplyStateGroups(_lockRemainsDuration > 0.0f, _forceUpdateUi, _dirtyIsLock,
                                                   lockObjects, notLockObjects);
}

void UICharacterItem::UpdateCoolDown(float deltaTime)
{
    const Engine::Ref<IUsableItem> usable = UsableItem();
    // Items that cannot be used have no cooldown, so both labels and the gauge are hidden in case
    // an earlier item left them visible.
    if (!usable) {
        FormattedLabel::SetActive(uiTextCoolDownDuration, false);
        FormattedLabel::SetActive(uiTextCoolDownRemainsDuration, false);
        if (imageCoolDownGage)
            imageCoolDownGage->Owner().SetActive(false);
        return;
    }
    const float duration = usable->UseItemCooldown();
    if (_coolDownRemainsDuration > 0.0f) {
        _coolDownRemainsDuration -= deltaTime;
        // Clamped so that a step longer than the time left ends the countdown at exactly zero and
        // not at a negative value.
        if (_coolDownRemainsDuration <= 0.0f)
            _coolDownRemainsDuration = 0.0f;
    } else {
        _coolDownRemainsDuration = 0.0f;
    }
    FormattedLabel::Show(uiTextCoolDownDuration, duration > 0.0f, formatKeyCoolDownDuration,
                         FormattedLabel::N0(static_cast<double>(duration)));
    FormattedLabel::Show(uiTextCoolDownRemainsDuration, _coolDownRemainsDuration > 0.0f,
                         formatKeyCoolDownRemainsDuration,
                         FormattedLabel::N0(static_cast<double>(_coolDownRemainsDuration)));
    if (imageCoolDownGage) {
        // The share of the cooldown still to run, so the gauge empties as time passes: 3 left of
        // 12 gives 0.25. The duration check avoids a division by zero for items without a
        // cooldown.
        const float fill = duration > 0.0f ? _coolDownRemainsDuration / duration : 0.0f;
        imageCoolDownGage->SetFillAmount(fill);
        imageCoolDownGage->Owner().SetActive(fill > 0.0f);
    }
    ui_character_item_timers_cpp::ApplyStateGroups(_coolDownRemainsDuration > 0.0f, _forceUpdateUi, _dirtyIsCountDown,
                                                   countDownObjects, noCountDownObjects);
}

}  // namespace Korvane
