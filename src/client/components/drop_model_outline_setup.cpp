/*
 * Makes a single pass at start over the renderers found from this object and writes the same
 * outline settings into each of their materials.
 */
#include "client/components/drop_model_outline_setup.h"

#include "engine/base/describe.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

DESCRIBE(Korvane::DropModelOutlineSetup, Engine::Component);

namespace Korvane {

void DropModelOutlineSetup::Start()
{
    for (const Engine::Ref<Engine::BaseMeshRenderer>& renderer : GetComponentsInChildren<Engine::BaseMeshRenderer>()) {
        for (const std::shared_ptr<Engine::Material>& material : renderer->Materials()) {
            // An empty material slot is passed over, and the renderer's other materials still get
            // the outline.
            if (!material)
                continue;
            material->SetFloat("_Outline", 1.0f);
            material->SetFloat("_OutlineWidth", 0.0075f);
            material->SetFloat("_OutlineWidthIndependent", 1.0f);
            material->SetColor("_OutlineColor", glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
        }
    }
}

}  // namespace Korvane
