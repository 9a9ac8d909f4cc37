#pragma once

#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"
#include "engine/ui/event_handlers.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {
class ShooterPlayerCharacterController;
}

namespace Dravel {

/// Raises `onCharacterDead` when the local playing character's HP falls below 1 and `onCharacterRespawn` when it is
/// back above; no playing character counts as alive, so leaving the game while dead raises the respawn once.
class CharacterDeadEvent : public Engine::Component {
public:
    Engine::AuthoredEvent<> onCharacterDead;
    Engine::AuthoredEvent<> onCharacterRespawn;

    bool DirtyIsDead() const noexcept { return dirtyIsDead; }

protected:
    void Update() override;

private:
    bool dirtyIsDead = false;
};

/// A reload button: asks the local playing character to reload the weapon of one hand.
class CharacterReload : public Engine::Component {
public:
    bool isLeftHand = false;

    void OnClickReload();
};

/// Forwards the four fade operations to the scene's screen fade; nothing when the scene has none.
class FindSimpleFadeAndDoFade : public Engine::Component {
public:
    void FadeIn();
    void FadeOut();
    void PrepareToFadeIn();
    void PrepareToFadeOut();
};

/// Keeps its object at the minimap camera's height plus `yOffsets`, keeping its own X and Z. The scene's shooter
/// controller is looked for at most every fourth frame while there is none.
class FollowMiniMapCameraYPosition : public Engine::Component {
public:
    float yOffsets = 0.0f;

    /// The controller shared by every follower; cleared by the process reset.
    static const Engine::Ref<Korvane::ShooterPlayerCharacterController>& CachedController();

protected:
    void Update() override;

private:
    int _recheckCounter = 0;
};

/// Activates `nonNetworkingObjects` when it is created in a scene that runs without a network manager.
class NonNetworkingDeactivator : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> nonNetworkingObjects;

protected:
    void Awake() override;
};

/// Shows the loading overlay while REST calls are in flight, or, in a connected lobby, while the lobby's requests
/// wait for answers.
class PreLoaderEnabler : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> preloaderObject;
    bool doNotEnableByRestClient = false;
    bool doNotEnableByLobbyRequest = false;

    /// Whether the overlay should show this frame.
    bool ShouldShow() const;

protected:
    void Update() override;
};

/// A drag area that turns `rotatingTransform` about the up axis by the drag's X times `rotateSpeed` degrees a
/// second of scaled time.
class RotateObjectArea : public Engine::Component, public Engine::IDragHandler {
public:
    Engine::Ref<Engine::Transform> rotatingTransform;
    float rotateSpeed = -10.0f;
    glm::vec3 defaultRotation{0.0f};

    void OnDrag(Engine::PointerEventData& eventData) override;
    void ResetRotation();
};

/// Resets every listed drag area; the last one created is `Instance`.
class RotateObjectManager : public Engine::Component {
public:
    std::vector<Engine::Ref<RotateObjectArea>> rotatedObjects;

    static const Engine::Ref<RotateObjectManager>& Instance();
    void ResetRotation();

protected:
    void Awake() override;
};

/// A reset button for a list of drag areas, or for the manager's.
class ResetRotatedObject : public Engine::Component {
public:
    std::vector<Engine::Ref<RotateObjectArea>> rotatedObjects;

    void ResetRotation();
    void ResetRotationByManager();
};

/// Tweens `tweeningTransform`'s local position to `targetPosition` when played.
class SimpleTweenPosition : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> tweeningTransform;
    glm::vec3 targetPosition{0.0f};
    float duration = 0.0f;
    float delay = 0.0f;
    Engine::Ease ease = Engine::Ease::OutQuad;

    void PlayTween();
};

/// Tweens `tweeningTransform`'s local rotation to the Euler angles `targetAngles`, the short way round.
class SimpleTweenRotation : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> tweeningTransform;
    glm::vec3 targetAngles{0.0f};
    float duration = 0.0f;
    float delay = 0.0f;
    Engine::Ease ease = Engine::Ease::OutQuad;

    void PlayTween();
};

/// Gives every mesh renderer below its object, inactive ones too, a mesh collider (an existing one stays).
class AddColliderToMeshRenderer : public Engine::Component {
public:
    void AddCollider();
};

}  // namespace Dravel
