/*
 * Attaches a click listener at start and detaches it on destruction.
 */
#include "client/components/simple_analytic_button.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"

DESCRIBE(Korvane::SimpleAnalyticButton, Engine::Component, FIELDS(button));

namespace Korvane {

void SimpleAnalyticButton::Start()
{
    // An assigned button wins over the object's own. The fallback is stored in `button`, so
    // OnDestroy detaches from the same one.
    if (!button)
        button = GetComponent<Engine::Button>();
    if (button)
        button->onClick.AddListener(*this, &SimpleAnalyticButton::OnClick);
}

void SimpleAnalyticButton::OnDestroy()
{
    if (button)
        button->onClick.RemoveListener(*this, &SimpleAnalyticButton::OnClick);
}

void SimpleAnalyticButton::OnClick() {}

}  // namespace Korvane
