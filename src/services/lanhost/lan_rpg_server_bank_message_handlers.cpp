/*
 * Serves deposits and withdrawals of soft currency between a character and either its user's bank
 * or its guild's bank. The four handlers only choose the bank and the direction; one template per
 * bank does the work. Each checks the request completely, answers with an error at the first
 * failed test, and changes balances only after the last one, so a refused request leaves both
 * sides as they were.
 */
#include "services/lanhost/lan_rpg_server_currency_message_handlers.h"

#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/instance/game_instance.h"
#include "game/network/server/server_game_message_handlers_extensions.h"
#include "game/network/server/server_request_frame.h"
#include "game/network/server_handlers.h"
#include "game/rules/guild_data.h"

#include <memory>

namespace Korvane {

namespace lan_rpg_server_bank_message_handlers_cpp {

using ServerRequestFrame::Answer;
namespace Extensions = PlayerCharacterDataExtensions;

// In this one store mode the user bank is refused for both directions; the guild bank doesn't
// consult it. With no game instance the bank counts as open.
bool UserBankClosed()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance && instance->softCurrencyStoreMode == SoftCurrencyStoreMode::UserSoftCurrencyOnly;
}

/// Moves `amount` between the character and its user's bank; `deposit` from the character into the bank.
template <class Response>
void ServeUserBank(const Engine::RequestHandlerData& requestHandler, std::int64_t amount, bool deposit,
                   const Engine::RequestResponder<Response>& result)
{
    // Besides zero this stops negative amounts, which would pass the balance test below and
    // reverse the transfer: a deposit of -50 would act as a withdrawal of 50 without looking at
    // the bank's balance.
    if (amount < 1) {
        Answer(result, false, UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY);
        return;
    }
    if (UserBankClosed()) {
        Answer(result, false, UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE);
        return;
    }
    Engine::Ref<IPlayerCharacterData> character = ServerRequestFrame::FindCharacter(requestHandler.connectionId);
    if (!character) {
        Answer(result, false, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
        return;
    }
    // The balance that matters is the side the money leaves: the character on a deposit, the bank
    // on a withdrawal.
    const std::int64_t source =
        deposit ? Extensions::GetCharacterSoftCurrency(*character) : Extensions::GetUserSoftCurrency(*character);
    if (source < amount) {
        Answer(result, false,
               deposit ? UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY_TO_DEPOSIT
                       : UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY_TO_WITHDRAW);
        return;
    }
    // Signed from the character's point of view. Depositing 30 gives -30, so the character loses
    // 30 and the bank gains 30; withdrawing 30 gives +30 and the reverse. Both changes come from
    // this one value, so they always mirror each other.
    const std::int64_t toCharacter = deposit ? -amount : amount;
    Extensions::ChangeCharacterSoftCurrency(*character, toCharacter);
    Extensions::ChangeUserSoftCurrency(*character, -toCharacter);
    Answer(result, true, UITextKeys::NONE);
}

/// The same with the character's guild's bank, which every member may use.
template <class Response>
void ServeGuildBank(const Engine::RequestHandlerData& requestHandler, std::int64_t amount, bool deposit,
                    const Engine::RequestResponder<Response>& result)
{
    // Same reason as for the user bank: a negative amount would turn the direction round.
    if (amount < 1) {
        Answer(result, false, UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY);
        return;
    }
    Engine::Ref<IPlayerCharacterData> character = ServerRequestFrame::FindCharacter(requestHandler.connectionId);
    if (!character) {
        Answer(result, false, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
        return;
    }
    const Engine::Ref<IServerGuildHandlers>& guilds = GameInstance::ServerGuildHandlers();
    std::shared_ptr<GuildData> guild;
    // A character without a guild and a guild id that no longer resolves get the same answer. The
    // lookup fills the pointer, so it is tested as well as the return value.
    if (!guilds || !guilds->TryGetGuild(character->GuildId(), guild) || !guild) {
        Answer(result, false, UITextKeys::UI_ERROR_NOT_JOINED_GUILD);
        return;
    }
    const std::int64_t source = deposit ? Extensions::GetCharacterSoftCurrency(*character) : guild->softCurrency;
    if (source < amount) {
        Answer(result, false,
               deposit ? UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY_TO_DEPOSIT
                       : UITextKeys::UI_ERROR_NOT_ENOUGH_SOFT_CURRENCY_TO_WITHDRAW);
        return;
    }
    // Same sign rule as the user bank: a withdrawal of 30 is +30 for the character and -30 for the
    // guild.
    const std::int64_t toCharacter = deposit ? -amount : amount;
    Extensions::ChangeCharacterSoftCurrency(*character, toCharacter);
    guild->softCurrency = Extensions::SaturatingAdd(guild->softCurrency, -toCharacter);
    // The changed guild is handed back to the handlers before members are told, so the message
    // follows the stored state.
    guilds->SetGuild(guild->id, guild);
    // Without message handlers only the notice to members is left out; the transfer stands and is
    // still answered as a success.
    if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
        ServerGameMessageHandlersExtensions::SendSetGuildSoftCurrencyToMembers(*messages, guild);
    Answer(result, true, UITextKeys::NONE);
}

}  // namespace lan_rpg_server_bank_message_handlers_cpp

void LanRpgServerBankMessageHandlers::HandleRequestDepositUserSoftCurrency(
    Engine::RequestHandlerData& requestHandler, const RequestDepositUserSoftCurrencyMessage& request,
    Engine::RequestResponder<ResponseDepositUserSoftCurrencyMessage> result)
{
    lan_rpg_server_bank_message_handlers_cpp::ServeUserBank(requestHandler, request.softCurrency, true, result);
}

void LanRpgServerBankMessageHandlers::HandleRequestWithdrawUserSoftCurrency(
    Engine::RequestHandlerData& requestHandler, const RequestWithdrawUserSoftCurrencyMessage& request,
    Engine::RequestResponder<ResponseWithdrawUserSoftCurrencyMessage> result)
{
    lan_rpg_server_bank_message_handlers_cpp::ServeUserBank(requestHandler, request.softCurrency, false, result);
}

// For the guild handlers, true again means from the character into the bank and false the way
// back.
void LanRpgServerBankMessageHandlers::HandleRequestDepositGuildSoftCurrency(
    Engine::RequestHandlerData& requestHandler, const RequestDepositGuildSoftCurrencyMessage& request,
    Engine::RequestResponder<ResponseDepositGuildSoftCurrencyMessage> result)
{
    lan_rpg_server_bank_message_handlers_cpp::ServeGuildBank(requestHandler, request.softCurrency, true, result);
}

void LanRpgServerBankMessageHandlers::HandleRequestWithdrawGuildSoftCurrency(
    Engine::RequestHandlerData& requestHandler, const RequestWithdrawGuildSoftCurrencyMessage& request,
    Engine::RequestResponder<ResponseWithdrawGuildSoftCurrencyMessage> result)
{
    lan_rpg_server_bank_message_handlers_cpp::ServeGuildBank(requestHandler, request.softCurrency, false, result);
}

}  // namespace Korvane
