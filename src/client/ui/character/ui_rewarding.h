#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/ref.h"
#include "game/character/unlockable_content.h"
#include "game/data/amounts.h"
#include "game/data/items/item_drop.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <vector>

namespace Korvane {

class Mail;
class TextWrapper;
class UICharacterCurrencies;
class UICharacterItems;
class UIUnlockableContents;

/// What a player receives at once: experience, battle pass experience, the eight user currencies, custom currencies,
/// items and unlockable contents.
struct UIRewardingData {
    std::int32_t rewardExp = 0;
    std::int32_t rewardExpBattlePass = 0;
    std::int64_t rewardSoftCurrency = 0;
    std::int64_t rewardHardCurrency = 0;
    std::int64_t rewardFriendCurrency = 0;
    std::int64_t rewardGuildCurrency = 0;
    std::int64_t rewardEquipmentShard = 0;
    std::int64_t rewardCharacterShard = 0;
    std::int64_t rewardPetShard = 0;
    std::int64_t rewardSkinShard = 0;
    std::vector<RewardedItem> rewardItems;
    std::vector<CurrencyAmount> rewardCurrencies;
    std::vector<UnlockableContent> rewardUnlockables;

    /// The attachments of one mail; no experience.
    static UIRewardingData Create(const Mail& mail);
    /// One mail holding the sums of the mails' user currencies (held at the 64-bit limits) and their attachment
    /// lists one after another, in mail order. The merged items are read back from their text form, so they get
    /// new ids.
    static Mail MergeMail(const std::vector<Mail>& mails);
};

/// Shows one reward: a line per amount that is not 0 (each in an optional root object), and the item, currency and
/// unlockable lists, each shown only when it has entries. Items are listed in stacks no larger than each item's
/// maximum stack.
class UIRewarding : public UISelectionEntry<UIRewardingData> {
public:
    UILocaleKeySetting formatKeyRewardExp{UIFormatKeys::UI_FORMAT_REWARD_EXP};
    UILocaleKeySetting formatKeyRewardExpBattlePass{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyRewardSoftCurrency{UIFormatKeys::UI_FORMAT_REWARD_SOFT_CURRENCY};
    UILocaleKeySetting formatKeyRewardHardCurrency{UIFormatKeys::UI_FORMAT_REWARD_HARD_CURRENCY};
    UILocaleKeySetting formatKeyRewardFriendCurrency{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyRewardGuildCurrency{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyRewardEquipmentShard{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyRewardCharacterShard{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyRewardPetShard{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyRewardSkinShard{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<Engine::SceneObject> textRewardExpRoot;
    Engine::Ref<TextWrapper> textRewardExp;
    Engine::Ref<Engine::SceneObject> textRewardExpBattlePassRoot;
    Engine::Ref<TextWrapper> textRewardExpBattlePass;
    Engine::Ref<Engine::SceneObject> textRewardSoftCurrencyRoot;
    Engine::Ref<TextWrapper> textRewardSoftCurrency;
    Engine::Ref<Engine::SceneObject> textRewardHardCurrencyRoot;
    Engine::Ref<TextWrapper> textRewardHardCurrency;
    Engine::Ref<Engine::SceneObject> textRewardFriendCurrencyRoot;
    Engine::Ref<TextWrapper> textRewardFriendCurrency;
    Engine::Ref<Engine::SceneObject> textRewardGuildCurrencyRoot;
    Engine::Ref<TextWrapper> textRewardGuildCurrency;
    Engine::Ref<Engine::SceneObject> textRewardEquipmentShardRoot;
    Engine::Ref<TextWrapper> textRewardEquipmentShard;
    Engine::Ref<Engine::SceneObject> textRewardCharacterShardRoot;
    Engine::Ref<TextWrapper> textRewardCharacterShard;
    Engine::Ref<Engine::SceneObject> textRewardPetShardRoot;
    Engine::Ref<TextWrapper> textRewardPetShard;
    Engine::Ref<Engine::SceneObject> textRewardSkinShardRoot;
    Engine::Ref<TextWrapper> textRewardSkinShard;
    Engine::Ref<UICharacterItems> uiRewardItems;
    Engine::Ref<UICharacterCurrencies> uiRewardCurrencies;
    Engine::Ref<UIUnlockableContents> uiRewardUnlockables;

    /// The rewards by item data id (stable), packed into full stacks with at most one partial stack per item; a stack
    /// keeps the level and seed of the reward that started it. Rewards without item are dropped first; an item whose
    /// maximum stack is below 1 is listed as one stack.
    static std::vector<RewardedItem> FilterItemsByMaxStack(const std::vector<RewardedItem>& rewardedItems);
    /// A copy with amount 0: the start of a new stack.
    static RewardedItem CloneReward(const RewardedItem& data);

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

}  // namespace Korvane
