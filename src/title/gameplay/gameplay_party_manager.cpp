/*
 * Gives each authored position a compass marker, and moves those positions to random places on
 * request. Start looks for the compass and launches a task that registers the markers; OnDestroy
 * cancels that task. PerformAction writes new positions into the same vector that registration
 * read, so vector order links an entry to its marker.
 */
#include "title/gameplay/gameplay_party_manager.h"

#include "title/gameplay/compass.h"

#include "client/ui/scenes/ui_scene_gameplay.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/scene/find_objects.h"

#include <algorithm>

namespace Dravel {

// Equal positions share an id: for positions A, B, A the ids are 2, 3, 2. The index must lie
// inside the vector, since it is not checked.
std::string GameplayPartyManager::MarkerId(std::size_t index) const
{
    const auto first =
        std::find(eachFriendPlayerPosition.begin(), eachFriendPlayerPosition.end(), eachFriendPlayerPosition[index]);
    return std::to_string(std::distance(eachFriendPlayerPosition.begin(), first) + 2);
}

void GameplayPartyManager::Start()
{
    if (!compass)
        compass = Engine::FindObjectOfType<Compass>();
    _start = StartAsync();
}

void GameplayPartyManager::OnDestroy()
{
    _start.Cancel();
    isLooping = false;
}

Engine::Task<> GameplayPartyManager::StartAsync()
{
    // Nothing in this loop searches for the compass. It polls every 3 frames for the member to be
    // set, and gives up once a UISceneGameplay exists.
    while (!compass) {
        Engine::Log::Error("GameplayPartyManager", "CAN'T FIND UI");
        if (Engine::FindObjectOfType<Korvane::UISceneGameplay>())
            co_return;
        co_await Engine::Wait::Frames(3);
    }
    Engine::Log::Error("GameplayPartyManager", "SET!! {}", Owner().Name());
    for (std::size_t i = 0; i < eachFriendPlayerPosition.size(); ++i) {
        const std::string id = MarkerId(i);
        compass->RegisterCompassElement(eachFriendPlayerPosition[i], id, id, std::string(), true);
    }
    co_await Engine::Wait::Milliseconds(5);
}

Engine::Task<> GameplayPartyManager::LoopWithDelayAsync()
{
    const Engine::Ref<GameplayPartyManager> self(*this);
    // The reference is tested before isLooping, so the member is read after a 30 s wait only while
    // the reference still holds.
    while (self && isLooping) {
        if (compass)
            PerformAction();
        co_await Engine::Wait::Milliseconds(30000);
    }
}

void GameplayPartyManager::PerformAction()
{
    for (std::size_t i = 0; i < eachFriendPlayerPosition.size(); ++i) {
        eachFriendPlayerPosition[i] = glm::vec3(Engine::Random::Range(minRandPosXY, maxRandPosXY),
                                                Engine::Random::Range(minRandPosXY, maxRandPosXY), 0.0f);
        if (compass)
            compass->UpdateElementData(std::to_string(i + 2), eachFriendPlayerPosition[i]);
    }
    Engine::Log::Info("GameplayPartyManager", "Action performed at: {}", Engine::Time::Seconds());
}

DESCRIBE(GameplayPartyManager, Engine::Component, FIELDS(eachFriendPlayerPosition, isLooping, compass),
         METHODS(PerformAction));

}  // namespace Dravel
