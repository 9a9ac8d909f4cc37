/*
 * Decides once, at start, which of the listed objects show. One pass over the list gathers every
 * object and picks the entry for the current platform, then two passes write the states.
 */
#include "client/components/activate_object_by_platform.h"

#include "engine/base/describe.h"
#include "engine/device/development_run.h"
#include "engine/scene/scene_object.h"

DESCRIBE_RECORD(Korvane::ActivateObjectByPlatform::Data, FIELDS(platform, objs));
DESCRIBE(Korvane::ActivateObjectByPlatform, Engine::Component, FIELDS(list));

namespace Korvane {

void ActivateObjectByPlatform::Start()
{
    const Engine::PlatformKind current = Engine::Platform::Kind();
    std::vector<Engine::Ref<Engine::SceneObject>> collected;
    std::vector<Engine::Ref<Engine::SceneObject>> matched;
    bool found = false;
    for (const Data& data : list) {
        collected.insert(collected.end(), data.objs.begin(), data.objs.end());
        // The first entry for the platform wins; objects of a later duplicate entry are only
        // collected, so outside a development run they stay hidden.
        if (!found && data.platform == current) {
            matched = data.objs;
            found = true;
        }
    }
    const bool development = Engine::DevelopmentRun::IsOn();
    for (const Engine::Ref<Engine::SceneObject>& object : collected)
        if (object && object->ActiveSelf() != development)
            object->SetActive(development);
    // Runs after the hiding pass, so an object listed under several platforms ends up shown if the
    // matching entry has it.
    for (const Engine::Ref<Engine::SceneObject>& object : matched)
        if (object && !object->ActiveSelf())
            object->SetActive(true);
}

}  // namespace Korvane
