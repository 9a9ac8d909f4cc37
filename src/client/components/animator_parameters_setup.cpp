/*
 * Pushes authored values into an animator once, at start. Later edits to the lists have no effect
 * on it.
 */
#include "client/components/animator_parameters_setup.h"

#include "engine/animation/animator.h"
#include "engine/base/describe.h"

DESCRIBE_RECORD(Korvane::AnimatorParametersSetup::BoolSetting, FIELDS(name, value));
DESCRIBE_RECORD(Korvane::AnimatorParametersSetup::IntegerSetting, FIELDS(name, value));
DESCRIBE_RECORD(Korvane::AnimatorParametersSetup::FloatSetting, FIELDS(name, value));
DESCRIBE(Korvane::AnimatorParametersSetup, Engine::Component,
         FIELDS(animator, boolSettings, integerSettings, floatSettings));

namespace Korvane {

void AnimatorParametersSetup::Start()
{
    // Without an animator the settings are skipped silently.
    if (!animator)
        return;
    // Entries are applied in list order, so if a name occurs twice in one list the later value is
    // the one that remains.
    for (const BoolSetting& setting : boolSettings)
        animator->SetBool(setting.name, setting.value);
    for (const IntegerSetting& setting : integerSettings)
        animator->SetInteger(setting.name, setting.value);
    for (const FloatSetting& setting : floatSettings)
        animator->SetFloat(setting.name, setting.value);
}

}  // namespace Korvane
