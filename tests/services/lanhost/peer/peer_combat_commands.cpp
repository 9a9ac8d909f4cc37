/*
 * Runs the test peer's combat commands: giving items, telling damage as it happens, remembering
 * attack seeds and sending crafted hit reports. RunCombatCommand picks the handler from the first
 * word, and the handlers look their targets up among the live scene objects and reply through
 * Answer. The watch-damage listener goes on sending events through Say after its command has been
 * answered. Hit reports need a seed that SeedWatch has seen, and it is created on first use, so
 * remember-seeds has to come before the attack and report-hit after it.
 */
#include "peer.h"

#include "engine/scene/component.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_item.h"
#include "game/data/items/base_item.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/damage_info_extensions.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/combat/default_character_attack_component.h"
#include "game/entities/combat/hit_register_data.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/character_item_stacking.h"
#include "game/rules/gameplay_rule_types.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace DravelPeer {
namespace peer_combat_commands_cpp {

using Json = nlohmann::ordered_json;

// Compares the item's own Id rather than the table key, walking the table until the first match.
// An unknown id gives an empty Ref, which the caller must test before dereferencing.
Engine::Ref<Korvane::BaseItem> ItemById(const std::string& id)
{
    for (const auto& [dataId, item] : Korvane::GameInstance::Items())
        if (item && item->Id() == id)
            return item;
    return {};
}

/// `give NAME ITEM AMOUNT`, on the host: puts items into that player's bag on the server, which tells its owner.
void Give(const std::vector<std::string>& words)
{
    // The word count is tested before words[3] is read, so a short command leaves the amount empty
    // and ends in the usage answer. An amount of 0 parses but fails the lower bound of 1 on the
    // next line.
    const std::optional<long> amount = words.size() == 4 ? Whole(words[3]) : std::nullopt;
    if (!amount || *amount < 1)
        return Answer("give", false, "usage: give NAME ITEM AMOUNT");
    const Engine::Ref<Korvane::BaseItem> item = ItemById(words[2]);
    if (!item)
        return Answer("give", false, "no such item");
    for (const auto& player : Engine::FindObjectsOfType<Korvane::BasePlayerCharacterEntity>())
        if (player && player->CharacterName() == words[1]) {
            // The bag is changed directly instead of through a request, so the command is refused
            // where this instance is not the server for that player.
            if (!player->IsServer())
                return Answer("give", false, "only the host gives");
            const bool given = Korvane::CharacterDataExtensions::IncreaseItems(
                player->NonEquipItems(), Korvane::CharacterItem::Create(*item, 1, static_cast<int32_t>(*amount)));
            return Answer("give", given);
        }
    Answer("give", false, "no such player");
}

// A single static object owns the damage listeners. RemoveListeners finds them by this owner,
// which is why adding and removing must both go through here.
Engine::Object& Listener()
{
    static Engine::Object listener;
    return listener;
}

/// `watch-damage ID`: tells every damage that character takes here as a `damage` line, with the hit box it struck and
/// whether the rule's roll let the hit miss (it then takes nothing).
void WatchDamage(const std::vector<std::string>& words)
{
    const std::optional<long> id = words.size() == 2 ? Whole(words[1]) : std::nullopt;
    if (!id)
        return Answer("watch-damage", false, "usage: watch-damage ID");
    for (const auto& character : Engine::FindObjectsOfType<Korvane::BaseCharacterEntity>())
        if (character && character->GetObjectId() == static_cast<std::uint32_t>(*id)) {
            // The lambda outlives the loop, so it holds its own Ref to the character. It tests
            // that Ref on each event and tells hp as 0 when it is empty.
            const Engine::Ref<Korvane::BaseCharacterEntity> watched = character;
            // Watched again, it still tells each damage once.
            character->onReceivedDamage.RemoveListeners(Listener());
            character->onReceivedDamage.AddListener(
                Listener(),
                [watched, id = *id](Korvane::HitBoxPosition part, Engine::Vec3, auto, Korvane::CombatAmountType type,
                                    int32_t amount, const auto&, auto, int32_t, const auto&, bool overTime) {
                    Say(Json{{"event", "damage"},
                             {"target", id},
                             {"part", static_cast<int>(part)},
                             {"amount", amount},
                             {"miss", type == Korvane::CombatAmountType::Miss},
                             {"overTime", overTime},
                             {"hp", watched ? watched->CurrentHp() : 0}}
                            .dump());
                });
            return Answer("watch-damage", true);
        }
    Answer("watch-damage", false, "no such character in view");
}

/// Keeps the seed of the playing character's last attack, which a hit report names: the action forgets it when it
/// ends.
class SeedWatch : public Engine::Component {
public:
    // Empty until an attack has been seen. Update overwrites it but never clears it, so the seed
    // is still there once the attack's own state is gone.
    std::optional<int32_t> lastSeed;

protected:
    void Update() override
    {
        const Engine::Ref<Korvane::BasePlayerCharacterEntity> self = Korvane::GameInstance::PlayingCharacterEntity();
        if (!self)
            return;
        // The cast gives an empty Ref when the character uses another kind of attack component,
        // hence the test before the state is read.
        const auto attack = self->AttackComponent.As<Korvane::DefaultCharacterAttackComponent>();
        if (attack && attack->SimulateState())
            lastSeed = attack->SimulateState()->SimulateSeed;
    }
};

// Creates the watcher on the first call and returns the same one afterwards. Its scene object is
// kept across scene loads, so a remembered seed survives a map change.
SeedWatch& Seeds()
{
    static Engine::Ref<SeedWatch> watch;
    if (!watch) {
        Engine::SceneObject& object = Engine::CreateObject("Peer Seeds");
        Engine::SceneManager::KeepAcrossLoads(object);
        watch = Engine::RefTo(object.AddComponent<SeedWatch>());
    }
    return *watch;
}

/// `report-hit ID replay|forged|spread`: the guest sends the server a hit report on that character's body that no
/// honest client sends now: the first pellet of its last attack again, one of an attack it never made, or a pellet
/// beyond what its weapon launches.
void ReportHit(const std::vector<std::string>& words)
{
    const std::optional<long> id = words.size() == 3 ? Whole(words[1]) : std::nullopt;
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> self = Korvane::GameInstance::PlayingCharacterEntity();
    if (!id || !self)
        return Answer("report-hit", false, "usage: report-hit ID replay|forged|spread, while playing");
    // If remember-seeds was not sent, this call creates the watcher itself; it has had no Update
    // yet, so the command is refused here.
    if (!Seeds().lastSeed)
        return Answer("report-hit", false, "no attack seen since remember-seeds");
    // The loops do not stop at a match, so with several body boxes the last one visited is used.
    Engine::Ref<Korvane::DamageableHitBox> body;
    for (const auto& character : Engine::FindObjectsOfType<Korvane::BaseCharacterEntity>())
        if (character && character->GetObjectId() == static_cast<std::uint32_t>(*id))
            for (const auto& box : character->GetComponentsInChildren<Korvane::DamageableHitBox>())
                if (box && box->position == Korvane::HitBoxPosition::Body)
                    body = box;
    if (!body)
        return Answer("report-hit", false, "no body hit box on that character");
    const glm::vec3 from = self->AimPosition().position;
    const glm::vec3 to = body->Bounds().center;
    Korvane::HitRegisterData hit;
    hit.SimulateSeed = *Seeds().lastSeed;
    // Each mode alters at most one field. With a last seed of 1000, replay sends 1000 unchanged,
    // forged sends 8777, and spread keeps 1000 but sets SpreadIndex to 200. An unknown mode
    // returns before anything is sent.
    if (words[2] == "forged")
        hit.SimulateSeed += 7777;
    else if (words[2] == "spread")
        hit.SpreadIndex = 200;
    else if (words[2] != "replay")
        return Answer("report-hit", false, "replay, forged or spread");
    hit.LaunchTimestamp = Korvane::DamageInfoExtensions::GetNetworkTime(*self);
    hit.Origin = from;
    // Normalizing a zero vector gives no usable direction, so points closer than 0.001 fall back
    // to +Z. From (1, 1, 0) to (4, 1, 4) the difference is (3, 0, 4) with length 5, giving (0.6,
    // 0, 0.8).
    hit.Direction =
        Korvane::DirectionVector3(glm::length(to - from) > 0.001f ? glm::normalize(to - from) : glm::vec3(0, 0, 1));
    // Launch and hit carry the same time, so the report describes a shot with no travel time.
    hit.HitTimestamp = hit.LaunchTimestamp;
    hit.HitObjectId = static_cast<Engine::ObjectId>(*id);
    hit.HitBoxIndex = body->Index();
    hit.HitOrigin = to;
    self->CallCmdPerformHitRegValidation(hit);
    Answer("report-hit", true);
}

}  // namespace peer_combat_commands_cpp

// Reads words[0] unchecked, so words must not be empty. The handlers return nothing; the comma
// operator turns each call into true, which means the command was recognized, not that it
// succeeded.
bool RunCombatCommand(const std::vector<std::string>& words)
{
    using namespace peer_combat_commands_cpp;
    if (words[0] == "give")
        return Give(words), true;
    if (words[0] == "watch-damage")
        return WatchDamage(words), true;
    // The call to Seeds() is the whole work of this command: it brings the watcher into being so
    // that later attacks are recorded.
    if (words[0] == "remember-seeds")
        return Seeds(), Answer("remember-seeds", true), true;
    if (words[0] == "report-hit")
        return ReportHit(words), true;
    return false;
}

}  // namespace DravelPeer
