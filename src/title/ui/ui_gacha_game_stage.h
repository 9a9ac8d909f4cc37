#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/event_handlers.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class ImageGraphic;
class SceneObject;
class Transform;
class UISprite;
}  // namespace Engine

namespace Korvane {
class SetUpTween;
class TextWrapper;
}  // namespace Korvane

namespace Dravel {

class AniTween;

/// Measures one drag across its screen area: how far and at which angle it went, also as parts of the screen.
class UIGachaPressDragController : public Engine::Component,
                                   public Engine::IPointerDownHandler,
                                   public Engine::IDragHandler,
                                   public Engine::IPointerUpHandler,
                                   public Engine::IEndDragHandler {
public:
    enum class CheckMode : std::int32_t { Distance = 0, RangeX = 1, RangeY = 2 };

    float distance = 0.0f;
    float rangeX = 0.0f;
    float rangeY = 0.0f;
    float distancePercent = 0.0f;
    float rangeXPercent = 0.0f;
    float rangeYPercent = 0.0f;
    /// 0 to 360 counter-clockwise from the right.
    float angle = 0.0f;
    bool isDrag = false;
    glm::vec2 _posStart{0.0f};
    glm::vec2 _posEnd{0.0f};
    float minPercentEvent = 0.05f;
    CheckMode checkMode = CheckMode::RangeX;

    bool IsDragSuccess() const;
    void CalDistance();
    /// The screen the parts are of; the window's unless set (tests).
    glm::vec2 screenSize{0.0f};

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
};

/// A reward slot's border, chosen by weight when it starts: weight 0 of `numRate` is the chance of no border.
class UIGachaLevel : public Engine::Component {
public:
    Engine::Ref<Engine::ImageGraphic> ImBorder;
    std::vector<Engine::Ref<Engine::UISprite>> sprBorderLevels;
    std::vector<int> numRate;

    /// The index drawn with chance weight / sum, weights below 1 never; -1 when none can be.
    int GetNumRandom() const;
    void SetGachaLevel(int num);

protected:
    void Start() override;
};

/// A staged gacha draw of one or ten: a dialog with the price (or what is missing), a countdown, a door the player
/// drags open, and the rewards flying into their slots one by one. It reads the user's hard currency but charges
/// nothing and asks for no draw: the rewards are the authored template. The tweens, dialogs and door are not owned.
class UIGachaGameStage : public Engine::Component {
public:
    enum class PopupMode : std::int32_t { None = 0, Normal = 1, GoldNotEnough = 2, NetworkError = 3 };

    PopupMode popupMode = PopupMode::None;
    Engine::Ref<Korvane::TextWrapper> txtShowDialog;
    Engine::Ref<Korvane::SetUpTween> aniDialog;
    /// "{0}" the price of one draw, "{1}" the number of draws.
    std::string strDilogNormal;
    /// "{0}" the missing amount.
    std::string strDilogNotEnough;
    std::string strDilogNetworkError;
    int pricePerTime = 190;
    Engine::Ref<Korvane::SetUpTween> aniCutScene;
    Engine::Ref<Korvane::TextWrapper> txtCountCutScene;
    float maxCountCutscene = 3.0f;
    Engine::Ref<Korvane::SetUpTween> aniDialogShowItem;
    std::vector<Engine::Ref<Engine::Transform>> trans;
    Engine::Ref<Korvane::SetUpTween> aniGachaRecrive;
    Engine::Ref<Korvane::SetUpTween> aniBtOK;
    Engine::Ref<Korvane::SetUpTween> aniBtX1;
    Engine::Ref<Korvane::SetUpTween> aniBtX10;
    Engine::Ref<Korvane::SetUpTween> aniGroupDrag;
    Engine::Ref<UIGachaPressDragController> pressDragController;
    Engine::Ref<Engine::Animator> animDoor;
    std::string keyOpened = "opened";
    std::string keyOpening = "opening";
    std::string keyNumFrame = "frame";
    std::string NameAnimDoor = "AnimDoor";
    std::string NameAnimDoorClose = "AnimDoorClose";
    Engine::Ref<Engine::SceneObject> objPanelGacha;
    bool isTestMode = false;
    int currencyTest = 100000;

    void PressSearch(int time);
    void PressCutScene();
    void PressSkip();
    void PressClose();
    void SetShowCountDown();
    void SetShowitem();
    void ClearGacha();
    void SetupAnim();
    void SetDelayAnim();

    float CountCutScene() const noexcept { return _countCutScene; }
    int SumTimeGacha() const noexcept { return _sumTimeGacha; }
    const std::vector<Engine::Ref<Korvane::SetUpTween>>& Rewards() const noexcept { return _aniGachaRecrive; }
    /// The delay before reward i flies in, from the random part r (0 to 15).
    static float RewardDelay(int index, float random);

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateCountDown();
    void UpdateDoor();
    void UpdateResults();
    static bool Showing(const Engine::Ref<Korvane::SetUpTween>& tween);

    float _countCutScene = 0.0f;
    int _sumTimeGacha = 0;
    bool _isSetAnim = false;
    std::vector<Engine::Ref<Korvane::SetUpTween>> _aniGachaRecrive;
};

}  // namespace Dravel
