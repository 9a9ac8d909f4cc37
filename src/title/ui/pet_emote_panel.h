#pragma once

#include "title/gameplay/pet_data.h"
#include "title/gameplay/pet_entity.h"

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class ImageGraphic;
class RectTransform;
class SceneObject;
class Tween;
}  // namespace Engine

namespace Dravel {

/// One affinity stage of the emote panel: it plays the stage's emote on the player's own pet once that pet's
/// affinity level reached the stage. Without a pet of one's own the level is 0 and nothing plays.
class UISubPetEmoteButton : public Engine::Component {
public:
    Engine::Ref<Engine::ImageGraphic> icon;
    Engine::Ref<Engine::ImageGraphic> panelImage;
    Engine::Ref<Engine::SceneObject> lockObj;
    Engine::Ref<Engine::Button> emoteButton;
    glm::vec4 activeColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 disableColor{0.35f, 0.35f, 0.35f, 0.8f};

    void SetUp(const PetAffinity& affinity);
    void PlayEmote();
    bool IsLocked() const { return _currentLevel < _affinity.level; }
    std::int32_t CurrentLevel() const { return _currentLevel; }
    const Engine::Ref<Korvane::PetEntity>& PetEntity() const { return _petEntity; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    PetAffinity _affinity;
    Engine::Ref<Korvane::PetEntity> _petEntity;
    std::int32_t _currentLevel = 0;
};

/// The gameplay screen's emote panel: its button shows while the player targets a pet within reach, and the panel
/// opens and closes with a short fade and scale. It stays bound to the first pet that was targeted.
class UIPetEmoteGameplayController : public Engine::Component, public Korvane::IPetEmotePanel {
public:
    static constexpr float TweenSeconds = 0.2f;

    std::vector<Engine::Ref<UISubPetEmoteButton>> allEmoteButton;
    Engine::Ref<Engine::CanvasGroup> emoteCanvasGroup;
    Engine::Ref<Engine::SceneObject> emoteButton;
    Engine::Ref<Engine::RectTransform> emotePanelRect;

    void SetUpAllEmoteButton(const std::vector<PetAffinity>& allAffinities) override;
    void TogglePanel() override { OpenEmotePanel(); }
    /// Opens the panel when it takes no input, else closes it.
    void OpenEmotePanel();
    void SetCanvasState(bool state);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Tween> tweenAlpha;
    Engine::Ref<Engine::Tween> tweenScale;
};

}  // namespace Dravel
