/*
 * Runs a job over a list of transforms one by one, in list order, on the calling thread, before
 * Schedule returns.
 */
#include "engine/scene/transform_jobs.h"

#include "engine/base/log.h"
#include "engine/scene/transform.h"

namespace Engine::TransformJobs {

TransformJobHandle Schedule(std::span<const Ref<Transform>> transforms,
                            const std::function<void(std::size_t, Transform&)>& job,
                            const TransformJobHandle& dependsOn)
{
    dependsOn.Complete();
    for (std::size_t i = 0; i < transforms.size(); ++i) {
        Transform* transform = transforms[i].Get();
        if (transform == nullptr)
            continue;
        try {
            // `i` is the place in the list, so skipped entries leave gaps and results can be
            // stored by index.
            job(i, *transform);
        } catch (...) {
            Log::Exception(transform, "transform job");
        }
    }
    return {};
}

}  // namespace Engine::TransformJobs
