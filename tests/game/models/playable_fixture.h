#pragma once

#include "model_fixture.h"

#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_item.h"
#include "game/models/playable/playable_character_model.h"

#include "engine/animation/animation_clip.h"

#include <string>
#include <vector>

namespace Korvane::ModelsTests {

/// A playable model on a body with an animator and a right-hand socket; clips are added to the clip library by name.
class PlayableTest : public ModelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A clip of `length` seconds findable as `name`.
    static Engine::Ref<Engine::AnimationClip> Clip(const std::string& name, float length, bool loop = false);
    /// A state that plays the clip `name` (added when missing).
    static AnimState State(const std::string& name, float length = 1.0f);
    static ActionState Action(const std::string& name, float length = 1.0f);
    Engine::Ref<WeaponItem> Weapon(const std::string& name, Engine::Ref<WeaponType> type);
    static std::vector<EquipWeapons> Sets(std::initializer_list<Engine::Ref<WeaponItem>> weapons);
    /// Makes the model active; `configure` fills its records before it wakes.
    void Make(const std::function<void(PlayableCharacterModel&)>& configure);
    /// One frame of the loop, then one hand evaluation of the graph.
    void Frame(float seconds = 0.05f);
    AnimationPlayableBehaviour& Behaviour() { return *model->Behaviour(); }

    Engine::Ref<Engine::Transform> hand;
    Engine::Ref<PlayableCharacterModel> model;
};

}  // namespace Korvane::ModelsTests
