/*
 * Runs the menu for acting on another player: inviting to a party or guild, dealing, duelling and
 * looking at their vending. The target is either a live entity or a plain character record, and
 * UpdateUI decides from it, together with the player's own party and guild, which groups of
 * buttons to show. Invitations go through SocialMemberActions with just the target's id and hide
 * the menu from their callback. Dealing and duelling need the live entity, are sent through the
 * playing character's components, and hide the menu at once.
 */
#include "client/ui/social/ui_player_activate_menu.h"

#include "client/ui/character/ui_character.h"
#include "client/ui/scenes/base_ui_scene_gameplay.h"
#include "client/ui/social/social_member_actions.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_dealing_component.h"
#include "game/entities/player/player_character_dueling_component.h"
#include "game/instance/game_instance.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"
#include "game/rules/social_character_data.h"

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIPlayerActivateMenu,
                            FIELDS(uiAnotherCharacter, partyInviteObjects, autoCreatePartyIfNotCreated,
                                   guildInviteObjects, dealObjects, duelObjects, vendingObjects),
                            METHODS(OnClickSendPartyInvitation, OnClickSendGuildInvitation, OnClickSendDealingRequest,
                                    OnClickSendDuelingRequest, OnClickVending));

namespace Korvane {

namespace ui_player_activate_menu_cpp {

void SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

// The invitation actions take a whole member record, but a target is known here only by its id, so
// the other fields keep their defaults.
SocialCharacterData Member(const std::string& id)
{
    SocialCharacterData member;
    member.id = id;
    return member;
}

}  // namespace ui_player_activate_menu_cpp

// The live entity wins over the record when both are set. The result is null when neither is
// there, which callers must expect, as an entity can disappear while the menu is open.
IPlayerCharacterData* PlayerActivateTarget::Get() const
{
    if (entity)
        return entity.Get();
    return record.get();
}

void UIPlayerActivateMenu::OnEnable()
{
    SelectionEntryBase::OnEnable();
    // Keeps one menu on screen at a time by hiding every other visible one as this one is enabled.
    // The comparison with this stops the menu from closing itself.
    for (const Engine::Ref<UIPlayerActivateMenu>& other : Engine::FindObjectsOfType<UIPlayerActivateMenu>())
        if (other && other.Get() != this && other->IsVisible())
            other->Hide();
}

void UIPlayerActivateMenu::UpdateData()
{
    if (!uiAnotherCharacter)
        return;
    // Set before SetData so that the character display already knows it is showing someone else
    // when the data arrives.
    uiAnotherCharacter->SetNotForOwningCharacter(true);
    if (Data().entity)
        uiAnotherCharacter->SetData(CharacterDataHandle(Data().entity));
    else if (Data().record)
        uiAnotherCharacter->SetData(CharacterDataHandle(Data().record));
}

void UIPlayerActivateMenu::UpdateUI()
{
    using ui_player_activate_menu_cpp::SetAll;
    IPlayerCharacterData* target = Data().Get();
    // A target that has vanished closes the menu, and the return keeps the checks below from
    // reading a null target.
    if (!target) {
        Hide();
        return;
    }
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    const std::string playingId = playing ? playing->Id() : std::string();
    const std::shared_ptr<PartyData>& party = GameInstance::JoinedParty();
    // With auto-create on, the buttons show regardless of either side's party. With it off, the
    // target must have no party (an id below 1) and the player must be in one that lets them
    // invite: a target with party id 0 qualifies, one with id 7 does not.
    SetAll(partyInviteObjects,
           autoCreatePartyIfNotCreated || (target->PartyId() < 1 && party && party->CanInvite(playingId)));
    const std::shared_ptr<GuildData>& guild = GameInstance::JoinedGuild();
    // There is no auto-create for guilds, so the player always needs a guild that allows them to
    // invite.
    SetAll(guildInviteObjects, target->GuildId() < 1 && guild && guild->CanInvite(playingId));
    const Engine::Ref<BasePlayerCharacterEntity>& entity = Data().entity;
    // Dealing and duelling address the target by its object id, which only a live entity has, so a
    // target known just by its record does not get these buttons.
    SetAll(dealObjects, static_cast<bool>(entity));
    SetAll(duelObjects, static_cast<bool>(entity));
    SetAll(vendingObjects, entity && entity->IsVendingStarted());
}

void UIPlayerActivateMenu::OnClickSendPartyInvitation()
{
    if (!Data())
        return;
    // The id of the player clicked now; the menu's target may change or die before an answer comes.
    const std::string targetId = Data().Get()->Id();
    // A player without a party, with auto-create off, sends nothing and the menu stays open.
    if (GameInstance::JoinedParty())
        ProceedPartyInvitation(targetId);
    else if (autoCreatePartyIfNotCreated)
        ProceedPartyCreateBeforeInvite(targetId);
}

// The invitation waits for the callback of the create request, because there must be a party to
// invite into. The id is captured by value, as the referenced string belongs to a caller that has
// returned by then.
void UIPlayerActivateMenu::ProceedPartyCreateBeforeInvite(const std::string& targetId)
{
    const Engine::Ref<UIPlayerActivateMenu> self = Engine::RefTo(*this);
    SocialMemberActions::Run(SocialMemberActions::Action::CreateParty, SocialCharacterData{}, [self, targetId] {
        if (self)
            self->ProceedPartyInvitation(targetId);
    });
}

void UIPlayerActivateMenu::ProceedPartyInvitation(const std::string& targetId)
{
    const Engine::Ref<UIPlayerActivateMenu> self = Engine::RefTo(*this);
    // The menu is hidden from the callback and not here, so it stays visible while the request is
    // pending.
    SocialMemberActions::Run(SocialMemberActions::Action::SendPartyInvitation,
                             ui_player_activate_menu_cpp::Member(targetId), [self] {
                                 if (self)
                                     self->Hide();
                             });
}

void UIPlayerActivateMenu::OnClickSendGuildInvitation()
{
    if (!Data())
        return;
    const Engine::Ref<UIPlayerActivateMenu> self = Engine::RefTo(*this);
    SocialMemberActions::Run(SocialMemberActions::Action::SendGuildInvitation,
                             ui_player_activate_menu_cpp::Member(Data().Get()->Id()), [self] {
                                 if (self)
                                     self->Hide();
                             });
}

void UIPlayerActivateMenu::OnClickSendDealingRequest()
{
    // One local Ref serves both the test and the call. The menu hides even when the target, the
    // playing character or its dealing component is missing and nothing was sent.
    const Engine::Ref<BasePlayerCharacterEntity> target = Data().entity;
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    if (target && playing && playing->Dealing)
        playing->Dealing->CallCmdSendDealingRequest(target->GetObjectId());
    Hide();
}

void UIPlayerActivateMenu::OnClickSendDuelingRequest()
{
    const Engine::Ref<BasePlayerCharacterEntity> target = Data().entity;
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    if (target && playing && playing->Dueling)
        playing->Dueling->CallCmdSendDuelingRequest(target->GetObjectId());
    Hide();
}

// Only asks the gameplay scene to show the target's vending. Unlike dealing and duelling, it sends
// no command itself and does not hide the menu.
void UIPlayerActivateMenu::OnClickVending()
{
    const Engine::Ref<BasePlayerCharacterEntity> target = Data().entity;
    if (!target)
        return;
    if (const Engine::Ref<BaseUISceneGameplay> scene = BaseUISceneGameplay::Singleton())
        scene->ShowVending(target);
}

void UIPlayerActivateMenu::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    uiAnotherCharacter = nullptr;
    partyInviteObjects.clear();
    guildInviteObjects.clear();
    dealObjects.clear();
    duelObjects.clear();
    vendingObjects.clear();
}

}  // namespace Korvane
