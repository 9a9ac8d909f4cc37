#pragma once

#include "engine/base/ref.h"

#include <cstddef>
#include <functional>
#include <span>

namespace Engine {

class Transform;

/// A job over many transforms. Ours run the loop inline at Schedule, on the main thread, so the handle is complete
/// at once; callers still Complete() it before reading results, so a threaded version can replace this one.
class TransformJobHandle {
public:
    bool IsCompleted() const noexcept { return true; }
    void Complete() const noexcept {}
};

namespace TransformJobs {

/// Calls `job(index, transform)` for every live transform of the list (dead ones are skipped). An exception from
/// the job is logged and ends only that element.
TransformJobHandle Schedule(std::span<const Ref<Transform>> transforms,
                            const std::function<void(std::size_t, Transform&)>& job,
                            const TransformJobHandle& dependsOn = {});

}  // namespace TransformJobs
}  // namespace Engine
