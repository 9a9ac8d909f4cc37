/*
 * Decides whether a party action is allowed and answers with an error key or with the party
 * concerned. Rules about the character's own party start from a shared lookup, while the
 * invitation rules take the party by id or as a record already at hand, the first form finding the
 * record and passing it to the second. Each rule returns at its first failed check, so the order
 * of the checks decides which key a client sees when several things are wrong. Nothing is written
 * to the party here; carrying out the action is left to the caller.
 */
#include "game/network/server/server_party_handlers_extensions.h"

#include "game/character/player_character_data.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_handlers.h"
#include "game/rules/party_data.h"

namespace Korvane {

namespace server_party_handlers_extensions_cpp {

// A refusal carries just the key, with no party id or record.
ValidatePartyRequestResult PartyFail(UITextKeys key)
{
    return ValidatePartyRequestResult(false, key);
}

// Reads the id from the record, so the party must not be null; the rules call this only after
// testing for that.
ValidatePartyRequestResult PartyPass(const std::shared_ptr<PartyData>& party)
{
    return ValidatePartyRequestResult(true, UITextKeys::NONE, party->id, party);
}

/// The character's own party, or none when it is not joined.
std::shared_ptr<PartyData> JoinedParty(const IServerPartyHandlers& handlers, const IPlayerCharacterData& character)
{
    std::shared_ptr<PartyData> party;
    // An id below 1 stands for no party and never reaches the handlers. The final test catches a
    // lookup that succeeds but yields an empty pointer.
    if (character.PartyId() < 1 || !handlers.TryGetParty(character.PartyId(), party) || !party)
        return nullptr;
    return party;
}

}  // namespace server_party_handlers_extensions_cpp

namespace ServerPartyHandlersExtensions {

using server_party_handlers_extensions_cpp::JoinedParty;
using server_party_handlers_extensions_cpp::PartyFail;
using server_party_handlers_extensions_cpp::PartyPass;

// The id on the character is enough here, with no lookup. A character that still holds the id of a
// party that cannot be found is therefore refused as well.
ValidatePartyRequestResult CanCreateParty(const IPlayerCharacterData& playerCharacter)
{
    if (playerCharacter.PartyId() >= 1)
        return PartyFail(UITextKeys::UI_ERROR_JOINED_ANOTHER_PARTY);
    return ValidatePartyRequestResult(true, UITextKeys::NONE);
}

ValidatePartyRequestResult CanChangePartyLeader(const IServerPartyHandlers& handlers,
                                                const IPlayerCharacterData& playerCharacter,
                                                const std::string& memberId)
{
    std::shared_ptr<PartyData> party = JoinedParty(handlers, playerCharacter);
    if (!party)
        return PartyFail(UITextKeys::UI_ERROR_NOT_JOINED_PARTY);
    if (!party->IsLeader(playerCharacter.Id()))
        return PartyFail(UITextKeys::UI_ERROR_NOT_PARTY_LEADER);
    // Asked before membership, so choosing the present leader again is reported as such. By this
    // point the caller is known to lead, so this is also the answer when it names itself.
    if (party->IsLeader(memberId))
        return PartyFail(UITextKeys::UI_ERROR_ALREADY_IS_PARTY_LEADER);
    if (!party->IsMember(memberId))
        return PartyFail(UITextKeys::UI_ERROR_CHARACTER_NOT_JOINED_PARTY);
    return PartyPass(party);
}

ValidatePartyRequestResult CanChangePartySetting(const IServerPartyHandlers& handlers,
                                                 const IPlayerCharacterData& playerCharacter)
{
    std::shared_ptr<PartyData> party = JoinedParty(handlers, playerCharacter);
    if (!party)
        return PartyFail(UITextKeys::UI_ERROR_NOT_JOINED_PARTY);
    if (!party->IsLeader(playerCharacter.Id()))
        return PartyFail(UITextKeys::UI_ERROR_NOT_PARTY_LEADER);
    return PartyPass(party);
}

ValidatePartyRequestResult CanSendPartyInvitation(const IServerPartyHandlers& handlers,
                                                  const IPlayerCharacterData& inviterCharacter,
                                                  const IPlayerCharacterData& inviteeCharacter)
{
    std::shared_ptr<PartyData> party = JoinedParty(handlers, inviterCharacter);
    if (!party)
        return PartyFail(UITextKeys::UI_ERROR_NOT_JOINED_PARTY);
    // The right to invite is asked of the party by character id, so it need not be limited to the
    // leader as the setting change above is.
    if (!party->CanInvite(inviterCharacter.Id()))
        return PartyFail(UITextKeys::UI_ERROR_CANNOT_SEND_PARTY_INVITATION);
    if (inviteeCharacter.PartyId() >= 1)
        return PartyFail(UITextKeys::UI_ERROR_CHARACTER_JOINED_ANOTHER_PARTY);
    return PartyPass(party);
}

ValidatePartyRequestResult CanAcceptPartyInvitation(const IServerPartyHandlers& handlers, std::int32_t partyId,
                                                    const IPlayerCharacterData& inviteeCharacter)
{
    std::shared_ptr<PartyData> party;
    // Only the lookup happens here; every rule about the invitation itself stays in the overload
    // below, so both entry points give the same answers.
    if (partyId < 1 || !handlers.TryGetParty(partyId, party) || !party)
        return PartyFail(UITextKeys::UI_ERROR_PARTY_NOT_FOUND);
    return CanAcceptPartyInvitation(handlers, party, inviteeCharacter);
}

ValidatePartyRequestResult CanAcceptPartyInvitation(const IServerPartyHandlers& handlers,
                                                    const std::shared_ptr<PartyData>& party,
                                                    const IPlayerCharacterData& inviteeCharacter)
{
    // Repeated from the id overload because this one can also be called directly, and the next
    // check reads the party's id.
    if (!party)
        return PartyFail(UITextKeys::UI_ERROR_PARTY_NOT_FOUND);
    // The invitation must match both this party and this character. It is tested before room and
    // membership, so a character that was not invited does not learn that the party is full.
    if (!handlers.HasPartyInvitation(party->id, inviteeCharacter.Id()))
        return PartyFail(UITextKeys::UI_ERROR_PARTY_INVITATION_NOT_FOUND);
    if (inviteeCharacter.PartyId() >= 1)
        return PartyFail(UITextKeys::UI_ERROR_JOINED_ANOTHER_PARTY);
    // There must be room for one more: with a maximum of 5, a party of 4 passes and a party of 5
    // is refused.
    if (party->CountMember() >= party->MaxMember())
        return PartyFail(UITextKeys::UI_ERROR_PARTY_MEMBER_REACHED_LIMIT);
    return PartyPass(party);
}

ValidatePartyRequestResult CanDeclinePartyInvitation(const IServerPartyHandlers& handlers, std::int32_t partyId,
                                                     const IPlayerCharacterData& inviteeCharacter)
{
    std::shared_ptr<PartyData> party;
    if (partyId < 1 || !handlers.TryGetParty(partyId, party) || !party)
        return PartyFail(UITextKeys::UI_ERROR_PARTY_NOT_FOUND);
    return CanDeclinePartyInvitation(handlers, party, inviteeCharacter);
}

// Asks only for the party and the invitation. A full party, or an invitee who has since joined
// another one, does not stop the refusal.
ValidatePartyRequestResult CanDeclinePartyInvitation(const IServerPartyHandlers& handlers,
                                                     const std::shared_ptr<PartyData>& party,
                                                     const IPlayerCharacterData& inviteeCharacter)
{
    if (!party)
        return PartyFail(UITextKeys::UI_ERROR_PARTY_NOT_FOUND);
    if (!handlers.HasPartyInvitation(party->id, inviteeCharacter.Id()))
        return PartyFail(UITextKeys::UI_ERROR_PARTY_INVITATION_NOT_FOUND);
    return PartyPass(party);
}

ValidatePartyRequestResult CanKickMemberFromParty(const IServerPartyHandlers& handlers,
                                                  const IPlayerCharacterData& playerCharacter,
                                                  const std::string& memberId)
{
    std::shared_ptr<PartyData> party = JoinedParty(handlers, playerCharacter);
    if (!party)
        return PartyFail(UITextKeys::UI_ERROR_NOT_JOINED_PARTY);
    // The leader is protected before the kicker's rights are looked at, so a leader who names
    // itself gets this key and not the one for kicking yourself.
    if (party->IsLeader(memberId))
        return PartyFail(UITextKeys::UI_ERROR_CANNOT_KICK_PARTY_LEADER);
    if (!party->CanKick(playerCharacter.Id()))
        return PartyFail(UITextKeys::UI_ERROR_CANNOT_KICK_PARTY_MEMBER);
    // Reached by a character that may kick but does not lead; going away by one's own wish is
    // covered by CanLeaveParty.
    if (memberId == playerCharacter.Id())
        return PartyFail(UITextKeys::UI_ERROR_CANNOT_KICK_YOURSELF_FROM_PARTY);
    // Unlike the guild rule, no ranks are compared: whoever may kick can remove any member but the
    // leader and itself.
    if (!party->IsMember(memberId))
        return PartyFail(UITextKeys::UI_ERROR_CHARACTER_NOT_JOINED_PARTY);
    return PartyPass(party);
}

// The leader may leave too, as being in a party is all that is asked.
ValidatePartyRequestResult CanLeaveParty(const IServerPartyHandlers& handlers,
                                         const IPlayerCharacterData& playerCharacter)
{
    std::shared_ptr<PartyData> party = JoinedParty(handlers, playerCharacter);
    if (!party)
        return PartyFail(UITextKeys::UI_ERROR_NOT_JOINED_PARTY);
    return PartyPass(party);
}

}  // namespace ServerPartyHandlersExtensions

}  // namespace Korvane
