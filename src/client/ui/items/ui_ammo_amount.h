#pragma once

#include "client/ui/character/ui_gage_value.h"
#include "client/ui/framework/ui_base.h"
#include "engine/base/ref.h"

#include <vector>

namespace Engine {
class SceneObject;
}

namespace Korvane {

class BasePlayerCharacterEntity;
class TextWrapper;
struct CharacterItem;

/// The HUD's ammunition of the playing character's two weapon hands: whether each weapon uses ammunition, how much
/// is loaded, how much the inventory holds for it, their sum, and a gauge of loaded against capacity. Refreshed when
/// enabled and at every rebuild of the character's caches (which follows shots, reloads and inventory changes).
/// Every widget is optional.
class UIAmmoAmount : public UIBase {
public:
    Engine::Ref<Engine::SceneObject> uiRightHandAmmoRoot;
    Engine::Ref<TextWrapper> uiTextRightHandCurrentAmmo;
    Engine::Ref<TextWrapper> uiTextRightHandReserveAmmo;
    Engine::Ref<TextWrapper> uiTextRightHandSumAmmo;
    std::vector<Engine::Ref<Engine::SceneObject>> rightHandRequireAmmoSymbols;
    std::vector<Engine::Ref<Engine::SceneObject>> rightHandNoRequireAmmoSymbols;
    UIGageValue gageRightHandAmmo;
    Engine::Ref<Engine::SceneObject> uiLeftHandAmmoRoot;
    Engine::Ref<TextWrapper> uiTextLeftHandCurrentAmmo;
    Engine::Ref<TextWrapper> uiTextLeftHandReserveAmmo;
    Engine::Ref<TextWrapper> uiTextLeftHandSumAmmo;
    std::vector<Engine::Ref<Engine::SceneObject>> leftHandRequireAmmoSymbols;
    std::vector<Engine::Ref<Engine::SceneObject>> leftHandNoRequireAmmoSymbols;
    UIGageValue gageLeftHandAmmo;

    void UpdateOwningCharacterData();
    void UpdateData();
    virtual void UpdateUI(const Engine::Ref<Engine::SceneObject>& root, const Engine::Ref<TextWrapper>& textCurrentAmmo,
                          const Engine::Ref<TextWrapper>& textReserveAmmo, const Engine::Ref<TextWrapper>& textSumAmmo,
                          const std::vector<Engine::Ref<Engine::SceneObject>>& requireAmmoSymbols,
                          const std::vector<Engine::Ref<Engine::SceneObject>>& noRequireAmmoSymbols,
                          UIGageValue& gageAmmo, const CharacterItem& characterItem);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<BasePlayerCharacterEntity> _subscribedEntity;
};

}  // namespace Korvane
