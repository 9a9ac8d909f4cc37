/*
 * Keeps the agents of a navigation world and their slots in a Detour crowd. The records in
 * `agents` are the lasting side: they hold parameters, area mask, last position and slot index,
 * from which MakeCrowd can fill a new crowd when the old one is full or has to be replaced.
 * Callers hold ids, which stay the same while indexes change. Whenever a slot may have moved,
 * NextSlotGeneration tells holders of cached agent pointers to look them up again.
 */
#include "engine/base/log.h"
#include "engine/navigation/nav_mesh_world_impl.h"

#include <algorithm>
#include <cstring>

namespace Engine {

namespace nav_crowd {

void SetAvoidance(dtCrowd& crowd)
{
    // Levels low to high: more sampled directions and rings of them, finer refinement.
    struct Level {
        unsigned char divisions, rings, depth;
    };
    constexpr Level levels[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    // Slot 0 serves as the template and is itself rewritten in the first pass. That does no harm,
    // as the four fields changed are set again for each level.
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams params;
        std::memcpy(&params, crowd.getObstacleAvoidanceParams(0), sizeof(params));
        params.velBias = 0.5f;
        params.adaptiveDivs = levels[i].divisions;
        params.adaptiveRings = levels[i].rings;
        params.adaptiveDepth = levels[i].depth;
        crowd.setObstacleAvoidanceParams(i, &params);
    }
}

}  // namespace nav_crowd

// Agents with equal masks share one of the crowd's few filter slots; a new mask takes the next
// free one.
int NavMeshWorld::Impl::FilterIndex(int areaMask)
{
    for (int i = 0; i < filterCount; ++i)
        if (filterMasks[static_cast<std::size_t>(i)] == areaMask)
            return i;
    if (filterCount == DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        Log::Warning("navigation", "more than {} different area masks among agents; one walks all areas",
                     DT_CROWD_MAX_QUERY_FILTER_TYPE);
        return 0;
    }
    filterMasks[static_cast<std::size_t>(filterCount)] = areaMask;
    // Without a crowd the mask is only noted, and MakeCrowd builds the filter from it later.
    if (crowd)
        *crowd->getEditableFilter(filterCount) = FilterFor(areaMask);
    return filterCount++;
}

void NavMeshWorld::Impl::MakeCrowd(int capacity, bool keepPaths)
{
    // The old crowd must live to the end of this call: velocities, targets and corridors are
    // copied out of it below.
    std::unique_ptr<dtCrowd, Deleter> old = std::move(crowd);
    crowdCapacity = capacity;
    NextSlotGeneration();
    std::vector<NavAgentId> order;
    order.reserve(agents.size());
    for (auto& [id, agent] : agents) {
        order.push_back(id);
        // The crowd has moved its agents since the records were written, so their positions are
        // brought up to date first. Without a mesh this is all that remains of them.
        if (old && agent.index >= 0)
            agent.position = FromDt(old->getAgent(agent.index)->npos);
    }
    // Adding in order of id makes the slots independent of the order in which the map is walked.
    std::sort(order.begin(), order.end());
    if (!hasMesh) {
        for (auto& [id, agent] : agents)
            agent.index = -1;
        return;
    }
    crowd.reset(dtAllocCrowd());
    if (!crowd->init(capacity, std::max(settings.agentRadius * 2.0f, 0.1f), mesh.get())) {
        Log::Error("navigation", "could not make a crowd of {}", capacity);
        crowd.reset();
        return;
    }
    nav_crowd::SetAvoidance(*crowd);
    // Filters go in before the agents, since addAgent already uses them to find the polygon an
    // agent stands on.
    for (int i = 0; i < filterCount; ++i)
        *crowd->getEditableFilter(i) = FilterFor(filterMasks[static_cast<std::size_t>(i)]);
    for (NavAgentId id : order) {
        Agent& agent = agents[id];
        // Has to be fetched before the next line overwrites the old index.
        const dtCrowdAgent* before = old && agent.index >= 0 ? old->getAgent(agent.index) : nullptr;
        agent.index = crowd->addAgent(ToDt(agent.position), &agent.params);
        if (agent.index < 0 || before == nullptr)
            continue;
        dtCrowdAgent& now = *crowd->getEditableAgent(agent.index);
        std::memcpy(now.vel, before->vel, sizeof(now.vel));
        if (before->targetState == DT_CROWDAGENT_TARGET_NONE || before->targetState == DT_CROWDAGENT_TARGET_FAILED)
            continue;
        // For an agent steered by velocity, Detour keeps the requested velocity in targetPos.
        if (before->targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
            crowd->requestMoveVelocity(agent.index, before->targetPos);
        } else if (keepPaths && before->targetState == DT_CROWDAGENT_TARGET_VALID) {
            // The corridor is a list of polygon references, which mean something only on the mesh
            // they came from. AddAgent and PlaceAgent, which merely enlarge the crowd, ask for
            // this copy.
            now.corridor.setCorridor(before->corridor.getTarget(), before->corridor.getPath(),
                                     before->corridor.getPathCount());
            now.targetState = DT_CROWDAGENT_TARGET_VALID;
            now.targetRef = before->targetRef;
            std::memcpy(now.targetPos, before->targetPos, sizeof(now.targetPos));
            now.partial = before->partial;
        } else {
            // Otherwise, and for a path search still pending in the old crowd, the target is
            // looked up again and requested anew. A target with no polygon near it is dropped.
            Vec3 target = FromDt(before->targetPos);
            Vec3 nearest(0.0f);
            if (dtPolyRef ref = Nearest(target, *crowd->getFilter(agent.params.queryFilterType), nearest))
                crowd->requestMoveTarget(agent.index, ref, &nearest.x);
        }
    }
}

// Zero is skipped when the counter wraps, because NavMeshAgent uses it to mean that it has cached
// no pointer.
void NavMeshWorld::Impl::NextSlotGeneration()
{
    if (++slotGeneration == 0)
        slotGeneration = 1;
}

NavAgentId NavMeshWorld::Impl::AddAgent(Vec3 position, const dtCrowdAgentParams& params, int areaMask)
{
    NavAgentId id = nextAgent++;
    Agent& agent = agents[id];
    agent.params = params;
    agent.areaMask = areaMask;
    agent.params.queryFilterType = static_cast<unsigned char>(FilterIndex(areaMask));
    agent.position = position;
    // The record waits for MakeCrowd, which adds it once there is a mesh.
    if (!crowd)
        return id;
    agent.index = crowd->addAgent(ToDt(position), &agent.params);
    if (agent.index < 0) {
        // A full crowd is doubled, from 128 to 256 say. The plain add above needs no new
        // generation, as it moves no other agent.
        MakeCrowd(crowdCapacity * 2, true);  // the new crowd takes this agent too
    }
    return id;
}

void NavMeshWorld::Impl::RemoveAgent(NavAgentId id)
{
    auto found = agents.find(id);
    if (found == agents.end())
        return;
    if (crowd && found->second.index >= 0)
        crowd->removeAgent(found->second.index);
    agents.erase(found);
}

dtCrowdAgent* NavMeshWorld::Impl::AgentState(NavAgentId id)
{
    auto found = agents.find(id);
    if (found == agents.end() || !crowd || found->second.index < 0)
        return nullptr;
    return crowd->getEditableAgent(found->second.index);
}

int NavMeshWorld::Impl::AgentIndex(NavAgentId id) const
{
    auto found = agents.find(id);
    return found != agents.end() && crowd ? found->second.index : -1;
}

void NavMeshWorld::Impl::SetAgentParams(NavAgentId id, const dtCrowdAgentParams& params, int areaMask)
{
    auto found = agents.find(id);
    if (found == agents.end())
        return;
    Agent& agent = found->second;
    agent.params = params;
    if (areaMask != agent.areaMask) {
        agent.areaMask = areaMask;
        agent.params.queryFilterType = static_cast<unsigned char>(FilterIndex(areaMask));
    } else {
        // An unchanged mask keeps the slot the crowd already uses, which spares the search and,
        // with all filter slots taken, a repeated warning.
        agent.params.queryFilterType = crowd && agent.index >= 0 ? crowd->getAgent(agent.index)->params.queryFilterType
                                                                 : static_cast<unsigned char>(FilterIndex(areaMask));
    }
    if (crowd && agent.index >= 0)
        crowd->updateAgentParameters(agent.index, &agent.params);
}

bool NavMeshWorld::Impl::PlaceAgent(NavAgentId id, Vec3 position)
{
    auto found = agents.find(id);
    if (found == agents.end())
        return false;
    Agent& agent = found->second;
    agent.position = position;
    if (!crowd)
        return false;
    // Detour has no call to teleport an agent, so it is taken out and added again, losing its
    // target. Removing first frees a slot for it even in a full crowd.
    if (agent.index >= 0)
        crowd->removeAgent(agent.index);
    agent.index = crowd->addAgent(ToDt(position), &agent.params);
    NextSlotGeneration();
    if (agent.index < 0)
        MakeCrowd(crowdCapacity * 2, true);
    const dtCrowdAgent* state = AgentState(id);
    // Detour marks an agent added away from the mesh as invalid, not walking.
    return state != nullptr && state->state == DT_CROWDAGENT_STATE_WALKING;
}

const dtQueryFilter& NavMeshWorld::Impl::AgentFilter(NavAgentId id) const
{
    // Static because a reference is returned. The other result lies inside the crowd and is gone
    // once MakeCrowd replaces it.
    static const dtQueryFilter everything = FilterFor(NavMeshAreas::allAreas);
    auto found = agents.find(id);
    if (found == agents.end() || !crowd)
        return everything;
    return *crowd->getFilter(found->second.params.queryFilterType);
}

}  // namespace Engine
