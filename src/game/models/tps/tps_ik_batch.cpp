#include "game/models/tps/tps_ik_batch.h"

#include "game/models/equipment/base_equipment_entity.h"
#include "game/models/tps/tps_character_model.h"
#include "game/models/weapon/recoil.h"
#include "game/models/weapon/sway_n_bob.h"

#include "game/entities/base_game_entity.h"

#include "engine/animation/aim_chain.h"
#include "engine/animation/hand_reach.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/base/worker_pool.h"
#include "engine/device/platform.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Korvane {
namespace tps_ik_batch {

struct State {
    std::int64_t frame = -1;
    std::size_t minimum = 32;
    std::size_t onThreads = 0;
    std::size_t inPlace = 0;
    /// The models whose late update ran in this frame and in the one before, in the order they ran.
    std::vector<Engine::Ref<TpsCharacterModel>> calling;
    std::vector<Engine::Ref<TpsCharacterModel>> previous;
    // A batch's working lists, kept so that a frame allocates nothing once they have grown.
    std::vector<TpsCharacterModel*> models;
    std::vector<unsigned char> roles;
    std::vector<std::size_t> parallel;  ///< Indices into `models`.
    std::vector<std::pair<const Engine::Transform*, std::size_t>> tops;
    std::vector<std::unique_ptr<Engine::Detail::MoveRecord>> records;
    std::vector<std::exception_ptr> errors;
};

State& Get()
{
    static State state;
    return state;
}

void Reset()
{
    Get() = State{};
}

const Engine::ProcessReset::Registration registration{"third-person IK batch", &Reset};

/// Walks the key of one model's inside test, either comparing it with the one kept (reading only the handles, never
/// the objects) or laying it anew.
class KeyWalk {
public:
    KeyWalk(std::vector<Engine::Ref<Engine::Object>>& objects, std::vector<std::uint64_t>& counts, bool store)
        : _objects(objects), _counts(counts), _store(store)
    {
        if (_store) {
            _objects.clear();
            _counts.clear();
        }
    }

    template <class T>
    void Add(const Engine::Ref<T>& ref)
    {
        if (_store)
            _objects.emplace_back(ref);
        else if (_same)
            _same = _object < _objects.size() && _objects[_object] == ref;
        ++_object;
    }
    void Count(std::uint64_t count)
    {
        if (_store)
            _counts.push_back(count);
        else if (_same)
            _same = _count < _counts.size() && _counts[_count] == count;
        ++_count;
    }
    /// After a comparing walk: the key met is the one kept.
    bool Same() const noexcept { return _same && _object == _objects.size() && _count == _counts.size(); }

private:
    std::vector<Engine::Ref<Engine::Object>>& _objects;
    std::vector<std::uint64_t>& _counts;
    bool _store;
    bool _same = true;
    std::size_t _object = 0;
    std::size_t _count = 0;
};

}  // namespace tps_ik_batch

bool TpsIkBatch::Arrive(TpsCharacterModel& model)
{
    tps_ik_batch::State& state = tps_ik_batch::Get();
    const std::int64_t frame = Engine::Time::FrameCount();
    if (frame != state.frame) {
        // A fault before the models are marked leaves every one of them to its own late update, this one included.
        try {
            Solve(frame);
        } catch (...) {
            Engine::Log::Exception(&model, "LateUpdate");
        }
    }
    if (model._ikCalledFrame != frame) {
        model._ikCalledFrame = frame;
        state.calling.emplace_back(model);
    }
    // Once: a second late update by hand in the same frame solves again, as it would without the batch.
    if (model._ikBatchedFrame != frame)
        return false;
    model._ikBatchedFrame = -1;
    return true;
}

void TpsIkBatch::SetMinimumCount(std::size_t count)
{
    tps_ik_batch::Get().minimum = count;
}

std::size_t TpsIkBatch::MinimumCount()
{
    return tps_ik_batch::Get().minimum;
}

std::size_t TpsIkBatch::SolvedOnThreads()
{
    return tps_ik_batch::Get().onThreads;
}

