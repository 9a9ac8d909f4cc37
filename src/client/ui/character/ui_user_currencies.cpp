/*
 * Turns the playing character's balances into label texts. Refresh gathers the user's currencies
 * and the two soft currency figures first, then passes each value through one formatting step to
 * its own text. It keeps no balance between calls, so a change of character or of store mode shows
 * at the next call.
 */
#include "client/ui/character/ui_user_currencies.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/instance/game_instance.h"

#include <cstdint>
#include <limits>

DESCRIBE(Korvane::UIUserCurrencies, Korvane::UIBase,
         FIELDS(formatKeyUserSoftCurrency, formatKeyTotalSoftCurrency, formatKeyUserHardCurrency,
                formatKeyUserFriendCurrency, formatKeyUserGuildCurrency, formatKeyUserEquipmentShard,
                formatKeyUserCharacterShard, formatKeyUserPetShard, formatKeyUserSkinShard, uiTextUserSoftCurrency,
                uiTextTotalSoftCurrency, uiTextUserHardCurrency, uiTextUserFriendCurrency, uiTextUserGuildCurrency,
                uiTextUserEquipmentShard, uiTextUserCharacterShard, uiTextUserPetShard, uiTextUserSkinShard),
         METHODS(Refresh));

namespace Korvane {

namespace ui_user_currencies_cpp {

/// The sum of two balances, held at the 64-bit limits.
std::int64_t SaturatedSum(std::int64_t a, std::int64_t b)
{
    // The builtin reports overflow instead of wrapping. A sum can only overflow when both operands
    // have the same sign, so the sign of b alone tells which limit was passed: the 64-bit maximum
    // plus 1 stays at the maximum, the minimum plus -1 stays at the minimum.
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

}  // namespace ui_user_currencies_cpp

void UIUserCurrencies::Refresh()
{
    const std::shared_ptr<IPlayerCharacterData>& player = GameInstance::PlayingCharacter();
    // A default record stands in when nobody is playing, so the writes below need no null check of
    // their own.
    const UserCurrencies user = player ? player->UserCurrencies() : UserCurrencies{};
    const std::int64_t userSoft = player ? PlayerCharacterDataExtensions::GetUserSoftCurrency(*player) : 0;
    // The total starts as the user's balance and stays there without a player, without a game
    // instance or in the user-only mode. Otherwise the character's own balance is added: 300 on
    // the user and 50 on the character shows 350, against 300 in the user-only mode.
    std::int64_t totalSoft = userSoft;
    if (player && GameInstance::Singleton() &&
        GameInstance::Singleton()->softCurrencyStoreMode != SoftCurrencyStoreMode::UserSoftCurrencyOnly)
        totalSoft = ui_user_currencies_cpp::SaturatedSum(
            userSoft, PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*player));
    const auto write = [](const Engine::Ref<TextWrapper>& text, const UILocaleKeySetting& key, std::int64_t value) {
        FormattedLabel::Set(text, key, FormattedLabel::N0(value));
    };
    write(uiTextUserSoftCurrency, formatKeyUserSoftCurrency, userSoft);
    write(uiTextTotalSoftCurrency, formatKeyTotalSoftCurrency, totalSoft);
    write(uiTextUserHardCurrency, formatKeyUserHardCurrency, user.hardCurrency);
    write(uiTextUserFriendCurrency, formatKeyUserFriendCurrency, user.friendCurrency);
    write(uiTextUserGuildCurrency, formatKeyUserGuildCurrency, user.guildCurrency);
    write(uiTextUserEquipmentShard, formatKeyUserEquipmentShard, user.equipmentShard);
    write(uiTextUserCharacterShard, formatKeyUserCharacterShard, user.characterShard);
    write(uiTextUserPetShard, formatKeyUserPetShard, user.petShard);
    write(uiTextUserSkinShard, formatKeyUserSkinShard, user.skinShard);
}

void UIUserCurrencies::OnDestroy()
{
    UIBase::OnDestroy();
    // The loop runs over addresses so that the assignment clears the members themselves and not
    // copies of the references.
    for (Engine::Ref<TextWrapper>* text :
         {&uiTextUserSoftCurrency, &uiTextTotalSoftCurrency, &uiTextUserHardCurrency, &uiTextUserFriendCurrency,
          &uiTextUserGuildCurrency, &uiTextUserEquipmentShard, &uiTextUserCharacterShard, &uiTextUserPetShard,
          &uiTextUserSkinShard})
        *text = nullptr;
}

}  // namespace Korvane
