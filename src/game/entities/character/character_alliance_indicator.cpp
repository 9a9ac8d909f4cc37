/*
 * Switches a set of marker objects on or off according to how the character above it relates to
 * the one the local player is playing. It listens for a change of playing character and for that
 * character's recache, and either one sets up the periodic check again. Each check hides the
 * markers first and then shows those that apply, so leaving early means nothing is shown.
 */
#include "game/entities/character/character_alliance_indicator.h"

#include "game/character/player_character_data.h"
#include "game/entities/character/base_character_entity.h"
#include "game/instance/game_instance.h"

#include "engine/base/describe.h"
#include "engine/net/network_identity.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <vector>

namespace Korvane {

namespace character_alliance_indicator {

/// The local player's character when the playing record is that entity itself.
Engine::Ref<BaseCharacterEntity> PlayingCharacterEntity(const std::shared_ptr<IPlayerCharacterData>& playing)
{
    // The cast also gives null for an empty record, so callers may pass one.
    auto* entity = dynamic_cast<BaseCharacterEntity*>(playing.get());
    return entity ? Engine::Ref<BaseCharacterEntity>(*entity) : Engine::Ref<BaseCharacterEntity>();
}

void SetShown(const Engine::Ref<Engine::SceneObject>& marker, bool shown)
{
    if (marker)
        marker->SetActive(shown);
}

}  // namespace character_alliance_indicator

void CharacterAllianceIndicator::Start()
{
    _characterEntity = GetComponentInParent<BaseCharacterEntity>(true);
    GameInstance::OnSetPlayingCharacterEvent().AddListener(*this, &CharacterAllianceIndicator::OnSetPlayingCharacter);
    // The event only reports later changes, so the character already being played is handled here
    // by hand.
    OnSetPlayingCharacter(GameInstance::PlayingCharacter());
}

void CharacterAllianceIndicator::OnDestroy()
{
    GameInstance::OnSetPlayingCharacterEvent().RemoveListener(*this,
                                                              &CharacterAllianceIndicator::OnSetPlayingCharacter);
    // An empty record takes the listener off the last playing character and clears
    // `_previousEntity`, so no recache reaches this object after it is destroyed.
    OnSetPlayingCharacter({});
    _characterEntity = nullptr;
    CancelUpdating();
}

void CharacterAllianceIndicator::OnSetPlayingCharacter(const std::shared_ptr<IPlayerCharacterData>& playingCharacter)
{
    // The old character is unhooked before the reference is replaced; otherwise its recaches would
    // still call in here.
    if (_previousEntity)
        _previousEntity->onRecached.RemoveListener(*this, &CharacterAllianceIndicator::OnPlayingCharacterRecached);
    _previousEntity = character_alliance_indicator::PlayingCharacterEntity(playingCharacter);
    if (_previousEntity) {
        _previousEntity->onRecached.AddListener(*this, &CharacterAllianceIndicator::OnPlayingCharacterRecached);
        SetupUpdating();
    }
}

void CharacterAllianceIndicator::OnPlayingCharacterRecached()
{
    SetupUpdating();
}

void CharacterAllianceIndicator::UpdateIndicator()
{
    using character_alliance_indicator::SetShown;
    if (!_characterEntity) {
        CancelUpdating();
        // Nothing below may run after this, since it dereferences `_characterEntity`.
        Engine::Destroy(*this);
        return;
    }
    const std::vector<Engine::Ref<Engine::SceneObject>> markers{
        owningIndicator, allyIndicator, partyMemberIndicator, guildMemberIndicator, enemyIndicator, neutralIndicator};
    for (const Engine::Ref<Engine::SceneObject>& marker : markers)
        SetShown(marker, false);

    BaseCharacterEntity& character = *_characterEntity;
    if (!character.IsClient())
        return;
    // On a peer that is both server and client, a character without subscribers keeps its markers
    // hidden.
    if (character.IsServer()) {
        Engine::Ref<Engine::NetworkIdentity> identity = character.Identity();
        if (!identity || identity->SubscriberCount() == 0)
            return;
    }
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    Engine::Ref<BaseCharacterEntity> local = character_alliance_indicator::PlayingCharacterEntity(playing);
    // From here on `playing` cannot be null, because `local` was cast from it.
    if (!local)
        return;
    if (glm::distance(character.GetTransform().Position(), local->GetTransform().Position()) > updateWithinRange)
        return;

    const EntityInfo localInfo = local->GetInfo();
    const EntityInfo info = character.GetInfo();
    SetShown(owningIndicator, local == _characterEntity);
    SetShown(allyIndicator, character.IsAlly(localInfo));
    // Ids below 1 count as no party. Without that test two characters with party id 0 would match
    // as members; the guild test below works the same way.
    SetShown(partyMemberIndicator, info.PartyId >= 1 && info.PartyId == playing->PartyId());
    SetShown(guildMemberIndicator, info.GuildId >= 1 && info.GuildId == playing->GuildId());
    SetShown(enemyIndicator, character.IsEnemy(localInfo));
    SetShown(neutralIndicator, character.IsNeutral(localInfo));
}

}  // namespace Korvane

DESCRIBE(Korvane::CharacterAllianceIndicator, Korvane::BasePeriodicMethodRepeater,
         FIELDS(owningIndicator, allyIndicator, partyMemberIndicator, guildMemberIndicator, enemyIndicator,
                neutralIndicator, updateWithinRange));