std::size_t TpsIkBatch::SolvedInPlace()
{
    return tps_ik_batch::Get().inPlace;
}

void TpsIkBatch::Solve(std::int64_t frame)
{
    tps_ik_batch::State& state = tps_ik_batch::Get();
    const bool follows = state.frame + 1 == frame;
    state.frame = frame;
    std::swap(state.previous, state.calling);
    state.calling.clear();
    state.onThreads = 0;
    state.inPlace = 0;
    const std::size_t minimum = std::max<std::size_t>(state.minimum, 1);
    if (!follows || state.previous.size() < minimum || !Engine::Platform::IsServer())
        return;

    // Those disabled since (and perhaps enabled again, which puts them at the end of the update list) wait for their
    // own late update.
    std::vector<TpsCharacterModel*>& models = state.models;
    models.clear();
    for (const Engine::Ref<TpsCharacterModel>& ref : state.previous) {
        TpsCharacterModel* model = ref.Get();
        if (model != nullptr && model->IsActiveAndEnabled() && model->_ikCalledFrame == frame - 1 &&
            model->_ikDisabledFrame < frame - 1)
            models.push_back(model);
    }
    if (models.size() < minimum)
        return;

    // On this thread: what UpdateIk returns at once for, and a model below another one (they share transforms:
    // both are solved here, in their places). The rest of each model's look is the job's.
    std::vector<unsigned char>& roles = state.roles;
    roles.assign(models.size(), static_cast<unsigned char>(Role::Parallel));
    state.tops.clear();
    for (std::size_t i = 0; i < models.size(); ++i) {
        const TpsCharacterModel& model = *models[i];
        if (!model.fullBodyBipedIk || !model._bonePreparer || !model.fullBodyBipedIk->rightHand.bone)
            roles[i] = static_cast<unsigned char>(Role::Nothing);
        state.tops.emplace_back(&model.GetTransform(), i);
    }
    std::sort(state.tops.begin(), state.tops.end());
    const auto modelAt = [&](const Engine::Transform* transform) -> std::optional<std::size_t> {
        const auto found = std::lower_bound(state.tops.begin(), state.tops.end(),
                                            std::pair<const Engine::Transform*, std::size_t>(transform, 0));
        if (found != state.tops.end() && found->first == transform)
            return found->second;
        return std::nullopt;
    };
    const auto solvedHere = [&](std::size_t i) {
        if (roles[i] == static_cast<unsigned char>(Role::Parallel))
            roles[i] = static_cast<unsigned char>(Role::Main);
    };
    for (std::size_t i = 0; i < models.size(); ++i) {
        const Engine::Transform& top = *state.tops[i].first;
        for (const Engine::Transform* at = top.Parent(); at != nullptr; at = at->Parent()) {
            if (const std::optional<std::size_t> outer = modelAt(at)) {
                solvedHere(state.tops[i].second);
                solvedHere(*outer);
            }
        }
    }
    std::vector<std::size_t>& parallel = state.parallel;
    parallel.clear();
    for (std::size_t i = 0; i < models.size(); ++i)
        if (roles[i] == static_cast<unsigned char>(Role::Parallel))
            parallel.push_back(i);
    // Only reads: what each model's check finds decides whether its solve may run on the pool. A fault there is left
    // to the solve at the model's own late update, which meets it again and logs it.
    auto check = [&](std::size_t index) {
        const std::size_t i = parallel[index];
        Role role = Role::Main;
        try {
            role = PlaceOf(*models[i]);
        } catch (...) {}
        roles[i] = static_cast<unsigned char>(role);
    };
    Engine::WorkerPool::ParallelFor(parallel.size(), check);
    const auto any = [&](Role role) {
        return std::any_of(roles.begin(), roles.end(),
                           [role](unsigned char each) { return each == static_cast<unsigned char>(role); });
    };
    // Looked for once: it is the same for every model, and the search notes the camera it found in the renderer.
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    // A model solved at its own late update reads the camera: the camera must then not hang below a model the pool
    // solves ahead of its turn.
    bool cameraMoves = false;
    if (camera && any(Role::Own)) {
        for (const Engine::Transform* at = &camera->GetTransform(); at != nullptr && !cameraMoves; at = at->Parent()) {
            if (const std::optional<std::size_t> model = modelAt(at))
                cameraMoves = roles[*model] == static_cast<unsigned char>(Role::Parallel);
        }
    }
    // A model that must be solved on this thread may share transforms with one after it, or with its parents: the
    // whole frame is then solved model by model, each at its own late update, as without the batch. It is the rare
    // case.
    if (any(Role::Main) || cameraMoves) {
        state.inPlace = models.size();
        return;
    }
    parallel.clear();
    for (std::size_t i = 0; i < models.size(); ++i)
        if (roles[i] == static_cast<unsigned char>(Role::Parallel))
            parallel.push_back(i);

    // The first read of each solve composes the model's parents, which other models may share (a map's root): they
    // are composed here, as that read would have, so that the threads only read them.
    for (const std::size_t i : parallel)
        (void)models[i]->GetTransform().LocalToWorldMatrix();
    while (state.records.size() < parallel.size())
        state.records.push_back(std::make_unique<Engine::Detail::MoveRecord>());
    state.errors.assign(parallel.size(), nullptr);

    auto job = [&](std::size_t index) {
        TpsCharacterModel& model = *models[parallel[index]];
        Engine::Detail::MoveRecord::Scope scope(*state.records[index]);
        try {
            model.UpdateIk(&camera);
        } catch (...) {
            state.errors[index] = std::current_exception();
        }
    };
    Engine::WorkerPool::ParallelFor(parallel.size(), job);

    std::size_t next = 0;
    for (std::size_t i = 0; i < models.size(); ++i) {
        TpsCharacterModel& model = *models[i];
        switch (static_cast<Role>(roles[i])) {
            case Role::Own:
                ++state.inPlace;
                continue;
            case Role::Nothing:
                break;
            case Role::Parallel:
                ++state.onThreads;
                state.records[next]->Apply();
                if (state.errors[next])
                    Engine::Log::Exception(std::exchange(state.errors[next], nullptr), &model, "LateUpdate");
                ++next;
                break;
            case Role::Main:
                break;
        }
        model._ikBatchedFrame = frame;
    }
}

