/*
 * Turns mail attachments into reward data and displays one reward as amount lines plus three
 * optional lists. MergeMail folds several mails into one, which Create can then convert like any
 * single mail. UpdateData reads the entry's current data, switches each line by its amount, and
 * fills or hides each list. Items pass through FilterItemsByMaxStack on their way to the item
 * list, so the stored reward keeps its original grouping and only the display is split into
 * stacks.
 */
#include "client/ui/character/ui_rewarding.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_character_currencies.h"
#include "client/ui/character/ui_unlockable_contents.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_character_items.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_text_forms.h"
#include "game/character/mail.h"
#include "game/character/player_character_data.h"
#include "game/data/items/base_item.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include <algorithm>
#include <limits>

namespace Korvane {

namespace ui_rewarding_cpp {

// Adds without signed overflow, which would be undefined behaviour in C++. A sum can only overflow
// when both operands have the same sign, so the sign of b alone tells which limit was passed: the
// maximum plus 1 stays at the maximum, and the minimum plus -1 stays at the minimum.
std::int64_t SaturatedSum(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    // The builtin reports overflow and still writes a wrapped value to sum, which is why that
    // value is dropped on this path.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

}  // namespace ui_rewarding_cpp

// The two experience fields are not assigned and keep their default of 0, so UpdateData hides both
// experience lines for a reward made from mail.
UIRewardingData UIRewardingData::Create(const Mail& mail)
{
    UIRewardingData data;
    data.rewardSoftCurrency = mail.UserCurrencies.softCurrency;
    data.rewardHardCurrency = mail.UserCurrencies.hardCurrency;
    data.rewardFriendCurrency = mail.UserCurrencies.friendCurrency;
    data.rewardGuildCurrency = mail.UserCurrencies.guildCurrency;
    data.rewardEquipmentShard = mail.UserCurrencies.equipmentShard;
    data.rewardCharacterShard = mail.UserCurrencies.characterShard;
    data.rewardPetShard = mail.UserCurrencies.petShard;
    data.rewardSkinShard = mail.UserCurrencies.skinShard;
    data.rewardItems = CharacterDataExtensions::ToRewardedItems(mail.Items());
    data.rewardCurrencies = CharacterDataExtensions::ToCurrencyAmounts(mail.Currencies());
    data.rewardUnlockables = mail.UnlockableContents();
    return data;
}

Mail UIRewardingData::MergeMail(const std::vector<Mail>& mails)
{
    using ui_rewarding_cpp::SaturatedSum;
    Mail merged;
    std::vector<CharacterCurrency> currencies;
    std::vector<CharacterItem> items;
    std::vector<UnlockableContent> unlockables;
    // With no mails the loop does not run, and the merged mail is built from three empty lists.
    // Sums are clamped at each step, so once a limit is reached a later amount of opposite sign
    // counts from that limit and the mail order can matter.
    for (const Mail& mail : mails) {
        UserCurrencies& sum = merged.UserCurrencies;
        const UserCurrencies& add = mail.UserCurrencies;
        sum.softCurrency = SaturatedSum(sum.softCurrency, add.softCurrency);
        sum.hardCurrency = SaturatedSum(sum.hardCurrency, add.hardCurrency);
        sum.friendCurrency = SaturatedSum(sum.friendCurrency, add.friendCurrency);
        sum.guildCurrency = SaturatedSum(sum.guildCurrency, add.guildCurrency);
        sum.equipmentShard = SaturatedSum(sum.equipmentShard, add.equipmentShard);
        sum.characterShard = SaturatedSum(sum.characterShard, add.characterShard);
        sum.petShard = SaturatedSum(sum.petShard, add.petShard);
        sum.skinShard = SaturatedSum(sum.skinShard, add.skinShard);
        // Entries are appended without combining duplicates: 5 and 3 of one currency stay two
        // entries. The begin and end iterators come from separate calls, which relies on the
        // accessors returning a reference to the same container.
        currencies.insert(currencies.end(), mail.Currencies().begin(), mail.Currencies().end());
        items.insert(items.end(), mail.Items().begin(), mail.Items().end());
        unlockables.insert(unlockables.end(), mail.UnlockableContents().begin(), mail.UnlockableContents().end());
    }
    // A mail takes its attachment lists only in their text form.
    merged.ReadCurrencies(CharacterDataExtensions::WriteCurrencies(currencies));
    merged.ReadItems(CharacterDataExtensions::WriteItems(items));
    merged.ReadUnlockableContents(UserDataExtensions::WriteUnlockableContents(unlockables));
    return merged;
}

// Copies the whole reward and resets only the amount, so every other field carries over to the new
// stack and the caller adds units from zero.
RewardedItem UIRewarding::CloneReward(const RewardedItem& data)
{
    RewardedItem copy = data;
    copy.amount = 0;
    return copy;
}

std::vector<RewardedItem> UIRewarding::FilterItemsByMaxStack(const std::vector<RewardedItem>& rewardedItems)
{
    std::vector<RewardedItem> sorted;
    // The sort below reads the item's data id and the packing loop reads its maximum stack, so
    // rewards with a null item must be gone before either.
    for (const RewardedItem& reward : rewardedItems)
        if (reward.item)
            sorted.push_back(reward);
    // Sorting puts rewards of the same item next to each other, so the packing loop needs to look
    // only at the last stack. Stability keeps their given order, which decides whose other fields
    // a shared stack takes.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const RewardedItem& a, const RewardedItem& b) { return a.item->DataId() < b.item->DataId(); });
    std::vector<RewardedItem> result;
    for (const RewardedItem& reward : sorted) {
        const std::int32_t maxStack = reward.item->MaxStack();
        if (maxStack < 1) {
            // No stack size to split by: the reward stays whole.
            result.push_back(reward);
            continue;
        }
        // The last stack is topped up only if it holds the same item and has room. A full one is
        // not continued, so the next stack is cloned from the current reward and not from the
        // earlier one.
        const bool continuesLast = !result.empty() && result.back().item &&
                                   result.back().item->DataId() == reward.item->DataId() &&
                                   result.back().item->MaxStack() >= 1 && result.back().amount < maxStack;
        if (!continuesLast)
            result.push_back(CloneReward(reward));
        std::int32_t left = reward.amount;
        // With a maximum stack of 10, rewards of 7 and 8 of one item give 7 first; the second
        // reward then moves 3 to reach 10, and its remaining 5 go into a new stack. Each pass
        // either moves at least one unit or opens an empty stack that the next pass fills, so the
        // loop ends. An amount of 0 or less moves nothing.
        while (left > 0) {
            // Fetched again on every pass, because push_back below may reallocate the vector and
            // invalidate a reference kept from before.
            RewardedItem& stack = result.back();
            if (stack.amount < maxStack) {
                const std::int32_t moved = std::min(maxStack - stack.amount, left);
                stack.amount += moved;
                left -= moved;
            } else {
                result.push_back(CloneReward(reward));
            }
        }
    }
    return result;
}

void UIRewarding::UpdateData()
{
    // One row per amount, in the order root, text, format key, amount. The references point at
    // members of this object, so the table copies no handles; the 32-bit experience values widen
    // to 64 bits.
    const struct {
        const Engine::Ref<Engine::SceneObject>& root;
        const Engine::Ref<TextWrapper>& text;
        const UILocaleKeySetting& key;
        std::int64_t amount;
    } lines[] = {
        {textRewardExpRoot, textRewardExp, formatKeyRewardExp, _data.rewardExp},
        {textRewardExpBattlePassRoot, textRewardExpBattlePass, formatKeyRewardExpBattlePass, _data.rewardExpBattlePass},
        {textRewardSoftCurrencyRoot, textRewardSoftCurrency, formatKeyRewardSoftCurrency, _data.rewardSoftCurrency},
        {textRewardHardCurrencyRoot, textRewardHardCurrency, formatKeyRewardHardCurrency, _data.rewardHardCurrency},
        {textRewardFriendCurrencyRoot, textRewardFriendCurrency, formatKeyRewardFriendCurrency,
         _data.rewardFriendCurrency},
        {textRewardGuildCurrencyRoot, textRewardGuildCurrency, formatKeyRewardGuildCurrency, _data.rewardGuildCurrency},
        {textRewardEquipmentShardRoot, textRewardEquipmentShard, formatKeyRewardEquipmentShard,
         _data.rewardEquipmentShard},
        {textRewardCharacterShardRoot, textRewardCharacterShard, formatKeyRewardCharacterShard,
         _data.rewardCharacterShard},
        {textRewardPetShardRoot, textRewardPetShard, formatKeyRewardPetShard, _data.rewardPetShard},
        {textRewardSkinShardRoot, textRewardSkinShard, formatKeyRewardSkinShard, _data.rewardSkinShard},
    };
    for (const auto& line : lines) {
        // Root and label are each optional and are switched independently, so a line works with
        // either one alone. Negative amounts are shown, as only 0 hides a line.
        if (line.root)
            line.root->SetActive(line.amount != 0);
        if (line.text) {
            FormattedLabel::Set(line.text, line.key, FormattedLabel::N0(line.amount));
            line.text->SetSceneObjectActive(line.amount != 0);
        }
    }
    // The playing entity is held by handle: the record form of it does not keep it alive.
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    // Without a playing entity, the owner is made from the playing character's data instead. The
    // local entity reference lasts until the method returns, so it covers the list updates that
    // receive this owner.
    const CharacterDataHandle owner =
        entity ? CharacterDataHandle(entity) : CharacterDataHandle(GameInstance::PlayingCharacter());
    if (uiRewardItems) {
        if (!_data.rewardItems.empty()) {
            // Stacks are computed for this call only. When there are no items the list is just
            // hidden and its contents are not replaced.
            uiRewardItems->UpdateData(owner, FilterItemsByMaxStack(_data.rewardItems));
            uiRewardItems->Show();
        } else {
            uiRewardItems->Hide();
        }
    }
    if (uiRewardCurrencies) {
        if (!_data.rewardCurrencies.empty()) {
            // Set ahead of UpdateData, so the setting is already in place when the new amounts are
            // processed.
            uiRewardCurrencies->SetNotForOwningCharacter(true);
            uiRewardCurrencies->UpdateData(owner, _data.rewardCurrencies);
            uiRewardCurrencies->Show();
        } else {
            uiRewardCurrencies->Hide();
        }
    }
    if (uiRewardUnlockables) {
        if (!_data.rewardUnlockables.empty()) {
            uiRewardUnlockables->UpdateData(_data.rewardUnlockables);
            uiRewardUnlockables->Show();
        } else {
            uiRewardUnlockables->Hide();
        }
    }
}

void UIRewarding::OnDestroy()
{
    // The base class cleans up first, while this class's references are still set. An amount line
    // added to the class also needs its root and text in the two lists below, a row in UpdateData
    // and its names in the description at the end.
    UISelectionEntry<UIRewardingData>::OnDestroy();
    for (Engine::Ref<Engine::SceneObject>* root :
         {&textRewardExpRoot, &textRewardExpBattlePassRoot, &textRewardSoftCurrencyRoot, &textRewardHardCurrencyRoot,
          &textRewardFriendCurrencyRoot, &textRewardGuildCurrencyRoot, &textRewardEquipmentShardRoot,
          &textRewardCharacterShardRoot, &textRewardPetShardRoot, &textRewardSkinShardRoot})
        *root = nullptr;
    for (Engine::Ref<TextWrapper>* text :
         {&textRewardExp, &textRewardExpBattlePass, &textRewardSoftCurrency, &textRewardHardCurrency,
          &textRewardFriendCurrency, &textRewardGuildCurrency, &textRewardEquipmentShard, &textRewardCharacterShard,
          &textRewardPetShard, &textRewardSkinShard})
        *text = nullptr;
    uiRewardItems = nullptr;
    uiRewardCurrencies = nullptr;
    uiRewardUnlockables = nullptr;
}

}  // namespace Korvane

DESCRIBE_UI_SELECTION_ENTRY(
    Korvane::UIRewarding,
    FIELDS(formatKeyRewardExp, formatKeyRewardExpBattlePass, formatKeyRewardSoftCurrency, formatKeyRewardHardCurrency,
           formatKeyRewardFriendCurrency, formatKeyRewardGuildCurrency, formatKeyRewardEquipmentShard,
           formatKeyRewardCharacterShard, formatKeyRewardPetShard, formatKeyRewardSkinShard, textRewardExpRoot,
           textRewardExp, textRewardExpBattlePassRoot, textRewardExpBattlePass, textRewardSoftCurrencyRoot,
           textRewardSoftCurrency, textRewardHardCurrencyRoot, textRewardHardCurrency, textRewardFriendCurrencyRoot,
           textRewardFriendCurrency, textRewardGuildCurrencyRoot, textRewardGuildCurrency, textRewardEquipmentShardRoot,
           textRewardEquipmentShard, textRewardCharacterShardRoot, textRewardCharacterShard, textRewardPetShardRoot,
           textRewardPetShard, textRewardSkinShardRoot, textRewardSkinShard, uiRewardItems, uiRewardCurrencies,
           uiRewardUnlockables));
