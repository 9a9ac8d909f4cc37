#pragma once

#include "client/ui/items/ui_character_item.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "game/core/inspector_fields.h"

#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class ImageGraphic;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {
class TextWrapper;
class UIBuffRemoval;
struct BuffRemoval;
struct CharacterStats;
}  // namespace Korvane

namespace Dravel {

class UIActivateFlashNightGameplay;
class UIModifyController;

/// One labelled bar of the selected-item panel: the stat's name, its value and a filled image.
class UISelectedItemStatController : public Engine::Component {
public:
    Engine::Ref<Korvane::TextWrapper> titleStat;
    Engine::Ref<Korvane::TextWrapper> floatStat;
    Engine::Ref<Engine::ImageGraphic> sliderStat;

    /// After a random 0 to 0.1 s the bar fills to `t` over a random 0.5 to 1 s.
    void animateSlider(float t);
};

/// One ammunition icon of the selected-item panel.
class UISelectedItemAmmoController : public Engine::Component {
public:
    Engine::Ref<Engine::ImageGraphic> ammoImage;
};

/// The inventory's detail panel of the selected item: the framework's item view, plus the item's numbers as bars,
/// the ammunition a firearm takes, the firearm's attachment slots, and Modify, which builds a live model of the
/// weapon and opens the attachment screen on it. Every Setup and show writes all rows again. Rows are children of
/// their containers; the model is a child of the screen's weapon container. Pitfall: the model load and a building's
/// load finish later; a row written then joins whatever the panel shows at that moment.
class UISelectedItemController : public Korvane::UICharacterItem {
public:
    Engine::Ref<Engine::Button> backBtn;
    Engine::Ref<Engine::Button> modifyBtn;
    Engine::Ref<Engine::SceneObject> itemBtnGroup;
    Engine::Ref<Engine::SceneObject> weaponBtnGroup;
    Engine::Ref<UISelectedItemStatController> prefabItemStat;
    Engine::Ref<UISelectedItemStatController> prefabWeaponStat;
    Engine::Ref<Korvane::UIBuffRemoval> prefabBuffRemoval;
    Engine::Ref<Engine::Transform> containerItemStat;
    Engine::Ref<Engine::Transform> containerWeaponStat;
    Engine::Ref<Engine::SceneObject> gadgetGroup;
    Engine::Ref<Engine::SceneObject> rootSight, rootMagazine, rootMuzzle, rootFlashlight, rootGrip;
    Engine::Ref<Engine::ImageGraphic> iconSight, iconMagazine, iconMuzzle, iconFlashlight, iconGrip;
    Engine::Ref<Engine::SceneObject> placeHolderSight, placeHolderMagazine, placeHolderMuzzle, placeHolderFlashlight,
        placeHolderGrip;
    Engine::Ref<UISelectedItemAmmoController> prefabAmmo;
    Engine::Ref<Engine::SceneObject> ammoGroup;
    Engine::Ref<Engine::Transform> ammoTransform;
    Engine::Ref<UIModifyController> modifyDetail;
    /// The play screen's flashlight and night-vision control, when there is one.
    Engine::Ref<UIActivateFlashNightGameplay> flashNightManager;
    Korvane::LayerField meshLayer{17};
    Engine::Ref<Engine::SceneObject> CanvasInventory;

    void Setup(const Korvane::UICharacterItemData& data, Korvane::CharacterDataHandle character,
               int32_t indexOfData) override;
    void CheckisWeapon();
    void CheckWeaponItem();
    void ClearSelectedStat();
    /// The row's label from a field name: "moveSpeed" is shown by the key ITEM_STATS_MOVE_SPEED, else as MOVE SPEED.
    static std::string StatDefaultText(const std::string& name);
    static std::string StatTextKey(const std::string& name);
    void WriteStats(const std::string& name, float value, const Engine::Ref<UISelectedItemStatController>& prefab,
                    const Engine::Ref<Engine::Transform>& container, float max, bool forceShow = false);
    void WriteBuffRemoval(const Korvane::BuffRemoval& data, float amount,
                          const Engine::Ref<Korvane::UIBuffRemoval>& prefab,
                          const Engine::Ref<Engine::Transform>& container);
    void WriteWeaponItemInfo(const Engine::Ref<Engine::Transform>& statsContainer,
                             const Engine::Ref<Engine::Transform>& ammoContainer);
    void WriteEquipmentItemInfo();
    void WriteGadgetItemInfo();
    void WriteAmmoItemInfo();
    void WriteMedicalItemInfo();
    void WriteBuildingItemInfo();
    void CheckAvailableSocketAttachment();
    void OnClickModify();
    void SetupModifyData();
    Engine::Task<> InstantiateWeapon();

protected:
    void Awake() override;
    void OnShow() override;

private:
    void WriteStatsRecord(const Korvane::CharacterStats& stats, float max);
    Engine::Task<> SetupModifyDataAsync();
    Engine::Task<> WriteBuildingItemInfoAsync();

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    float _restY = 0.0f;
};

}  // namespace Dravel
