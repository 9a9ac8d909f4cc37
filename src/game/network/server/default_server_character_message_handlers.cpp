/*
 * Serves a player's requests to raise an attribute or skill, respawn, and list or choose icons,
 * frames and titles. Attribute and respawn requests pass their work as a lambda to
 * ServerRequestFrame::Serve, reporting failure through a false return and a message. The skill
 * raise and the cosmetic setters look the character up themselves, because their answers carry
 * more than a message. Raises are applied first and paid for afterwards, while a respawn is
 * checked and paid for before it happens. The cosmetic lists and setters test the same lock flag,
 * so they agree on what is open.
 */
#include "game/network/server/default_server_character_message_handlers.h"

#include "engine/base/describe.h"
#include "engine/base/numbers.h"
#include "engine/base/time.h"
#include "game/character/character_data_queries.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/character/player_value_records.h"
#include "game/data/player_cosmetics.h"
#include "game/data/skills/base_skill.h"
#include "game/instance/game_instance.h"
#include "game/network/server/server_request_frame.h"
#include "game/network/server_handlers.h"
#include "game/rules/character_item_stacking.h"

namespace Korvane {

namespace default_server_character_message_handlers {

using Character = IPlayerCharacterData;

/// The data ids of a cosmetics registry whose unlock requirement is open, in registry order.
template <class T>
std::vector<std::int32_t> UnlockedIds(const DataRegistry<T>& registry)
{
    std::vector<std::int32_t> ids;
    // Empty registry entries are skipped along with locked ones: with 1 open, 2 locked and 3
    // empty, the result holds just 1.
    for (const auto& [dataId, entry] : registry)
        if (entry && !entry->UnlockRequirement().isLocked)
            ids.push_back(dataId);
    return ids;
}

/// Sets one shown cosmetic when its entry is registered and unlocked.
template <class T, class Response>
void SetCosmetic(const Engine::RequestHandlerData& requestHandler, const Engine::RequestResponder<Response>& result,
                 const DataRegistry<T>& registry, std::int32_t dataId, void (ICharacterData::*set)(std::int32_t))
{
    // The registry fixes T and the responder fixes Response, so one body serves icons, frames and
    // titles. Response needs a message and a dataId member.
    Response response;
    Engine::Ref<Character> character = ServerRequestFrame::FindCharacter(requestHandler.connectionId);
    if (!character) {
        response.message = UITextKeys::UI_ERROR_NOT_LOGGED_IN;
        result(Engine::ResponseCode::Error, response);
        return;
    }
    auto found = registry.find(dataId);
    // The order matters: the end iterator and an empty entry must be ruled out before the lock
    // flag is read. The lock is tested here again because a client may send an id that was never
    // in its list. Unknown, empty and locked ids get the same answer.
    if (found == registry.end() || !found->second || found->second->UnlockRequirement().isLocked) {
        response.message = UITextKeys::UI_ERROR_INVALID_DATA;
        result(Engine::ResponseCode::Error, response);
        return;
    }
    ((*character).*set)(dataId);
    response.message = UITextKeys::NONE;
    response.dataId = dataId;
    result(Engine::ResponseCode::Success, response);
}

}  // namespace default_server_character_message_handlers

void DefaultServerCharacterMessageHandlers::HandleRequestIncreaseAttributeAmount(
    Engine::RequestHandlerData& requestHandler, const RequestIncreaseAttributeAmountMessage& request,
    Engine::RequestResponder<ResponseIncreaseAttributeAmountMessage> result)
{
    using namespace default_server_character_message_handlers;
    // The lambda captures the request by reference, so it is valid only while this handler is
    // running.
    ServerRequestFrame::Serve(
        requestHandler, result, nullptr, UITextKeys::NONE,
        [&](Character& character, UITextKeys& message) {
            // AddAttribute fills in the message when it refuses, and returning before the charge
            // leaves the stat points as they were.
            if (!PlayerCharacterDataExtensions::AddAttribute(character, message, request.dataId, 1, -1))
                return false;
            // The price is a flat one point per raise, whatever the attribute's value: 5 points
            // become 4.
            character.SetStatPoint(character.StatPoint() - 1);
            return true;
        },
        UITextKeys::NONE);
}

void DefaultServerCharacterMessageHandlers::HandleRequestIncreaseSkillLevel(
    Engine::RequestHandlerData& requestHandler, const RequestIncreaseSkillLevelMessage& request,
    Engine::RequestResponder<ResponseIncreaseSkillLevelMessage> result)
{
    using namespace default_server_character_message_handlers;
    ResponseIncreaseSkillLevelMessage response;
    Engine::Ref<Character> found = ServerRequestFrame::FindCharacter(requestHandler.connectionId);
    if (!found) {
        response.message = UITextKeys::UI_ERROR_NOT_LOGGED_IN;
        result(Engine::ResponseCode::Error, response);
        return;
    }
    Character& character = *found;
    UITextKeys message = UITextKeys::NONE;
    // This call raises the level itself. Everything below therefore sees the skill after the
    // raise, and a refusal returns before any cost is taken.
    if (!PlayerCharacterDataExtensions::AddSkill(character, message, request.dataId, 1, -1)) {
        response.message = message;
        result(Engine::ResponseCode::Error, response);
        return;
    }
    const std::int32_t index = CharacterDataExtensions::IndexOfSkill(character, request.dataId);
    const auto skill = GameInstance::Skills().find(request.dataId);
    // The index and the registry entry are both used below, so both must be valid first.
    if (index >= 0 && skill != GameInstance::Skills().end() && skill->second) {
        // The requirements of the level the skill had before this raise.
        const std::int32_t level = character.Skills().Get(index).level - 1;
        BaseSkill& data = *skill->second;
        character.SetSkillPoint(character.SkillPoint() - data.GetRequireCharacterSkillPoint(level));
        // This function takes a signed change, hence the minus sign; the two Decrease calls below
        // take the amounts as they are.
        PlayerCharacterDataExtensions::ChangeCharacterSoftCurrency(character,
                                                                   -data.GetRequireCharacterSoftCurrency(level));
        PlayerCharacterDataExtensions::DecreaseCurrencies(character, data.GetRequireCurrencyAmounts(level));
        CharacterDataExtensions::DecreaseItems(character, data.GetRequireItemAmounts(level));
        // The client follows the raise from the answer at once: it carries the skill, its new level and the points
        // left.
        response.dataId = request.dataId;
        response.skillLevel = character.Skills().Get(index).level;
        response.skillPoint = Engine::Numbers::ToInt(character.SkillPoint());
    }
    response.message = UITextKeys::NONE;
    result(Engine::ResponseCode::Success, response);
}

void DefaultServerCharacterMessageHandlers::HandleRequestRespawn(
    Engine::RequestHandlerData& requestHandler, const RequestRespawnMessage& request,
    Engine::RequestResponder<ResponseRespawnMessage> result)
{
    using namespace default_server_character_message_handlers;
    ServerRequestFrame::Serve(
        requestHandler, result, nullptr, UITextKeys::NONE,
        [&](Character& character, UITextKeys& message) {
            // Any health below 1 counts as dead here, so the test is not simply against zero.
            if (character.CurrentHp() >= 1) {
                message = UITextKeys::UI_ERROR_NOT_DEAD;
                return false;
            }
            const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
            // Without a game instance the handler falls back to a 3 second wait, a 60 second paid
            // period and no price.
            const std::int64_t allowDelay = instance ? instance->RespawnAllowDelay() : 3;
            const std::int64_t duration = instance ? instance->RespawnDuration() : 60;
            const std::int64_t price = instance ? instance->RespawnPrice() : 0;
            const std::int64_t elapsed = Engine::Time::UnixSeconds() - character.LastDeadTime();
            // Respawning is refused until the wait has fully passed. With a wait of 3, 2 seconds
            // after death leaves 1 and is refused, while 3 seconds leaves 0 and passes.
            if (allowDelay - elapsed >= 1) {
                message = UITextKeys::UI_ERROR_NOT_ALLOWED;
                return false;
            }
            // Only an early respawn costs hard currency. With a duration of 60, respawning after
            // 59 seconds is charged and after 60 seconds is free.
            if (duration - elapsed >= 1) {
                // The balance is tested before anything changes, so a player who cannot pay stays
                // dead with the currency untouched. A price of 0 skips the test.
                if (price >= 1 && character.UserCurrencies().hardCurrency < price) {
                    message = UITextKeys::UI_ERROR_NOT_ENOUGH_HARD_CURRENCY;
                    return false;
                }
                // The change is signed, so the price is passed negated.
                if (const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers())
                    users->ChangeUserHardCurrency(character.UserId(), -price);
            }
            // Respawning comes last, once the checks have passed. The option from the request is
            // handed on without being looked at here.
            if (const Engine::Ref<IServerPlayerHandlers>& players = GameInstance::ServerPlayerHandlers())
                players->Respawn(request.option, character);
            return true;
        },
        UITextKeys::NONE);
}

void DefaultServerCharacterMessageHandlers::HandleRequestAvailableIcons(
    Engine::RequestHandlerData&, const Engine::EmptyMessage&,
    Engine::RequestResponder<ResponseAvailableIconsMessage> result)
{
    ResponseAvailableIconsMessage response;
    // The list is rebuilt from the registry on each request, so a change to an entry's lock flag
    // shows in the next answer.
    response.iconIds = default_server_character_message_handlers::UnlockedIds(GameInstance::PlayerIcons());
    result(Engine::ResponseCode::Success, response);
}

void DefaultServerCharacterMessageHandlers::HandleRequestAvailableFrames(
    Engine::RequestHandlerData&, const Engine::EmptyMessage&,
    Engine::RequestResponder<ResponseAvailableFramesMessage> result)
{
    ResponseAvailableFramesMessage response;
    response.frameIds = default_server_character_message_handlers::UnlockedIds(GameInstance::PlayerFrames());
    result(Engine::ResponseCode::Success, response);
}

void DefaultServerCharacterMessageHandlers::HandleRequestAvailableTitles(
    Engine::RequestHandlerData&, const Engine::EmptyMessage&,
    Engine::RequestResponder<ResponseAvailableTitlesMessage> result)
{
    ResponseAvailableTitlesMessage response;
    response.titleIds = default_server_character_message_handlers::UnlockedIds(GameInstance::PlayerTitles());
    result(Engine::ResponseCode::Success, response);
}

void DefaultServerCharacterMessageHandlers::HandleRequestSetIcon(
    Engine::RequestHandlerData& requestHandler, const RequestSetIconMessage& request,
    Engine::RequestResponder<ResponseSetIconMessage> result)
{
    // The member pointer decides which field of the character is written. It must match the
    // registry passed beside it, since data ids are plain integers and the compiler cannot catch a
    // mix-up.
    default_server_character_message_handlers::SetCosmetic(requestHandler, result, GameInstance::PlayerIcons(),
                                                           request.dataId, &ICharacterData::SetIconDataId);
}

void DefaultServerCharacterMessageHandlers::HandleRequestSetFrame(
    Engine::RequestHandlerData& requestHandler, const RequestSetFrameMessage& request,
    Engine::RequestResponder<ResponseSetFrameMessage> result)
{
    default_server_character_message_handlers::SetCosmetic(requestHandler, result, GameInstance::PlayerFrames(),
                                                           request.dataId, &ICharacterData::SetFrameDataId);
}

// As with icons and frames, a refused title leaves the one currently shown in place.
void DefaultServerCharacterMessageHandlers::HandleRequestSetTitle(
    Engine::RequestHandlerData& requestHandler, const RequestSetTitleMessage& request,
    Engine::RequestResponder<ResponseSetTitleMessage> result)
{
    default_server_character_message_handlers::SetCosmetic(requestHandler, result, GameInstance::PlayerTitles(),
                                                           request.dataId, &ICharacterData::SetTitleDataId);
}

}  // namespace Korvane

DESCRIBE(Korvane::DefaultServerCharacterMessageHandlers, Engine::Component);
