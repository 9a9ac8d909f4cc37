#pragma once

#include "model_fixture.h"

#include "game/models/tps/tps_character_model.h"
#include "game/models/tps/tps_state.h"

#include "engine/animation/animation_controller.h"
#include "engine/animation/animator.h"

namespace Korvane::ModelsTests {

/// A survivor-like controller: idle, attack slots 1 and 3 (1.2 s), a reload (2 s, triggers at 30% and 60%), a stance
/// change into crouch (0.5 s), each with its behaviour; the rifle override fills attack slots 1 and 3 only.
class AnimatorModelTest : public ModelTest {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Builds the character object with the model (not yet active) and activates it.
    void MakeCharacter();

    Engine::Ref<Engine::AnimationController> controller;
    Engine::Ref<Engine::OverrideController> rifle;
    Engine::Ref<TpsCharacterModelSettings> settings;
    Engine::SceneObject* character = nullptr;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<TpsCharacterModel> model;
};

}  // namespace Korvane::ModelsTests
