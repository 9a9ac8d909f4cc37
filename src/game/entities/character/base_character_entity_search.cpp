/*
 * Runs queued sphere queries ahead of time on worker threads, and decides whether a found entity
 * is one that a search wants. Characters queue spheres with ExpectSphereSearch;
 * AnswerExpectedSearches then prepares them on the calling thread and runs them in parallel. The
 * queue and the batch are shared by the whole process without a lock, so both methods belong on
 * one thread. IsEntityWhichLookingFor is the filter that the FindEntities template applies to its
 * hits.
 */
#include "game/entities/character/base_character_entity_search_inl.h"

#include "game/entities/entity_info.h"

#include "engine/base/process_reset.h"
#include "engine/base/worker_pool.h"

namespace Korvane {

namespace base_character_entity_search {

// The position is not stored: it is read when the queue is answered, so a character that moves in
// between is searched around its later place.
struct ExpectedSphere {
    Engine::Ref<BaseCharacterEntity> entity;
    float radius = 0.0f;
    uint32_t layerMask = 0;
    TriggerInteraction triggers = TriggerInteraction::UseGlobal;
};

std::vector<ExpectedSphere>& Expected()
{
    // Allocated and not deleted, so the list outlives the destructors of other statics at exit.
    static std::vector<ExpectedSphere>& expected = *new std::vector<ExpectedSphere>();
    return expected;
}

// Kept between calls to reuse its memory. The pointers are not owned and matter only inside
// AnswerExpectedSearches, which empties the list at both ends.
std::vector<Engine::Physics::SphereOverlapAhead*>& Batch()
{
    static std::vector<Engine::Physics::SphereOverlapAhead*>& batch =
        *new std::vector<Engine::Physics::SphereOverlapAhead*>();
    return batch;
}

const Engine::ProcessReset::Registration reset{"expected sphere searches", [] {
                                                   Expected().clear();
                                                   Batch().clear();
                                               }};

}  // namespace base_character_entity_search

void BaseCharacterEntity::ExpectSphereSearch(float radius, uint32_t layerMask, TriggerInteraction triggers)
{
    if (FindPhysicFunctions)
        base_character_entity_search::Expected().push_back(
            {Engine::Ref<BaseCharacterEntity>(*this), radius, layerMask, triggers});
}

void BaseCharacterEntity::AnswerExpectedSearches()
{
    using namespace base_character_entity_search;
    std::vector<ExpectedSphere>& expected = Expected();
    if (expected.empty())
        return;
    // Everything that touches the scene (the places, the world's look-up) is read here; the pool's threads only
    // query the world, which nothing changes until they are done, and each writes its own object.
    std::vector<Engine::Physics::SphereOverlapAhead*>& batch = Batch();
    batch.clear();
    for (const ExpectedSphere& sphere : expected) {
        BaseCharacterEntity* entity = sphere.entity.Get();
        if (entity == nullptr || !entity->FindPhysicFunctions)
            continue;
        if (Engine::Physics::SphereOverlapAhead* ahead = entity->FindPhysicFunctions->PrepareOverlapAhead(
                entity->GetTransform().Position(), sphere.radius, sphere.layerMask, sphere.triggers))
            batch.push_back(ahead);
    }
    expected.clear();
    auto run = [&batch](std::size_t index) { batch[index]->Run(); };
    // ParallelFor must not return before each Run is over, since the batch it indexes is cleared
    // right after.
    Engine::WorkerPool::ParallelFor(batch.size(), run);
    batch.clear();
}

bool BaseCharacterEntity::IsEntityWhichLookingFor(DamageableEntity& entity, bool findForAlive, bool findForAlly,
                                                  bool findForEnemy, bool findForNeutral, bool findInFov,
                                                  float fov) const
{
    if (&entity == static_cast<const DamageableEntity*>(this))
        return false;
    // Without findForAlive the dead are accepted along with the living, not instead of them.
    if (findForAlive && entity.CurrentHp() < 1)
        return false;
    if (findInFov && !IsPositionInFov(fov, entity.GetTransform().Position()))
        return false;
    // The candidate is asked how it stands to this character, not the other way round.
    const EntityInfo info = GetInfo();
    if (findForAlly && entity.IsAlly(info))
        return true;
    // The order settles mixed requests. With enemy alone, a non-enemy ends at false; with enemy
    // and neutral, it goes on to the neutral test. With ally alone, or no kind at all, the answer
    // is false without asking IsNeutral.
    if (findForEnemy) {
        if (entity.IsEnemy(info))
            return true;
        if (!findForNeutral)
            return false;
    }
    if (!findForEnemy && !findForNeutral)
        return false;
    return entity.IsNeutral(info);
}

}  // namespace Korvane

namespace Korvane {

// The searches that most callers use are compiled here once.
template std::vector<Engine::Ref<BaseCharacterEntity>> BaseCharacterEntity::FindEntities<BaseCharacterEntity>(
    Engine::Vec3, float, bool, bool, bool, bool, int32_t, bool, float);
// Other types are instantiated from the _inl header in the file that calls them.
template Engine::Ref<BaseCharacterEntity> BaseCharacterEntity::FindNearestEntity<BaseCharacterEntity>(
    Engine::Vec3, float, bool, bool, bool, bool, int32_t, bool, float);
template std::vector<Engine::Ref<BaseGameEntity>> BaseCharacterEntity::FindGameEntitiesInDistance<BaseGameEntity>(
    float, int32_t);
template bool BaseCharacterEntity::IsGameEntityInDistance<BaseGameEntity>(const Engine::Ref<BaseGameEntity>&, float,
                                                                          bool);
template bool BaseCharacterEntity::TryGetTargetEntity<BaseCharacterEntity>(Engine::Ref<BaseCharacterEntity>&) const;

}  // namespace Korvane
