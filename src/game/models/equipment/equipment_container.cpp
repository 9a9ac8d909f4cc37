/*
 * Switches the pre-placed objects of an equipment socket on and off, singly or by group. The two
 * methods that take an index clear their whole list before they show one entry. Single objects and
 * groups are handled independently, so a caller that moves from one kind to the other has to clear
 * the first itself. The container's methods can be const because they change the referenced scene
 * objects, not the record.
 */
#include "game/models/equipment/equipment_container.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"

namespace Korvane {

namespace equipment_container_cpp {
void SetActiveIfDiffers(const Engine::Ref<Engine::SceneObject>& object, bool isActive)
{
    if (object && object->ActiveSelf() != isActive)
        object->SetActive(isActive);
}
}  // namespace equipment_container_cpp

void EquipmentInstantiatedObjectGroup::SetActive(bool isActive)
{
    for (const auto& object : instantiatedObjects)
        equipment_container_cpp::SetActiveIfDiffers(object, isActive);
}

void EquipmentContainer::SetActiveDefaultModel(bool isActive) const
{
    equipment_container_cpp::SetActiveIfDiffers(defaultModel, isActive);
}

void EquipmentContainer::SetActiveDefaultModelGroup(bool isActive) const
{
    if (defaultInstantiatedObjectGroup)
        defaultInstantiatedObjectGroup->SetActive(isActive);
}

void EquipmentContainer::DeactivateInstantiatedObjects() const
{
    for (const auto& object : instantiatedObjects)
        if (object && object->ActiveSelf())
            object->SetActive(false);
}

bool EquipmentContainer::ActivateInstantiatedObject(int index) const
{
    if (instantiatedObjects.empty())
        return false;
    // Clearing comes before the range check, so an index such as -1 hides every object and returns
    // false. With three objects, index 3 does the same and index 2 shows the last one.
    DeactivateInstantiatedObjects();
    if (index < 0 || static_cast<std::size_t>(index) >= instantiatedObjects.size())
        return false;
    const auto& object = instantiatedObjects[static_cast<std::size_t>(index)];
    if (!object || object->ActiveSelf())
        return false;
    object->SetActive(true);
    return true;
}

void EquipmentContainer::DeactivateInstantiatedObjectGroups() const
{
    for (const auto& group : instantiatedObjectGroups)
        if (group)
            group->SetActive(false);
}

bool EquipmentContainer::ActivateInstantiatedObjectGroup(int index) const
{
    if (instantiatedObjectGroups.empty())
        return false;
    // Off before on matters when groups share an object: clearing the others after the switch
    // would hide the shared object of the chosen group.
    DeactivateInstantiatedObjectGroups();
    if (index < 0 || static_cast<std::size_t>(index) >= instantiatedObjectGroups.size())
        return false;
    const auto& group = instantiatedObjectGroups[static_cast<std::size_t>(index)];
    if (!group)
        return false;
    group->SetActive(true);
    return true;
}

}  // namespace Korvane

DESCRIBE(Korvane::EquipmentInstantiatedObjectGroup, Engine::Component, FIELDS(instantiatedObjects));
DESCRIBE_RECORD(Korvane::EquipmentContainer, FIELDS(equipSocket, transform, defaultModel, instantiatedObjects,
                                                    defaultInstantiatedObjectGroup, instantiatedObjectGroups));
