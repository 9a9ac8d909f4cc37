/*
 * Waits for its flag, then gives the agent its destination and logs the agent's state right after
 * the request.
 */
#include "client/components/test_nav_mesh_move.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/navigation/nav_mesh_agent.h"

DESCRIBE(Korvane::TestNavMeshMove, Engine::Component, FIELDS(destination, update, agent));

namespace Korvane {

void TestNavMeshMove::Start()
{
    agent = GetComponent<Engine::NavMeshAgent>();
}

void TestNavMeshMove::Update()
{
    if (!update)
        return;
    // Cleared before the agent check, so a request made without an agent is dropped and not kept
    // for later.
    update = false;
    if (!agent)
        return;
    agent->SetIsStopped(false);
    agent->SetDestination(destination);
    Engine::Log::Error("TestNavMeshMove", "set dest ({:.2f}, {:.2f}, {:.2f}) {} {}", destination.x, destination.y,
                       destination.z, agent->HasPath() ? "True" : "False", agent->IsOnNavMesh() ? "True" : "False");
}

}  // namespace Korvane
