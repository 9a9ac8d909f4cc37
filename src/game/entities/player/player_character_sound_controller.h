#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/data/character_sound_data.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Korvane {

class BasePlayerCharacterEntity;
enum class ExtraMovementState : uint8_t;
enum class MovementState : uint32_t;
enum class TerrainMaterialType : std::uint8_t;

/// A player character's body sounds: footsteps timed to the walk cycle of each direction and pace, by the material
/// under the feet (a ray down each physics step, or a ground-layer trigger zone that fixes it), panned left and
/// right on the model's footstep source; a swimming stroke loop; and one-shots for swimming idle, hurt, death, jump,
/// fall and exhaustion on the model's generic source. Clips come from the character's PlayerCharacterSoundData; any
/// other sound data keeps it silent while the loops go on timing. Sits on the player character entity's object.
class PlayerCharacterSoundController : public Engine::Component {
public:
    static constexpr float TIMESCALE_MULTIPLIER = 1.15f;
    static constexpr float SWIM_TIMESCALE_MULTIPLIER = 1.0f;
    static constexpr float DEATH_SCREAM_RANGE = 10.0f;

    float RAY_WATER_DISTANCE = 0.98f;
    float RAY_DISTANCE = 0.3f;

    Engine::Ref<BasePlayerCharacterEntity> PlayerEntity();

    /// Starts (or keeps) the footstep loop of a direction (one of Forward, Backward, Left, Right, Up, Down) and pace;
    /// a pair without step times changes nothing.
    void PerformFootstepLoop(MovementState directionState, ExtraMovementState moveTypeState);
    void StopFootstep() { _isPlayFootstep = false; }
    void PerformSwimmingLoop();
    void StopSwimming() { _isPlaySwimming = false; }
    /// Plays one clip of the behaviour on the generic source; with `waitIsPlaying` not while that source plays.
    void PlayRandomSound(PlayerCharacterSoundData::BehaviourType type, bool waitIsPlaying);
    /// A death scream at the dead character, heard within DEATH_SCREAM_RANGE of this character (or its own).
    void PlayCharacterDeadSound(BasePlayerCharacterEntity& deadCharacter);
    /// Fixes the ground material to `type`, or lets the ray choose again.
    void OverrideFootstepSound(bool isOverride, TerrainMaterialType type);

    TerrainMaterialType CurrentGroundType() const { return _currentGroundType; }
    bool IsFootstepLoopRunning() const { return _isPlayFootstep; }
    bool IsSwimmingLoopRunning() const { return _isPlaySwimming; }
    /// The cycle length and step times (in seconds) of the running footstep loop.
    float FootstepCycle() const { return _footstep.cycle; }
    const std::vector<float>& FootstepTimes() const { return _footstep.times; }

    /// A material type named like `name`, ignoring case; false for a name that is none.
    static bool TryParseMaterial(std::string_view name, TerrainMaterialType& type);
    /// The base cycle length of a direction and pace, before TIMESCALE_MULTIPLIER.
    static float BaseCycle(MovementState directionState, ExtraMovementState moveTypeState);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    struct Loop {
        float cycle = 0.0f;
        std::vector<float> times;
        float elapsed = 0.0f;
        std::size_t index = 0;
        /// Advances one fixed step; true when a step is due.
        bool Step(float deltaTime);
    };

    void ProbeGround();
    void PlayFootstep();
    void PlayStroke();
    /// The material a ground-layer trigger zone names; false for any other collider.
    bool ZoneMaterial(const Engine::Collider& zone, TerrainMaterialType& type) const;
    Engine::Ref<PlayerCharacterSoundData> SoundData();

    Engine::Ref<BasePlayerCharacterEntity> _playerEntity;
    std::map<std::pair<MovementState, ExtraMovementState>, std::vector<float>> _footstepTimeIntervals;
    std::pair<MovementState, ExtraMovementState> _currentMovestate{};
    bool _isPlayFootstep = false;
    std::vector<float> _swimTimeIntervals;
    bool _isPlaySwimming = false;
    TerrainMaterialType _currentGroundType{};
    bool _isOverridedFootstepSound = false;
    bool _isLeftStep = true;
    Loop _footstep;
    Loop _swimming;
};

}  // namespace Korvane
