/*
 * Keeps the shared journal and passes a label to the next Recorder through a thread-local slot:
 * AddRecorder fills it, and the constructor running inside AddComponent empties it.
 */
#include "recorder.h"

#include "engine/base/describe.h"

DESCRIBE(Engine::Testing::Recorder, Engine::Component, FIELDS(label));
DESCRIBE(Engine::Testing::Quiet, Engine::Component, FIELDS(value));
DESCRIBE(Engine::Testing::Holder, Engine::Component, FIELDS(target, root, outside, list, count));

namespace Engine::Testing {

std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

namespace recorder {
thread_local std::string pendingLabel;
}  // namespace recorder

std::string TakePendingLabel()
{
    std::string label = recorder::pendingLabel.empty() ? std::string("r") : std::move(recorder::pendingLabel);
    // A moved-from string has no specified content, so the slot is cleared outright to give the
    // next Recorder the default label.
    recorder::pendingLabel.clear();
    return label;
}

Recorder& AddRecorder(SceneObject& object, std::string label)
{
    recorder::pendingLabel = std::move(label);
    return object.AddComponent<Recorder>();
}

}  // namespace Engine::Testing
