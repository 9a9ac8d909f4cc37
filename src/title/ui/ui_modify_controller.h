#pragma once

#include "client/ui/items/ui_modify_item_manager.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/vec2.hpp>

#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class ImageGraphic;
class RawImage;
class SceneObject;
class Toggle;
class Transform;
}  // namespace Engine

namespace Korvane {
class TextWrapper;
class UICharacterItem;
class UIHeaderTopLeft;
}  // namespace Korvane

namespace Dravel {

class ModifyRotationObject;
class UIActivateFlashNightGameplay;

/// The weapon attachment screen: a live model of the weapon that the inventory's selected-item panel built, its
/// stats, and one button and toggle per slot the weapon has. Picking a slot frames that part of the model and shows
/// the attachment panel's list for it (a slot view); back returns to the main view, and from there to the
/// inventory. The panel, the model and the views are not owned. Pitfall: the screen learns its weapon only through
/// FromCharacterItem and WeaponSocket, which the selected-item panel sets before InitialModifyUI.
class UIModifyController : public Engine::Component, public Korvane::IModifyItemController {
public:
    using SocketKind = Korvane::WeaponSocketAppearances::VaskSocketEnhancerType;

    Engine::Ref<Korvane::UIHeaderTopLeft> HeaderTopLeft;
    Engine::Ref<Engine::SceneObject> CanvasInventory;
    Engine::Ref<ModifyRotationObject> RotateObjectManager;
    Engine::Ref<Korvane::UIModifyItemManager> itemManager;
    Engine::Ref<Engine::Button> backBtn;
    /// The play screen's flashlight and night-vision control, when there is one.
    Engine::Ref<UIActivateFlashNightGameplay> flashNightManager;
    Engine::Ref<Engine::Transform> weaponContainer;
    Engine::Ref<Korvane::TextWrapper> titleNameTxt;
    Engine::Ref<Korvane::TextWrapper> descriptionTxt;
    Engine::Ref<Engine::Transform> statTransform;
    Engine::Ref<Engine::Transform> ammoTransform;
    Engine::Ref<Engine::SceneObject> prefabStat;
    Engine::Ref<Engine::SceneObject> prefabAmmo;
    Engine::Ref<Engine::CanvasGroup> gadgetContainer;
    Engine::Ref<Engine::CanvasGroup> catagoryPanel;
    Engine::Ref<Engine::CanvasGroup> statPanel;
    Engine::Ref<Korvane::TextWrapper> titleCatagotytxt;
    Engine::Ref<Engine::Button> SightItemBtn, MagazineItemBtn, MuzzleItemBtn, FlashlightItemBtn, GripItemBtn;
    Engine::Ref<Engine::Toggle> SightItemToggle, MagazineItemToggle, MuzzleItemToggle, FlashlightItemToggle,
        GripItemToggle;
    Engine::Ref<Engine::ImageGraphic> IconSight, IconMagazine, IconMuzzle, IconFlashlight, IconGrip;
    Engine::Ref<Engine::SceneObject> PlaceHolderSight, PlaceHolderMagazine, PlaceHolderMuzzle, PlaceHolderFlashlight,
        PlaceHolderGrip;
    /// Where the model is seen: the rotation object's camera draws into a texture of `renderTextureSize` (made when
    /// the camera has none) that this image shows. The rotation object and its camera run only while the screen
    /// is shown.
    Engine::Ref<Engine::RawImage> weaponView;
    glm::ivec2 renderTextureSize{640, 480};

    /// The item view of the weapon; set by the selected-item panel.
    Engine::Ref<Korvane::UICharacterItem> FromCharacterItem;
    /// The model's attachments; set by the selected-item panel.
    Engine::Ref<Korvane::WeaponSocketAppearances> WeaponSocket;
    /// Night vision was on when the screen opened; it is switched back on at close.
    bool IsNightVisionActive = false;

    void InitialModifyUI();
    void UpdateIcons() override;
    void OnMainModify();
    void OnClickAttachmentButton(int kind);
    void OnClickAttechmentMagazine();
    void OnToggleItemCatagory(bool isOn, const Engine::Ref<Engine::Toggle>& toggle, const std::string& text,
                              SocketKind type, bool magazine);
    void AnimateTextCatagoryItem(const std::string& text);
    void OnClickBackToInventoryButton();
    void OnModifyClose();

    bool HasSlot(SocketKind kind) const;
    bool HasMagazine() const noexcept { return _hasMagazine; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Slot;
    Slot SlotOf(int index);
    Korvane::WeaponSocketAppearances::WeaponAttachmentSettings* SettingsOf(SocketKind kind) const;
    void BindBack(void (UIModifyController::*action)());
    void ShowSlotButtons(bool shown);
    void SetAllTogglesOff();

    bool _hasSight = false;
    bool _hasMagazine = false;
    bool _hasMuzzle = false;
    bool _hasflashLight = false;
    bool _hasGrip = false;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
};

}  // namespace Dravel
