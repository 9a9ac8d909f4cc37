/*
 * Builds the rig that animation tests play on and records state callbacks as lines of text in one
 * shared journal. SetUp empties the journal and makes the objects and a controller, AddState fills
 * that controller, and Install then puts it on a new Animator.
 */
#include "animation_fixture.h"

#include "engine/base/describe.h"

#include <fmt/core.h>

namespace Engine::Testing {

std::vector<std::string>& AnimationJournal()
{
    static std::vector<std::string> journal;
    return journal;
}

void JournalBehaviour::OnStateEnter(Animator&, const StateInfo& state, int layer)
{
    ++calls;
    AnimationJournal().push_back(fmt::format("{} enter {:.3f}", label, state.normalizedTime));
}

void JournalBehaviour::OnStateUpdate(Animator&, const StateInfo& state, int layer)
{
    ++calls;
    AnimationJournal().push_back(fmt::format("{} update {:.3f}", label, state.normalizedTime));
}

void JournalBehaviour::OnStateExit(Animator&, const StateInfo& state, int layer)
{
    ++calls;
    AnimationJournal().push_back(fmt::format("{} exit {:.3f}", label, state.normalizedTime));
}

Ref<AnimationClip> MoveClip(std::string name, std::string path, glm::vec3 from, glm::vec3 to, float length, bool loop)
{
    Ref<AnimationClip> clip = AnimationClip::Create(std::move(name), length, loop);
    // The keys are flattened, three numbers to each time: `from` at 0 and `to` at `length`.
    clip->AddCurve(std::move(path), CurveTarget::Position, {0.0f, length}, {from.x, from.y, from.z, to.x, to.y, to.z});
    return clip;
}

void AnimationTest::SetUp()
{
    SceneTest::SetUp();
    AnimationJournal().clear();
    rig = &CreateObject("Rig");
    arm = &CreateObject("Arm", rig->GetTransform()).GetTransform();
    leg = &CreateObject("Leg", rig->GetTransform()).GetTransform();
    controller = DataAsset::Create<AnimationController>("test");
}

ControllerState& AnimationTest::AddState(ControllerLayer& layer, std::string name, Ref<AnimationClip> clip)
{
    ControllerState& state = layer.states.emplace_back();
    state.name = std::move(name);
    // A null clip leaves the state without motion. Otherwise the state refers to the clip by name,
    // so the controller must be given the clip under that same name.
    if (clip) {
        state.clip = clip->name;
        controller->SetClip(clip->name, clip);
    }
    return state;
}

void AnimationTest::Install()
{
    // Until this runs `animator` is null, so tests call Install before they touch it.
    animator = &rig->AddComponent<Animator>();
    animator->SetController(controller);
}

}  // namespace Engine::Testing

DESCRIBE(Engine::Testing::JournalBehaviour, Engine::StateBehaviour, FIELDS(label));
