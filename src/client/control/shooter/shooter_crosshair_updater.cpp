/*
 * Computes the crosshair's size from shots and movement and writes it to the controller's
 * rectangle. Trigger jumps to the widest size, and Update then grows or shrinks it frame by frame
 * between the weapon's limits. Both share the current size and an extra spread that raises the
 * upper limit for a while after a shot on the move.
 */
#include "client/control/shooter/shooter_crosshair_updater.h"

#include "client/control/shooter/shooter_player_character_controller.h"
#include "client/ui/scenes/ui_block_controller.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/character/character_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/weapon_settings.h"
#include "game/entities/player/base_player_character_entity.h"

#include <algorithm>

namespace Korvane {

Engine::Ref<BasePlayerCharacterEntity> ShooterCrosshairUpdater::PlayingCharacterEntity() const
{
    return Controller ? Controller->PlayingCharacterEntity() : nullptr;
}

CrosshairSetting ShooterCrosshairUpdater::CurrentCrosshairSetting() const
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    return character ? character->GetCrosshairSetting() : CrosshairSetting{};
}

bool ShooterCrosshairUpdater::IsMoving() const
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character)
        return false;
    // Jumping and dashing count as movement even without a direction flag.
    constexpr MovementState moving = MovementState::Forward | MovementState::Backward | MovementState::Left |
                                     MovementState::Right | MovementState::IsJump | MovementState::IsDash;
    return (character->MovementState() & moving) != MovementState::None;
}

void ShooterCrosshairUpdater::Trigger(bool, const CharacterItem& weapon, int32_t, uint8_t, uint8_t,
                                      Engine::Ref<BaseSkill>, int32_t)
{
    Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
    if (!weaponItem)
        return;
    const CrosshairSetting& setting = weaponItem->CrosshairSetting();
    if (IsMoving())
        _addSpread = setting.addSpreadWhileAttackAndMoving;
    // With a maxSpread of 40 and an extra of 10, a shot on the move gives 50. A standing shot sets
    // no extra, but what is left of an earlier one still counts.
    const float size = setting.maxSpread + _addSpread;
    CurrentCrosshairSize = {size, size};
}

void ShooterCrosshairUpdater::Update()
{
    if (!PlayingCharacterEntity())
        return;
    const CrosshairSetting setting = CurrentCrosshairSetting();
    UpdateCrosshair(setting, IsMoving() ? setting.expandPerFrame : -setting.shrinkPerFrame);
}

void ShooterCrosshairUpdater::UpdateCrosshair(const CrosshairSetting& setting, float power)
{
    if (!Controller || !Controller->CrosshairRect())
        return;
    Engine::Ref<Engine::RectTransform> rect = Controller->CrosshairRect();
    // A building under construction shows the crosshair even if the weapon or the controller hides
    // it; a blocking UI hides it in either case.
    const bool show = ((!setting.hidden && !Controller->HideCrosshair()) || Controller->ConstructingBuildingEntity()) &&
                      !UIBlockController::IsBlockController() && !UIBlockActionController::IsBlockController();
    rect->Owner().SetActive(show);
    if (!rect)
        return;
    const float deltaTime = Engine::Time::DeltaTime();
    // At the default scale of 50, a frame of 0.02 seconds gives a factor of 1, so power is then
    // the change in size.
    const float step = deltaTime * spreadUpdateScale * power;
    glm::vec2 size = CurrentCrosshairSize + glm::vec2(step);
    // The extra fades during movement too, so a moving crosshair settles at maxSpread.
    _addSpread = std::max(0.0f, _addSpread - deltaTime * spreadUpdateScale * setting.shrinkPerFrame);
    const float upper = setting.maxSpread + _addSpread;
    for (int i = 0; i < 2; ++i) {
        if (size[i] < setting.minSpread)
            size[i] = setting.minSpread;
        else if (size[i] > upper)
            size[i] = upper;
    }
    CurrentCrosshairSize = size;
    rect->SetSizeDelta(size);
}

}  // namespace Korvane

DESCRIBE(Korvane::ShooterCrosshairUpdater, Engine::Component, FIELDS(spreadUpdateScale));
