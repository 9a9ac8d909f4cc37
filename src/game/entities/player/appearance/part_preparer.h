#pragma once

#include "game/data/world/player_character.h"

#include "engine/base/object.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class Animator;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class CharacterAppearance;

enum class CharacterPartType : int32_t {
    None = 0,
    Head = 1,
    HeadAccessory = 2,
    FaceAccessory = 3,
    Upper = 4,
    Lower = 5,
    Shoes = 6,
};

class PlayerCharacterAppearancesComponent;

/// Shows one appearance part: it loads the chosen option's template, puts an instance under the container and lists
/// the instance's bones in the order of the shared bone identifiers. Owns the part object.
/// Pitfall: a change waits for its template; a later change (or a clean-up) supersedes it, and a superseded change
/// touches nothing when its template arrives.
class PartPreparer : public Engine::Object {
public:
    PartSettings Settings;
    std::vector<int> SourceBoneLocations;
    Engine::Ref<Engine::Transform> ObjectContainer;
    bool IsFps = false;
    int32_t CurrentDataId = 0;
    /// The shown part object; its animator (when it has one) gives the bones.
    Engine::Ref<Engine::SceneObject> CurrentObject;
    /// The part's bones, by index of SourceBoneLocations; an entry is empty where the part lacks the bone.
    std::vector<Engine::Ref<Engine::Transform>> Bones;
    bool HasBones = false;
    int32_t CurrentAppearanceId = 0;

    PartPreparer(std::vector<int> sourceBoneLocations, Engine::Ref<Engine::Transform> objectContainer, bool isFps);
    ~PartPreparer() override;

    /// The data id now shown; none when a later change or a clean-up superseded this one.
    Engine::Task<std::optional<int32_t>> ChangeObject(CharacterPartType partType, int32_t dataId, bool force,
                                                      int32_t layer, bool updateWhenOffScreen,
                                                      Engine::Ref<PlayerCharacterAppearancesComponent> notified);
    Engine::Task<Engine::Ref<Engine::SceneObject>> GetPrefab(Engine::Ref<CharacterAppearance> option) const;
    void PrepareBones();
    /// True while a change waits for its part model; false once it has shown it, failed or been cancelled.
    bool IsChanging() const { return _cancellation && !*_cancellation; }
    void Cancel();
    /// Cancels the change in flight, frees the bones and destroys the part object.
    void Clean();

private:
    void Clear();

    std::shared_ptr<bool> _cancellation;
};

/// The default option of a part: the first unlocked option, or the naked one when there is none or the default is
/// naked. Its data id is 0 for the naked default.
namespace PartSettingsExtensions {
Engine::Ref<CharacterAppearance> GetDefault(const PartSettings& settings);
int32_t GetDefaultDataId(const PartSettings& settings);
}  // namespace PartSettingsExtensions

}  // namespace Korvane
