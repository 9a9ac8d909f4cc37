#pragma once

#include <string>
#include <string_view>

namespace Engine {

class Animator;

/// What a state behaviour is told about its state.
struct StateInfo {
    std::string name;
    int nameHash = 0;
    std::string tag;
    /// Elapsed time over the state's length: 0.5 halfway, 1 at the end, above 1 once a loop comes round.
    float normalizedTime = 0.0f;
    float length = 0.0f;  ///< Seconds at speed 1.
    float speed = 1.0f;
    bool loop = false;
    bool valid = false;  ///< False for "no state" (e.g. the next state outside a transition).

    bool IsName(std::string_view stateName) const { return name == stateName; }
    bool IsTag(std::string_view stateTag) const { return tag == stateTag; }
};

/// Game logic attached to an authored state. Each animator gets its own copy of every behaviour of its controller
/// (copied from the controller's template), so fields may keep state per character. Enter comes when the state
/// starts playing (the first step after Play, or the start of a transition into it), Update on each later step while
/// it plays, and Exit when it stops: at the end of a transition out of it, on Play of another state, when the
/// controller is replaced, and when the animator is disabled or destroyed. All run on the main thread, with or
/// without graphics. A controller swap asked for inside a call happens when the animator's step ends.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;

    virtual void OnStateEnter(Animator& animator, const StateInfo& state, int layer) {}
    virtual void OnStateUpdate(Animator& animator, const StateInfo& state, int layer) {}
    virtual void OnStateExit(Animator& animator, const StateInfo& state, int layer) {}
};

}  // namespace Engine
