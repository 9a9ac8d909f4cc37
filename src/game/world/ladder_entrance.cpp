/*
 * Keeps a process-wide list of awake ladder entrances and reports an entrance to characters inside
 * its trigger. Awake adds to the list and OnDestroy removes, while FindNearest and Entrances read
 * it. Both readers cope with references that have gone empty, the first by skipping them and the
 * second by erasing them.
 */
#include "game/world/ladder_entrance.h"

#include "game/world/ladder.h"

#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/character_ladder_component.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <limits>

namespace Korvane {

namespace ladder_entrance {

std::vector<Engine::Ref<LadderEntrance>>& Registry()
{
    // A function-local static is built on first use, so static initialisation in other source
    // files cannot reach it too early.
    static std::vector<Engine::Ref<LadderEntrance>> entrances;
    return entrances;
}

void ResetRegistry()
{
    Registry().clear();
}

const Engine::ProcessReset::Registration registration{"LadderEntrance", &ResetRegistry};

}  // namespace ladder_entrance

Engine::Ref<Engine::Transform> LadderEntrance::TipTransform() const
{
    if (!ladder)
        return {};
    switch (type) {
        case LadderEntranceType::Bottom:
            return ladder->bottomTransform;
        case LadderEntranceType::Top:
            return ladder->topTransform;
        default:
            return {};
    }
}

Engine::Ref<LadderEntrance> LadderEntrance::FindNearest(Engine::Vec3 origin)
{
    Engine::Ref<LadderEntrance> nearest;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const Engine::Ref<LadderEntrance>& entrance : ladder_entrance::Registry()) {
        if (!entrance)
            continue;
        const float distance = glm::length(entrance->GetTransform().Position() - origin);
        // The strict comparison keeps the earlier entrance on a tie: with distances 3, 2 and 2 the
        // second one is returned.
        if (!nearest || distance < nearestDistance) {
            nearest = entrance;
            nearestDistance = distance;
        }
    }
    return nearest;
}

const std::vector<Engine::Ref<LadderEntrance>>& LadderEntrance::Entrances()
{
    // The caller gets a reference to the registry itself, so an entrance that wakes or is
    // destroyed during a loop over it can invalidate the iterators.
    std::erase_if(ladder_entrance::Registry(), [](const Engine::Ref<LadderEntrance>& entrance) { return !entrance; });
    return ladder_entrance::Registry();
}

void LadderEntrance::Awake()
{
    if (!ladder)
        ladder = Owner().GetComponentInParent<Korvane::Ladder>(true);
    ladder_entrance::Registry().emplace_back(*this);
}

void LadderEntrance::OnDestroy()
{
    const Engine::Ref<LadderEntrance> self(*this);
    std::erase(ladder_entrance::Registry(), self);
}

void LadderEntrance::OnTriggerStay(Engine::Collider& other)
{
    // The collider may sit on a child object such as a limb, so the character is looked up on the
    // root of its hierarchy.
    Engine::Ref<BaseCharacterEntity> character = other.GetTransform().Root().GetComponent<BaseCharacterEntity>();
    if (character && character->LadderComponent)
        character->LadderComponent->SetTriggeredLadderEntry(Engine::Ref<LadderEntrance>(*this));
}

}  // namespace Korvane

DESCRIBE_ENUM(Korvane::LadderEntranceType, Bottom, Top, Middle);
DESCRIBE(Korvane::LadderEntrance, Engine::Component, FIELDS(ladder, type));
