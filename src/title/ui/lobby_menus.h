#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Engine {
class Animator;
class Button;
class RectTransform;
class Toggle;
}  // namespace Engine

namespace Dravel {

/// The lobby's main buttons, bound at start to the lobby's pages (the live lobby at the moment of the click). The
/// pet, achievement and quest buttons are bound in content.
class UISceneLobbyController : public Engine::Component {
public:
    Engine::Ref<Engine::Button> characterBtn, inventoryBtn, skinsBtn, petBtn, achivementBtn, questBtn, profileBtn,
        gachaBtn, characterPresetBtn, battlePassBtn;

    /// The gacha button slides in (on) or out (off) over 0.3 s.
    void AnimategachaButton(bool isOn);

protected:
    void Start() override;
};

/// The lobby's top-right menu: each button that exists opens its page, and the hamburger toggle folds the menu.
class UITopRightController : public Engine::Component {
public:
    Engine::Ref<Engine::Button> shopBtn, costumeShopBtn, eventBtn, missionBtn, achivementBtn, petBtn, guildBtn,
        friendBtn, mailBtn, settingBtn, dailyBtn, monthlyBtn;
    Engine::Ref<Engine::Toggle> hamburgerToggle;
    Engine::Ref<Engine::Animator> hamburgerBtnGroup;

    /// Sets the toggle and the menu's "FadeIn", and keeps the toggle from taking input for 0.3 s.
    void ToggleAnimateHamburger(bool isOn);

protected:
    void Start() override;
    void OnEnable() override;
};

}  // namespace Dravel