TpsIkBatch::Role TpsIkBatch::PlaceOf(TpsCharacterModel& model)
{
    // Without settings the solve makes a settings asset, and the first solve puts the preparer under the model.
    if (!model.settings || model._bonePreparer->Parent() != &model.GetTransform())
        return Role::Main;
    if (!StaysInside(model))
        return Role::Main;
    // The look of the owner's own character follows the camera, which the pool's threads must not read while the
    // main thread may move it: that model waits for its own late update, which touches nothing of the others.
    if (model.setLookPositionToCameraCenter) {
        const Engine::Ref<BaseGameEntity> entity = model.Entity();
        if (entity && entity->IsOwnerClient())
            return Role::Own;
    }
    return Role::Parallel;
}

// Every transform the solve moves or reads must lie below the model's object, so that no other thread reaches it.
// The answer is kept while the objects named, the counts and branches that place them and the parents of existing
// transforms are the same. The objects are told apart by their shared records, which the key holds, so the walk reads
// none of them: a target that dies since keeps its place in the key, and as a gone transform never lies outside,
// that can only keep an answer of "outside" a while longer, which solves the frame one by one, as without the batch.
bool TpsIkBatch::StaysInside(TpsCharacterModel& model)
{
    using tps_ik_batch::KeyWalk;
    const Engine::Ref<BaseEquipmentEntity> weapon = model.GetRightHandEquipmentEntity();
    const auto walk = [&](KeyWalk& key) {
        key.Count(Engine::Detail::SceneChanges::parents);
        const Engine::HandReach& reach = *model.fullBodyBipedIk;
        key.Add(reach.rightHand.bone);
        key.Add(reach.rightHand.target);
        key.Add(reach.leftHand.bone);
        key.Add(reach.leftHand.target);
        key.Add(reach.rightArm.bendGoal);
        key.Add(reach.leftArm.bendGoal);
        key.Add(model._bonePreparer);
        key.Add(model.adsHandTransform);
        key.Add(weapon);
        key.Count(weapon ? 1 : 0);
        if (weapon) {
            key.Add(weapon->supportHandTransform);
            key.Add(weapon->CurrentAdsTransform());
            key.Add(weapon->missileDamageTransform);
        }
        key.Add(model.aimIk);
        key.Count(model.aimIk ? model.aimIk->chain.size() + 1 : 0);
        if (model.aimIk) {
            const Engine::AimChain& aim = *model.aimIk;
            key.Add(aim.aimedTransform);
            key.Add(aim.target);
            key.Add(aim.pole);
            for (const Engine::Ref<Engine::Transform>& bone : aim.chain)
                key.Add(bone);
        }
        key.Add(model.lookAtIk);
        key.Count(model.lookAtIk ? model.lookAtIk->spine.size() + 1 : 0);
        if (model.lookAtIk) {
            const Engine::HeadLook& look = *model.lookAtIk;
            key.Add(look.head);
            key.Add(look.target);
            for (const Engine::Ref<Engine::Transform>& bone : look.spine)
                key.Add(bone);
        }
        key.Add(model.recoil);
        key.Count(model.recoil ? 1 : 0);
        if (model.recoil)
            key.Add(model.recoil->targetTransform);
        key.Add(model.swayNBob);
        key.Count(model.swayNBob ? 1 : 0);
        if (model.swayNBob)
            key.Add(model.swayNBob->targetTransform);
    };
    KeyWalk compare(model._ikInsideObjects, model._ikInsideCounts, false);
    walk(compare);
    if (compare.Same())
        return model._ikInside;

    const Engine::HandReach& reach = *model.fullBodyBipedIk;
    const Engine::Transform& top = model.GetTransform();
    const auto inside = [&](const Engine::Transform* transform) {
        return transform == nullptr || transform->IsChildOf(top);
    };
    // The two-bone reach turns the hand's parent and grandparent.
    const auto armInside = [&](const Engine::Transform* hand) {
        if (hand == nullptr || hand->Parent() == nullptr || hand->Parent()->Parent() == nullptr)
            return true;
        return hand->Parent()->Parent()->IsChildOf(top);
    };
    bool result = armInside(reach.rightHand.bone.Get()) && armInside(reach.leftHand.bone.Get()) &&
                  inside(reach.rightHand.target.Get()) && inside(reach.leftHand.target.Get()) &&
                  inside(reach.rightArm.bendGoal.Get()) && inside(reach.leftArm.bendGoal.Get()) &&
                  inside(model.adsHandTransform.Get());
    if (result && weapon) {
        result = inside(weapon->supportHandTransform.Get()) && inside(weapon->CurrentAdsTransform().Get()) &&
                 inside(weapon->missileDamageTransform.Get());
    }
    if (result && model.aimIk) {
        const Engine::AimChain& aim = *model.aimIk;
        result = inside(aim.aimedTransform.Get()) && inside(aim.target.Get()) && inside(aim.pole.Get()) &&
                 std::all_of(aim.chain.begin(), aim.chain.end(),
                             [&](const Engine::Ref<Engine::Transform>& bone) { return inside(bone.Get()); });
    }
    if (result && model.lookAtIk) {
        const Engine::HeadLook& look = *model.lookAtIk;
        result = inside(look.head.Get()) && inside(look.target.Get()) &&
                 std::all_of(look.spine.begin(), look.spine.end(),
                             [&](const Engine::Ref<Engine::Transform>& bone) { return inside(bone.Get()); });
    }
    if (result && model.recoil)
        result = inside(model.recoil->targetTransform.Get());
    if (result && model.swayNBob)
        result = inside(model.swayNBob->targetTransform.Get());
    KeyWalk store(model._ikInsideObjects, model._ikInsideCounts, true);
    walk(store);
    model._ikInside = result;
    return result;
}

}  // namespace Korvane
