#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string>

namespace Engine {
class Button;
}  // namespace Engine

namespace Korvane {

class UICharacterItem;
class UIModifyItemManager;
class WeaponSocketAppearances;

/// Opens the weapon attachment panel for a weapon the playing character holds: the panel's own weapon view takes
/// the source view's record, the held model's attachment component becomes the panel's preview, and one button per
/// slot that the weapon has (its socket kinds, and the magazine when the model has a place for one) picks what the
/// panel lists. Sits on the panel; the panel and its views are not owned. Pitfall: only a held weapon has a model,
/// so a weapon in the bag cannot be opened.
class UIWeaponAttachments : public Engine::Component {
public:
    Engine::Ref<UIModifyItemManager> uiModifyItem;
    Engine::Ref<UICharacterItem> uiWeapon;
    Engine::Ref<Engine::Button> buttonMuzzle;      ///< Optional.
    Engine::Ref<Engine::Button> buttonGrip;        ///< Optional.
    Engine::Ref<Engine::Button> buttonSight;       ///< Optional.
    Engine::Ref<Engine::Button> buttonFlashLight;  ///< Optional.
    Engine::Ref<Engine::Button> buttonMagazine;    ///< Optional.

    /// The attachment component of the playing character's held model of the record `itemId`, or none.
    static Engine::Ref<WeaponSocketAppearances> FindHeldModel(const std::string& itemId);
    /// Whether the view shows a weapon of the player that is held and has a slot to fit.
    static bool CanOpen(const UICharacterItem& source);
    /// Shows the panel for the view's weapon on its first slot; false (and nothing shown) when it cannot be opened.
    bool OpenFor(const UICharacterItem& source);
    void OnClickMuzzle();
    void OnClickGrip();
    void OnClickSight();
    void OnClickFlashLight();
    void OnClickMagazine();
};

/// The item view's button that opens the weapon attachment panel; shown only while the view on its object shows a
/// weapon that the panel can open.
class UIWeaponAttachmentsButton : public Engine::Component {
public:
    Engine::Ref<Engine::Button> button;
    Engine::Ref<UIWeaponAttachments> uiAttachments;  ///< Optional: else the scene's panel.

    void OnClickOpen();

protected:
    void LateUpdate() override;

private:
    Engine::Ref<UIWeaponAttachments> Panel();
};

}  // namespace Korvane
