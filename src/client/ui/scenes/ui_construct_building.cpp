/*
 * Shows the title of the building that the player's controller is constructing and passes confirm
 * or cancel on to that controller. The controller is looked up afresh on each use, and no
 * reference to it or to the building is kept here.
 */
#include "client/ui/scenes/ui_construct_building.h"

#include "client/control/base_player_character_controller.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "game/world/building_entity.h"

DESCRIBE(Korvane::UIConstructBuilding, Korvane::UIBase, FIELDS(textTitle),
         METHODS(OnClickConfirmBuild, OnClickCancelBuild));

namespace Korvane {

namespace ui_construct_building_cpp {

// Null both without a controller and with nothing under construction, so callers need one check.
Engine::Ref<BuildingEntity> Constructing()
{
    const Engine::Ref<BasePlayerCharacterController> controller = BasePlayerCharacterController::Singleton();
    return controller ? controller->ConstructingBuildingEntity() : Engine::Ref<BuildingEntity>();
}

}  // namespace ui_construct_building_cpp

void UIConstructBuilding::Show()
{
    if (!ui_construct_building_cpp::Constructing())
        return;
    UIBase::Show();
}

void UIConstructBuilding::OnEnable()
{
    UIBase::OnEnable();
    const Engine::Ref<BuildingEntity> building = ui_construct_building_cpp::Constructing();
    // Looked up again rather than relying on the check in Show; without a building the text is
    // left as it was.
    if (textTitle && building)
        textTitle->SetText(building->Title());
}

void UIConstructBuilding::OnClickConfirmBuild()
{
    if (const Engine::Ref<BasePlayerCharacterController> controller = BasePlayerCharacterController::Singleton())
        controller->ConfirmBuild();
    Hide();
}

void UIConstructBuilding::OnClickCancelBuild()
{
    if (const Engine::Ref<BasePlayerCharacterController> controller = BasePlayerCharacterController::Singleton())
        controller->CancelBuild();
    Hide();
}

}  // namespace Korvane
