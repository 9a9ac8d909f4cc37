/*
 * Runs a countdown in Update and calls Disconnect on each update once it has reached zero. The
 * coroutine sets _disconnectRequested before it waits for the answer and clears it afterwards,
 * which holds back further calls in between and lets a failure be retried.
 */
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
        // Clamped so that the text never goes below zero: 0.01 left and a 0.02 frame give 0.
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
    // The routine gets a reference instead of this, so it can tell after the wait whether the page
    // still exists.
    DisconnectRoutine(Engine::RefTo(*this)).Forget();
}

Engine::Task<void> UIDisconnectCountDown::DisconnectRoutine(Engine::Ref<UIDisconnectCountDown> self)
{
    const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    if (!manager)
        co_return;
    self->_disconnectRequested = true;
    const Engine::RequestResult<Engine::EmptyMessage> result = co_await manager->SendClientSafeDisconnect();
    // The page may have gone with its scene while the answer was on its way; the answer still counts.
    if (self)
        self->_disconnectRequested = false;
    if (result.code != Engine::ResponseCode::Success)
        co_return;
    // Looked up again because the manager may have gone during the wait.
    if (const Engine::Ref<BaseGameNetworkManager> stillThere = BaseGameNetworkManager::Singleton())
        stillThere->StopHost();
}

}  // namespace Korvane
