/*
 * Turns a placed scene object into a socket entry on a model. Each setter copies the model's list,
 * puts in its own entry and writes the list back, so a second run updates the entry instead of
 * adding another. The socket name is the object's name at the time of the call.
 */
#include "game/models/equipment/container_setters.h"

#include "game/models/base_character_model.h"
#include "game/models/game_entity_model.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane {

namespace container_setters_cpp {
// Matches by the address of the transform, not by name, so an object renamed since the last run
// still finds its entry. With entries for A and B, own B overwrites the second and the size stays
// 2, while own C makes it 3.
template <class Entry>
void ReplaceOrAppend(std::vector<Entry>& entries, const Engine::Transform& own, Entry entry)
{
    for (Entry& existing : entries) {
        if (existing.transform && existing.transform.Get() == &own) {
            existing = std::move(entry);
            return;
        }
    }
    entries.push_back(std::move(entry));
}
}  // namespace container_setters_cpp

void EffectContainerSetter::ApplyToCharacterModel(Engine::Ref<GameEntityModel> model)
{
    if (!model)
        return;
    std::vector<EffectContainer> containers = model->EffectContainers();
    container_setters_cpp::ReplaceOrAppend(containers, GetTransform(), EffectContainer{Owner().Name(), GetTransform()});
    model->SetEffectContainers(std::move(containers));
}

void EquipmentContainerSetter::ApplyToCharacterModel(Engine::Ref<BaseCharacterModel> model)
{
    if (!model)
        return;
    std::vector<EquipmentContainer> containers = model->equipmentContainers;
    // The whole record is replaced, so objects set directly on the model's entry for this
    // transform give way to the setter's fields.
    container_setters_cpp::ReplaceOrAppend(
        containers, GetTransform(),
        EquipmentContainer{Owner().Name(), GetTransform(), defaultModel, instantiatedObjects,
                           defaultInstantiatedObjectGroup, instantiatedObjectGroups});
    model->equipmentContainers = std::move(containers);
}

}  // namespace Korvane

DESCRIBE(Korvane::EffectContainerSetter, Engine::Component);
DESCRIBE(Korvane::EquipmentContainerSetter, Engine::Component,
         FIELDS(defaultModel, instantiatedObjects, defaultInstantiatedObjectGroup, instantiatedObjectGroups));
