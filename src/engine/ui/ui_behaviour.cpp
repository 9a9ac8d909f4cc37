/*
 * Gives UI components their RectTransform, which AddRequiredComponents asks for; each call looks
 * it up anew and throws std::logic_error when there is none.
 */
#include "engine/ui/ui_behaviour.h"

#include "engine/base/describe.h"
#include "engine/ui/rect_transform.h"

#include <stdexcept>

DESCRIBE(Engine::UIBehaviour, Engine::Component);

namespace Engine {

RectTransform& UIBehaviour::GetRectTransform() const
{
    Ref<RectTransform> rect = GetComponent<RectTransform>();
    if (!rect)
        throw std::logic_error(DebugName() + " has no RectTransform");
    return *rect;
}

void UIBehaviour::AddRequiredComponents()
{
    RequireComponent<RectTransform>();
}

}  // namespace Engine
