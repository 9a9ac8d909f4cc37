#include "client/ui/scenes/wait_or_skip_video_before_enter_home.h"

#include "client/ui/character/ui_video_player.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/instance/game_instance.h"

#include <string>

DESCRIBE(Korvane::WaitOrSkipVideoBeforeEnterHome, Engine::Component, FIELDS(videoPlayer, buttonSkip),
         METHODS(OnClickSkip));

namespace Korvane {

void WaitOrSkipVideoBeforeEnterHome::Start()
{
    if (!videoPlayer) {
        SetEnabled(false);
        return;
    }
    _startTime = Engine::Time::UnscaledSeconds();
    GameInstance::OnGameDataLoadedEvent().AddListener(*this, &WaitOrSkipVideoBeforeEnterHome::OnGameDataLoaded);
    _subscribed = true;
    if (buttonSkip) {
        buttonSkip->Owner().SetActive(false);
        buttonSkip->onClick.RemoveListener(*this, &WaitOrSkipVideoBeforeEnterHome::OnClickSkip);
        buttonSkip->onClick.AddListener(*this, &WaitOrSkipVideoBeforeEnterHome::OnClickSkip);
    }
}

void WaitOrSkipVideoBeforeEnterHome::OnGameDataLoaded()
{
    if (buttonSkip)
        buttonSkip->Owner().SetActive(true);
    GameInstance::LoadHomeScenePreventions()[std::string(PreventionKey)] = true;
}

void WaitOrSkipVideoBeforeEnterHome::Update()
{
    const double length = videoPlayer ? videoPlayer->Length() : 0.0;
    if (length <= Engine::Time::UnscaledSeconds() - _startTime)
        OnClickSkip();
}

void WaitOrSkipVideoBeforeEnterHome::OnClickSkip()
{
    tsl::ordered_map<std::string, bool>& preventions = GameInstance::LoadHomeScenePreventions();
    const auto found = preventions.find(std::string(PreventionKey));
    if (found == preventions.end())
        return;
    preventions.erase(found);
    if (GameInstance::DoNotLoadHomeScene())
        return;
    if (const Engine::Ref<GameInstance> instance = GameInstance::Singleton())
        instance->LoadHomeScene();
}

void WaitOrSkipVideoBeforeEnterHome::OnDestroy()
{
    if (_subscribed)
        GameInstance::OnGameDataLoadedEvent().RemoveListener(*this, &WaitOrSkipVideoBeforeEnterHome::OnGameDataLoaded);
    _subscribed = false;
    Engine::Component::OnDestroy();
}

}  // namespace Korvane
