/*
 * Writes configured weights onto a skinned mesh late in each frame. LateUpdate goes through the
 * virtual ApplyWeights, which lets the eye-blink variant put a condition on the entity's health in
 * front of the shared loop.
 */
#include "client/components/simple_blendshape.h"

#include "engine/base/describe.h"
#include "engine/render/mesh.h"
#include "engine/render/render_assets.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/entities/character/base_character_entity.h"

DESCRIBE_RECORD(Korvane::BlendshapeEnabling, FIELDS(enable, name, weight));
DESCRIBE(Korvane::SimpleBlendshapeWeightChanging, Engine::Component, FIELDS(target, enablings, multiplier),
         METHODS(FillBlendshapes));
DESCRIBE(Korvane::SimpleBlendshapeEyeBlink, Korvane::SimpleBlendshapeWeightChanging);

namespace Korvane {

void SimpleBlendshapeWeightChanging::LateUpdate()
{
    ApplyWeights();
}

void SimpleBlendshapeWeightChanging::ApplyWeights()
{
    if (!target)
        return;
    for (const BlendshapeEnabling& enabling : enablings) {
        const int index = target->GetBlendShapeIndex(enabling.name);
        // A negative index marks an unknown name. Switching an entry off does not reset its shape,
        // which keeps the last weight set. With multiplier 0.5, a weight of 80 is written as 40.
        if (index >= 0 && enabling.enable)
            target->SetBlendShapeWeight(index, multiplier * enabling.weight);
    }
}

void SimpleBlendshapeWeightChanging::FillBlendshapes()
{
    // Clearing comes first, so existing entries are lost even when there is no mesh to list.
    enablings.clear();
    if (!target || !target->mesh || !target->mesh->Mesh())
        return;
    const Engine::Mesh& mesh = *target->mesh->Mesh();
    for (int i = 0; i < mesh.BlendShapeCount(); ++i)
        enablings.push_back({false, mesh.GetBlendShape(i).name, 0.0f});
}

void SimpleBlendshapeEyeBlink::Start()
{
    _entity = GetComponentInParent<BaseCharacterEntity>();
    if (!_entity)
        SetEnabled(false);
}

void SimpleBlendshapeEyeBlink::ApplyWeights()
{
    if (_entity && _entity->CurrentHp() > 0)
        SimpleBlendshapeWeightChanging::ApplyWeights();
}

}  // namespace Korvane
