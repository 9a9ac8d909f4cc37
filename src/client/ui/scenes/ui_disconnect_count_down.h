#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/task.h"

namespace Korvane {

class TextWrapper;

/// A page that counts down from `duration` each time it is enabled, then asks the server for a safe disconnect and
/// stops the host when the answer is a success. A failed answer is asked again on the next frame, one request at a
/// time.
class UIDisconnectCountDown : public UIBase {
public:
    float duration = 10.0f;
    Engine::Ref<TextWrapper> textCountDown;

    float CountDown() const { return _countDown; }
    bool DisconnectRequested() const { return _disconnectRequested; }
    /// Fire and forget; nothing while a request is out.
    void Disconnect();

protected:
    void OnEnable() override;
    void Update() override;

private:
    static Engine::Task<void> DisconnectRoutine(Engine::Ref<UIDisconnectCountDown> self);

    float _countDown = 0.0f;
    bool _disconnectRequested = false;
};

}  // namespace Korvane
