#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace Engine {
class SkinnedMeshRenderer;
}

namespace Korvane {

class BaseCharacterEntity;

struct BlendshapeEnabling {
    bool enable = false;
    std::string name;
    float weight = 0.0f;
};

/// Late in every frame sets the weight of each enabled blend shape named in `enablings` to multiplier x weight;
/// names the mesh lacks are skipped.
class SimpleBlendshapeWeightChanging : public Engine::Component {
public:
    Engine::Ref<Engine::SkinnedMeshRenderer> target;
    std::vector<BlendshapeEnabling> enablings;
    float multiplier = 1.0f;

    /// Lists every blend shape of the target's mesh, in mesh order, switched off at weight 0.
    void FillBlendshapes();

protected:
    void LateUpdate() override;
    virtual void ApplyWeights();
};

/// The same, only while the character entity on this object or a parent is alive; a dead one keeps its last
/// weights. Without such an entity the component switches itself off at start.
class SimpleBlendshapeEyeBlink : public SimpleBlendshapeWeightChanging {
protected:
    void Start() override;
    void ApplyWeights() override;

private:
    Engine::Ref<BaseCharacterEntity> _entity;
};

}  // namespace Korvane
