#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform_jobs.h"

#include <functional>

namespace Korvane {

/// Where the main thread waits, late in every frame, for the transform jobs scheduled during the frame; handles
/// added after that wait until the next frame. One per process, kept across scene loads, made on first use.
class JobHandleCompleter : public Engine::Component {
public:
    static Engine::Ref<JobHandleCompleter> Singleton();
    static void AddJobHandle(const Engine::TransformJobHandle& jobHandle);
    /// Called after each wait; may be empty.
    static std::function<void()>& OnCompletedEvent();

protected:
    void LateUpdate() override;
    void OnDestroy() override;
};

}  // namespace Korvane
