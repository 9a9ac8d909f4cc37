#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/instance/ui_locale_key_setting.h"
#include "game/instance/ui_text_keys.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Transform;
}

namespace Korvane {

class BasePlayerCharacterEntity;
class IPlayerCharacterData;
class TextWrapper;
enum class RewardGivenType : std::uint8_t;

/// Shows the game messages that reach the client, formatted messages, reward notices and the playing character's
/// level-up as short-lived lines under messageContainer. A key is not repeated while its line is still up; error keys
/// (named "UI_ERROR...") take errorMessageColor. Listens to messages and rewards while enabled, to the level-up of
/// the playing character entity for its whole life.
class UIGameMessageHandler : public Engine::Component {
public:
    /// Without it game and formatted messages are not shown.
    Engine::Ref<TextWrapper> messagePrefab;
    // messagePrefab when left empty; the level-up line uses rewardCurrencyPrefab.
    Engine::Ref<TextWrapper> rewardExpPrefab;
    Engine::Ref<TextWrapper> rewardSoftCurrencyPrefab;
    Engine::Ref<TextWrapper> rewardItemPrefab;
    Engine::Ref<TextWrapper> rewardCurrencyPrefab;
    Engine::Ref<Engine::Transform> messageContainer;
    /// Lifetime of every line, and the window in which one game message is not repeated.
    float visibleDuration = 3.0f;
    glm::vec4 errorMessageColor{1.0f, 0.0f, 0.0f, 1.0f};
    UILocaleKeySetting formatKeyRewardExp{UIFormatKeys::UI_FORMAT_NOTIFY_REWARD_EXP};
    UILocaleKeySetting formatKeyRewardSoftCurrency{UIFormatKeys::UI_FORMAT_NOTIFY_REWARD_SOFT_CURRENCY};
    UILocaleKeySetting formatKeyRewardItem{UIFormatKeys::UI_FORMAT_NOTIFY_REWARD_ITEM};
    UILocaleKeySetting formatKeyRewardCurrency{UIFormatKeys::UI_FORMAT_NOTIFY_REWARD_CURRENCY};
    UILocaleKeySetting formatKeyLevelUp{UIFormatKeys::UI_FORMAT_LEVEL_UP};

    /// A line from the template under messageContainer, destroyed after visibleDuration; none without a template.
    Engine::Ref<TextWrapper> AddMessage(const Engine::Ref<TextWrapper>& prefab);

    void OnReceiveGameMessage(UITextKeys message);
    void OnReceiveFormattedGameMessage(UIFormatKeys format, const std::vector<std::string>& args);
    void OnNotifyRewardExp(RewardGivenType givenType, std::int32_t exp);
    void OnNotifyRewardSoftCurrency(RewardGivenType givenType, std::int64_t amount);
    void OnNotifyRewardItem(RewardGivenType givenType, std::int32_t dataId, std::int32_t amount);
    void OnNotifyRewardCurrency(RewardGivenType givenType, std::int32_t dataId, std::int32_t amount);
    void OnNotifyLevelUp();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnSetPlayingCharacter(const std::shared_ptr<IPlayerCharacterData>& playingCharacter);
    void AddLine(const Engine::Ref<TextWrapper>& prefab, const std::string& text);

    UITextKeys _lastMessage = UITextKeys::NONE;
    double _lastMessagedTime = 0.0;
    Engine::Ref<BasePlayerCharacterEntity> _prevPlayingCharacterEntity;
};

}  // namespace Korvane
