#include "client/ui/scenes/ui_disconnect_count_down.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/number_format.h"
#include "engine/base/task.h"
#include "engine/base/time.h"
#include "game/network/base_game_network_manager.h"

#include <algorithm>

DESCRIBE(Korvane::UIDisconnectCountDown, Korvane::UIBase, FIELDS(duration, textCountDown), METHODS(Disconnect));

namespace Korvane {

void UIDisconnectCountDown::OnEnable()
{
    UIBase::OnEnable();
    _countDown = duration;
}

void UIDisconnectCountDown::Update()
{
    if (_countDown > 0.0f) {
        _countDown = std::max(0.0f, _countDown - Engine::Time::DeltaTime());
        if (textCountDown)
            textCountDown->SetText(Engine::Strings::FormatNumber(_countDown, "N0"));
    }
    if (_countDown <= 0.0f)
        Disconnect();
}

void UIDisconnectCountDown::Disconnect()
{
    if (_disconnectRequested)
        return;
    DisconnectRoutine().Forget();
}

Engine::Task<void> UIDisconnectCountDown::DisconnectRoutine()
{
    const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    if (!manager)
        co_return;
    _disconnectRequested = true;
    const Engine::RequestResult<Engine::EmptyMessage> result = co_await manager->SendClientSafeDisconnect();
    _disconnectRequested = false;
    if (result.code != Engine::ResponseCode::Success)
        co_return;
    if (const Engine::Ref<BaseGameNetworkManager> stillThere = BaseGameNetworkManager::Singleton())
        stillThere->StopHost();
}

}  // namespace Korvane
