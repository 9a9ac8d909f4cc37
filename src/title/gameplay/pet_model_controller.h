#pragma once

#include "title/gameplay/pet_data.h"
#include "title/gameplay/simple_playable_animator.h"

#include "engine/base/ref.h"
#include "engine/base/task.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Dravel {

/// A pet's model: the skin's model instance under `modelContainer`, and the clips of the pet's states. Clip choices
/// come from the server timestamp, so every client picks the same.
class PetModelController : public BaseSimplePlayableAnimator {
public:
    CustomAnimState idleAnim;  ///< Also played by a state without a list of its own.
    CustomAnimState movingAnim;
    /// Entry 1 is played when the pet turns from the owner's left side, entry 0 otherwise.
    CustomAnimState turningAnim;
    CustomAnimState specialPoseAnim;  ///< Replaced by each emote played.
    Engine::Ref<Engine::Transform> modelContainer;

    const Engine::Ref<Engine::SceneObject>& CurrentModel() const { return _currentModel; }
    /// Destroys the previous model instance.
    void SetCurrentModel(Engine::Ref<Engine::SceneObject> model);
    const PetSkin& CurrentSkin() const { return _currentSkin; }
    /// Starts loading the skin's model and returns at once; a model that does not load leaves the previous one.
    void SetSkin(const PetSkin& skin);
    /// Plays entry `index`'s clip of `customAnim` once, then goes back to idle.
    void PlayCustomEmote(const CustomAnimState& customAnim, int index);

protected:
    void SetAnimListByState(BaseAnimState state) override;
    void PlayNextAnimAfterFinishLoop() override;
    int GetRandAnimIndex(int condition) override;
    bool CheckIsNextStateNotEqualNull() const override;

private:
    Engine::Task<> LoadSkin(PetSkin skin);

    PetSkin _currentSkin;
    Engine::Ref<Engine::SceneObject> _currentModel;
};

/// The networking layer's server timestamp, 0 without a network manager.
std::int64_t PetServerTimestamp();

}  // namespace Dravel
