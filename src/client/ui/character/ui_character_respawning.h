#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/net/net_messages.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Button;
class SceneObject;
}  // namespace Engine

namespace Korvane {

class IPlayerCharacterData;
class TextWrapper;
class UICharacter;
struct ResponseRespawnMessage;

/// The death panel of the character a summary view shows: every frame it shows itself while that character is
/// dead (for the playing character by the playing record's HP), with the remaining respawn wait and the price; the
/// button asks for a respawn only for the playing character. A successful answer refills the watched HP at once.
/// Pitfall: the frame step runs only while the component is active, so keep it on an object that stays active and
/// give it a separate root to show and hide.
class UICharacterRespawning : public UIBase {
public:
    UILocaleKeySetting formatKeyCountDown{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyPrice{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<UICharacter> uiCharacter;
    Engine::Ref<Engine::Button> buttonRespawn;
    Engine::Ref<TextWrapper> uiTextCountDown;
    Engine::Ref<TextWrapper> uiTextPrice;
    std::vector<Engine::Ref<Engine::SceneObject>> countingDownObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> notCountingDownObjects;
    Engine::AuthoredEvent<> onRespawnRequest;
    Engine::AuthoredEvent<> onRespawnSuccess;

    std::int32_t CountDown() const { return _countDown; }

    void OnClickRespawn();
    void ResponseRespawn(Engine::ResponseHandlerData& requestHandler, Engine::ResponseCode responseCode,
                         const ResponseRespawnMessage& response);
    /// The frame step: shows or hides the panel and writes the wait, the price and the objects.
    void UpdateState();

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::int32_t _countDown = 0;
    std::shared_ptr<IPlayerCharacterData> _playerCharacterData;
};

}  // namespace Korvane
