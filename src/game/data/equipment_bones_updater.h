#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <tsl/ordered_map.h>

namespace Engine {
class Animator;
class Transform;
}  // namespace Engine

namespace Korvane {

/// A node of the equipment that stands for a humanoid bone that its own skeleton lacks.
struct PredefinedBone {
    std::int32_t boneType = 0;  ///< The humanoid bone id, 0-54.
    Engine::Ref<Engine::Transform> boneTransform;
};

/// On a worn model: after animation, every frame, copies the world pose (and local scale) of the character's humanoid
/// bones onto the matching nodes of the model. PrepareTransforms pairs the bones; preparing again replaces the pairs.
class EquipmentModelBonesSetupByHumanBodyBonesUpdater : public Engine::Component {
public:
    std::vector<PredefinedBone> predefinedBones;  ///< Fallbacks for bones the model's own humanoid map lacks.

    /// Pairs each humanoid bone that `source` has with the node of `destination` for it, else the predefined one;
    /// nothing when either animator is missing.
    void PrepareTransforms(const Engine::Ref<Engine::Animator>& source,
                           const Engine::Ref<Engine::Animator>& destination);
    /// The paired nodes, index-aligned; the destination list exists only once prepared.
    const std::vector<Engine::Ref<Engine::Transform>>& SourceTransforms() const { return _srcTransforms; }
    const std::optional<std::vector<Engine::Ref<Engine::Transform>>>& DestinationTransforms() const
    {
        return _dstTransforms;
    }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    const tsl::ordered_map<std::int32_t, Engine::Ref<Engine::Transform>>& PredefinedBonesDict();

    std::vector<Engine::Ref<Engine::Transform>> _srcTransforms;
    std::optional<std::vector<Engine::Ref<Engine::Transform>>> _dstTransforms;
    std::optional<tsl::ordered_map<std::int32_t, Engine::Ref<Engine::Transform>>> _predefinedBonesDict;
};

}  // namespace Korvane
