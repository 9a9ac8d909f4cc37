/*
 * Fills the emote buttons from a pet's affinity stages and runs the panel that holds them.
 * SetUpAllEmoteButton hands one stage to each button, which looks up the playing character's own
 * pet and stores its level for the lock display and for PlayEmote. LateUpdate asks the player
 * controller whether the opening button may show, and closes an open panel when it may not.
 * Opening and closing both go through SetCanvasState, which owns the two tweens.
 */
#include "title/ui/pet_emote_panel.h"

#include "title/gameplay/pet_model_controller.h"
#include "title/ui/pet_lobby.h"
#include "title/ui/pet_screen_parts.h"

#include "client/control/base_player_character_controller.h"
#include "client/ui/framework/ui_tweens.h"
#include "engine/base/describe.h"
#include "engine/render/render_assets.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_sprite.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

DESCRIBE(Dravel::UISubPetEmoteButton, Engine::Component,
         FIELDS(icon, panelImage, lockObj, emoteButton, activeColor, disableColor), METHODS(PlayEmote));
DESCRIBE(Dravel::UIPetEmoteGameplayController, Engine::Component,
         FIELDS(allEmoteButton, emoteCanvasGroup, emoteButton, emotePanelRect), METHODS(OpenEmotePanel));

namespace Dravel {
namespace pet_emote_panel_cpp {

/// The playing character's own pet; none without one.
Engine::Ref<Korvane::PetEntity> OwnPet()
{
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> playing = Korvane::GameInstance::PlayingCharacterEntity();
    return playing ? playing->PetEntity : nullptr;
}

}  // namespace pet_emote_panel_cpp

void UISubPetEmoteButton::Awake()
{
    if (emoteButton)
        if (const Engine::Ref<Engine::ImageGraphic> image = emoteButton->GetComponent<Engine::ImageGraphic>())
            image->SetAlphaHitTestMinimumThreshold(0.1f);
}

void UISubPetEmoteButton::OnEnable()
{
    // Paired with the removal in OnDisable, so switching the object off and on does not leave
    // PlayEmote registered twice.
    if (emoteButton)
        emoteButton->onClick.AddListener(*this, &UISubPetEmoteButton::PlayEmote);
}

void UISubPetEmoteButton::OnDisable()
{
    if (emoteButton)
        emoteButton->onClick.RemoveListeners(*this);
}

void UISubPetEmoteButton::SetUp(const PetAffinity& affinity)
{
    _affinity = affinity;
    _petEntity = pet_emote_panel_cpp::OwnPet();
    // The level is a snapshot: if the pet gains a level later, the lock and PlayEmote keep the old
    // one until SetUp runs again.
    _currentLevel = _petEntity ? _petEntity->affinityExpData.level : 0;
    const bool locked = IsLocked();
    if (lockObj)
        lockObj->SetActive(locked);
    PetScreenParts::ShowIcon(icon, affinity, false);
    if (icon)
        icon->SetColor(locked ? disableColor : activeColor);
    if (panelImage)
        panelImage->SetColor(locked ? disableColor : glm::vec4(1.0f));
}

void UISubPetEmoteButton::PlayEmote()
{
    // Locked buttons still receive clicks, so the stage is tested here too: with a stage at level
    // 3, a pet at level 2 does nothing and one at level 3 plays.
    if (!_petEntity || _currentLevel < _affinity.level)
        return;
    if (const Engine::Ref<PetModelController> model = _petEntity->ModelController())
        model->PlayCustomEmote(_affinity.actionState, 0);
}

void UIPetEmoteGameplayController::Awake()
{
    UIExt::SetCanvasGroupState(emoteCanvasGroup, false);
}

void UIPetEmoteGameplayController::OnDestroy()
{
    Engine::Tweens::Kill(tweenAlpha);
    Engine::Tweens::Kill(tweenScale);
}

void UIPetEmoteGameplayController::LateUpdate()
{
    const Engine::Ref<Korvane::BasePlayerCharacterController> controller =
        Korvane::BasePlayerCharacterController::Singleton();
    const bool show = controller && controller->ShouldShowEmoteButtons(Engine::Ref<Korvane::PetEmoteController>(*this));
    if (emoteButton && emoteButton->ActiveSelf() != show)
        emoteButton->SetActive(show);
    // Only a fully faded-in panel is closed here. Once the fade-out lowers alpha below 1, later
    // frames skip this, so the tweens are not restarted every frame.
    if (!show && emoteCanvasGroup && emoteCanvasGroup->Alpha() == 1.0f)
        SetCanvasState(false);
}

void UIPetEmoteGameplayController::SetUpAllEmoteButton(const std::vector<PetAffinity>& allAffinities)
{
    // Stops at the shorter list; surplus stages get no button, and surplus buttons keep their
    // previous state.
    for (std::size_t i = 0; i < allAffinities.size() && i < allEmoteButton.size(); ++i)
        if (allEmoteButton[i])
            allEmoteButton[i]->SetUp(allAffinities[i]);
}

void UIPetEmoteGameplayController::OpenEmotePanel()
{
    SetCanvasState(!(emoteCanvasGroup && emoteCanvasGroup->Interactable()));
}

void UIPetEmoteGameplayController::SetCanvasState(bool state)
{
    // A toggle during a running fade must end the old tweens first, or two would drive the same
    // alpha and scale towards different ends.
    Engine::Tweens::Kill(tweenAlpha);
    Engine::Tweens::Kill(tweenScale);
    if (!emoteCanvasGroup)
        return;
    tweenAlpha = Korvane::UITweens::GroupAlpha(emoteCanvasGroup, state ? 1.0f : 0.0f, TweenSeconds);
    // Input switches at once, not after the fade. OpenEmotePanel reads Interactable, so a press
    // halfway through a fade reverses it.
    emoteCanvasGroup->SetBlocksRaycasts(state);
    emoteCanvasGroup->SetInteractable(state);
    if (emotePanelRect)
        emotePanelRect->GetTransform().SetLocalScale(glm::vec3(state ? 0.0f : 1.0f));
    tweenScale = Engine::Tweens::Scale(emoteCanvasGroup->GetTransform(), state ? 1.0f : 0.0f, TweenSeconds);
}

}  // namespace Dravel
