/*
 * Switches authored objects by number in a single pass, on a call that content can bind.
 */
#include "client/components/activate_object_by_number.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"

DESCRIBE_RECORD(Korvane::ActivateObjectByNumber::Data, FIELDS(number, obj));
DESCRIBE(Korvane::ActivateObjectByNumber, Engine::Component, FIELDS(list), METHODS(Activate));

namespace Korvane {

void ActivateObjectByNumber::Activate(std::int32_t number)
{
    // With entries numbered 1, 2 and 2, Activate(2) hides the first and shows the others; an
    // unlisted number hides all three.
    for (const Data& data : list)
        if (data.obj)
            data.obj->SetActive(data.number == number);
}

}  // namespace Korvane
