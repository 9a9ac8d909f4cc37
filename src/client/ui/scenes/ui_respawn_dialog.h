#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/net/net_messages.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Button;
class SceneObject;
}  // namespace Engine

namespace Korvane {

class TextWrapper;
struct ResponseRespawnMessage;

/// Shown while the playing character is dead: counts down to the end of the respawn duration and to the moment a
/// respawn is allowed, and sends the respawn request. Only the allow delay gates the request.
/// Pitfall: UIRespawnDialogManager sets its visibility every frame; a dialog the manager hid runs no step of its own.
class UIRespawnDialog : public UIBase {
public:
    UILocaleKeySetting formatKeyCountDown{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyPrice{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyAllowCountDown{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<Engine::Button> buttonRespawn;
    Engine::Ref<TextWrapper> uiTextCountDown;
    Engine::Ref<TextWrapper> uiTextPrice;
    Engine::Ref<TextWrapper> uiTextAllowCountDown;
    std::vector<Engine::Ref<Engine::SceneObject>> countingDownObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> notCountingDownObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> allowToSpawnObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> notAllowToSpawnObjects;
    Engine::AuthoredEvent<> onRespawnRequest;
    Engine::AuthoredEvent<> onRespawnSuccess;

    std::int32_t CountDown() const { return _countDown; }
    std::int32_t AllowCountDown() const { return _allowCountDown; }

    void OnClickRespawn();
    void ResponseRespawn(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                         const ResponseRespawnMessage& response);
    /// Hides while the playing character lives; else shows and writes the counts, labels and objects.
    void UpdateState();

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RefreshCounts();

    std::int32_t _countDown = 0;
    std::int32_t _allowCountDown = 0;
};

}  // namespace Korvane
