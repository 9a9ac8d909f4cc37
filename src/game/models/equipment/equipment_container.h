#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

/// Pre-placed objects of a model's equipment socket that are switched on and off together.
class EquipmentInstantiatedObjectGroup : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> instantiatedObjects;

    /// Touches only objects whose own flag differs.
    void SetActive(bool isActive);
};

/// One equipment socket of a model: where equipment objects are placed, and the pre-placed objects a record may
/// switch on instead. The model owns the record; the objects belong to the model's hierarchy.
struct EquipmentContainer {
    std::string equipSocket;
    Engine::Ref<Engine::Transform> transform;
    Engine::Ref<Engine::SceneObject> defaultModel;
    std::vector<Engine::Ref<Engine::SceneObject>> instantiatedObjects;
    Engine::Ref<EquipmentInstantiatedObjectGroup> defaultInstantiatedObjectGroup;
    std::vector<Engine::Ref<EquipmentInstantiatedObjectGroup>> instantiatedObjectGroups;

    void SetActiveDefaultModel(bool isActive) const;
    void SetActiveDefaultModelGroup(bool isActive) const;
    void DeactivateInstantiatedObjects() const;
    /// False (nothing changed) for no objects; else all go off and the one at `index`, when there, comes on.
    bool ActivateInstantiatedObject(int index) const;
    void DeactivateInstantiatedObjectGroups() const;
    bool ActivateInstantiatedObjectGroup(int index) const;
};

}  // namespace Korvane
