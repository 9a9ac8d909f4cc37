// The peer's commands for moving in every way a player can (keys held, jumps, ladders), for a client that reports a
// move it could not have made, for the host's movement mode and the host's hand on a character's needs, and the
// `state` line that tells what each side knows of every character's movement, bag, buffs and immunity.
#include "peer.h"

#include "engine/base/time.h"
#include "engine/net/network_identity.h"
#include "engine/scene/component.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/character_buff.h"
#include "game/core/movement_state.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/character_ladder_component.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/monster/monster_activity_component.h"
#include "game/entities/movement/character_controller_entity_movement.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/client_handlers.h"
#include "game/network/records/character_request_records.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace DravelPeer {
namespace peer_movement_commands_cpp {

using Json = nlohmann::ordered_json;

// Every answer carries the same four keys, with an empty detail on plain success, so a reader can
// wait for the command name and then look at ok.
void Reply(const std::string& command, bool ok, const std::string& detail = {})
{
    Say(Json{{"event", "answer"}, {"command", command}, {"ok", ok}, {"detail", detail}}.dump());
}

// Accepts a word only if all of it is a finite number. "1.5" gives 1.5, while "1.5m" is refused
// for its last character and "nan" or "inf" by the finiteness test, which keeps such values out of
// positions and directions.
std::optional<float> Value(const std::string& word)
{
    try {
        std::size_t used = 0;
        const float value = std::stof(word, &used);
        if (used == word.size() && std::isfinite(value))
            return value;
    } catch (const std::exception&) {}
    return std::nullopt;
}

Json Vec(glm::vec3 v)
{
    return Json::array({v.x, v.y, v.z});
}

/// A key held down: the controller would call KeyMovement every frame while it is; this does the same until
/// released, in world directions.
class HeldKeys : public Engine::Component {
public:
    glm::vec3 direction{0.0f};
    Korvane::MovementState state = Korvane::MovementState::None;
    // The switch for the whole component: direction and state keep their last values after a
    // release and count only while this is true.
    bool holding = false;

protected:
    // Asks for the playing character each frame instead of storing it, since this component
    // survives scene loads and a character may not. With no character the frame is skipped and the
    // keys stay held.
    void Update() override
    {
        const Engine::Ref<Korvane::BasePlayerCharacterEntity> self = Korvane::GameInstance::PlayingCharacterEntity();
        if (holding && self)
            self->KeyMovement(direction, state);
    }
};

// Creates the holder on first use and returns the same one afterwards, so a new key command
// replaces what was held instead of adding a second holder. Its object is kept across loads, so
// held keys last from one scene to the next.
HeldKeys& Keys()
{
    static Engine::Ref<HeldKeys> keys;
    if (!keys) {
        Engine::SceneObject& object = Engine::CreateObject("Peer Keys");
        Engine::SceneManager::KeepAcrossLoads(object);
        keys = Engine::RefTo(object.AddComponent<HeldKeys>());
    }
    return *keys;
}

// An unknown word gives None, which adds no bit when combined. "key 0 1 fly" therefore acts just
// like "key 0 1" and is not refused.
Korvane::MovementState Flag(const std::string& word)
{
    using Korvane::MovementState;
    if (word == "up")
        return MovementState::Up;
    if (word == "down")
        return MovementState::Down;
    if (word == "jump")
        return MovementState::IsJump;
    return MovementState::None;
}

/// `key DX DZ [up|down|jump...]` holds keys; `key stop` lets go.
void Key(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    HeldKeys& keys = Keys();
    if (words.size() == 2 && words[1] == "stop") {
        // This has to be cleared, or the next Update would send the old direction again and undo
        // the stop. The empty KeyMovement then withdraws the last input, and StopMove ends the
        // movement itself.
        keys.holding = false;
        self.KeyMovement(glm::vec3(0.0f), Korvane::MovementState::None);
        self.StopMove();
        return Reply("key", true);
    }
    // Both numbers must be present and valid before anything is changed, so a refused command
    // leaves the keys as they were held.
    const std::optional<float> x = words.size() >= 3 ? Value(words[1]) : std::nullopt;
    const std::optional<float> z = words.size() >= 3 ? Value(words[2]) : std::nullopt;
    if (!x || !z)
        return Reply("key", false, "usage: key DX DZ [up|down|jump] | key stop");
    Korvane::MovementState state = Korvane::MovementState::None;
    glm::vec3 direction(*x, 0.0f, *z);
    // The direction is brought to length 1, so the size of the numbers does not matter: "key 3 4"
    // has length 5 and becomes (0.6, 0, 0.8) with Forward set. The threshold avoids dividing by a
    // zero length; "key 0 0 up" keeps a zero direction and sends Up without Forward, which presses
    // up alone.
    if (glm::length(direction) > 0.0001f) {
        direction = glm::normalize(direction);
        state = state | Korvane::MovementState::Forward;
    }
    // The flags add up, so "key 0 1 up jump" holds Forward, Up and IsJump together. A jump given
    // here is sent every frame until released, unlike the single press of the jump command.
    for (std::size_t index = 3; index < words.size(); ++index)
        state = state | Flag(words[index]);
    keys.direction = direction;
    keys.state = state;
    // Nothing has moved yet at this point: the next Update sends the first input. The answer below
    // confirms that the keys are held, not that the character got anywhere.
    keys.holding = true;
    Reply("key", true);
}

void Jump(Korvane::BasePlayerCharacterEntity& self)
{
    // Asked before the key press, since the press itself may change the answer. The press is sent
    // even when a jump is not possible, so the character's own handling of it gets exercised; the
    // answer reports only what was possible beforehand.
    const bool could = self.CanJump();
    self.KeyMovement(glm::vec3(0.0f), Korvane::MovementState::IsJump);
    Reply("jump", could, could ? std::string() : std::string("cannot jump now"));
}

// Sets the mode a single time, whereas hold-extra repeats it every frame. Use this one to see what
// becomes of a mode that is asked for just once.
void Extra(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    using Korvane::ExtraMovementState;
    const std::string word = words.size() >= 2 ? words[1] : std::string();
    const std::optional<ExtraMovementState> state = word == "none"     ? std::optional(ExtraMovementState::None)
                                                    : word == "sprint" ? std::optional(ExtraMovementState::IsSprinting)
                                                    : word == "walk"   ? std::optional(ExtraMovementState::IsWalking)
                                                    : word == "crouch" ? std::optional(ExtraMovementState::IsCrouching)
                                                                       : std::nullopt;
    if (!state)
        return Reply("extra", false, "usage: extra none|sprint|walk|crouch");
    self.SetExtraMovementState(*state);
    Reply("extra", true);
}

// Empty when the character has no movement component of this type, so callers must test the
// result.
Engine::Ref<Korvane::CharacterControllerEntityMovement> OwnMovement(Korvane::BaseCharacterEntity& character)
{
    return character.GetComponent<Korvane::CharacterControllerEntityMovement>();
}

/// `warp X Y Z`: the owning client puts its character there by itself, as a cheating client would, and reports it.
void Warp(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    const std::optional<float> x = words.size() == 4 ? Value(words[1]) : std::nullopt;
    const std::optional<float> y = words.size() == 4 ? Value(words[2]) : std::nullopt;
    const std::optional<float> z = words.size() == 4 ? Value(words[3]) : std::nullopt;
    const Engine::Ref<Korvane::CharacterControllerEntityMovement> movement = OwnMovement(self);
    if (!x || !y || !z || !movement)
        return Reply("warp", false, "usage: warp X Y Z");
    // Any running move is stopped first, so that it does not pull the character away from the new
    // place. The position is then written straight to the transform, without going through
    // KeyMovement or another movement call.
    self.StopMove();
    self.EntityTransform().SetPosition(glm::vec3(*x, *y, *z));
    if (const Engine::Ref<Korvane::BaseGameNetworkManager> manager = self.CurrentGameManager())
        manager->ShouldPhysicSyncTransforms = true;
    Reply("warp", true);
}

/// `movement-secure client|server`: every character movement in this process moves by that rule from now on. The
/// host and the guest are both told, as both read the same authored setting.
void MovementSecure(const std::vector<std::string>& words)
{
    const std::string word = words.size() >= 2 ? words[1] : std::string();
    if (word != "client" && word != "server")
        return Reply("movement-secure", false, "usage: movement-secure client|server");
    // The word "client" selects NotSecure and "server" selects ServerAuthoritative; CharacterState
    // turns the mode back into the same two words under its secure key.
    const Korvane::MovementSecure mode =
        word == "server" ? Korvane::MovementSecure::ServerAuthoritative : Korvane::MovementSecure::NotSecure;
    int changed = 0;
    // Reaches the movements that exist at this moment. One created afterwards keeps the mode it
    // came with until the command is given again, so send it once the characters are there.
    for (const auto& movement : Engine::FindObjectsOfType<Korvane::CharacterControllerEntityMovement>()) {
        if (!movement)
            continue;
        // The mode is written before SetupFunctions runs, so that the setup works from the new
        // value; keep this order.
        movement->movementSecure = mode;
        movement->SetupFunctions();
        ++changed;
    }
    // Finding nothing to change counts as failure: three movements give ok with "3 movements",
    // none gives a refusal with "0 movements".
    Reply("movement-secure", changed > 0, fmt::format("{} movements", changed));
}

// With "top" or "bottom" the character leaves the ladder at that end; any other word, or none,
// asks to enter one. The answer says only that the request was made. Whether the climb began or
// ended shows in climbing and ladderState of a later state line.
void Climb(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    const Engine::Ref<Korvane::CharacterLadderComponent> ladder =
        self.GetComponent<Korvane::CharacterLadderComponent>();
    if (!ladder)
        return Reply("climb", false, "the character cannot climb");
    if (words.size() >= 2 && (words[1] == "top" || words[1] == "bottom")) {
        ladder->CallCmdExitLadder(words[1] == "top" ? Korvane::LadderEntranceType::Top
                                                    : Korvane::LadderEntranceType::Bottom);
        return Reply("climb", true);
    }
    ladder->CallCmdEnterLadder();
    Reply("climb", true);
}

void UseItem(const std::vector<std::string>& words, Korvane::BasePlayerCharacterEntity& self)
{
    const std::optional<float> index = words.size() >= 2 ? Value(words[1]) : std::nullopt;
    if (!index)
        return Reply("use-item", false, "usage: use-item BAG_INDEX");
    // The index is read as a float and cut to a whole number, so "2" and "2.7" both mean entry 2.
    // The result is this side's own verdict; an accepted use still has to be looked for in the bag
    // or buffs of a state line.
    const bool sent = self.CallCmdUseItem(static_cast<std::int32_t>(*index));
    Reply("use-item", sent, sent ? std::string() : std::string("refused on this side"));
}

// The answer to a sent request comes from the callback, so other output may appear between the
// command and its answer. The callback captures nothing, which lets it run after this function has
// returned.
void Respawn()
{
    const Engine::Ref<Korvane::IClientCharacterHandlers>& senders = Korvane::GameInstance::ClientCharacterHandlers();
    if (!senders)
        return Reply("respawn", false, "no character handlers");
    Korvane::RequestRespawnMessage request;
    request.option = 0;
    senders->RequestRespawn(request, [](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                        const Korvane::ResponseRespawnMessage& response) {
        Reply("respawn", code == Engine::ResponseCode::Success, std::string(Korvane::KeyName(response.message)));
    });
}

// Compares the exact name, including case, and returns the first match, so a scenario should give
// its characters distinct names. The result is empty when nobody matches.
Engine::Ref<Korvane::BaseCharacterEntity> Named(const std::string& name)
{
    for (const auto& character : Engine::FindObjectsOfType<Korvane::BaseCharacterEntity>())
        if (character && character->CharacterName() == name)
            return character;
    return {};
}

/// `server-set NAME hp|food|water VALUE`: the host's own hand on a character, as a game master's would be.
void ServerSet(const std::vector<std::string>& words)
{
    const Engine::Ref<Korvane::BaseCharacterEntity> character =
        words.size() == 4 ? Named(words[1]) : Engine::Ref<Korvane::BaseCharacterEntity>();
    const std::optional<float> value = words.size() == 4 ? Value(words[3]) : std::nullopt;
    // An unknown name, a bad value and a call on a guest all get the same usage text. An unknown
    // stat word is noticed only afterwards and has its own text; in both cases nothing has been
    // set.
    if (!character || !value || !character->IsServer())
        return Reply("server-set", false, "usage (on the host): server-set NAME hp|food|water VALUE");
    // The fraction is dropped, so 12.9 sets 12. No range is checked here before the value goes to
    // the character.
    const auto amount = static_cast<std::int32_t>(*value);
    if (words[2] == "hp")
        character->SetCurrentHp(amount);
    else if (words[2] == "food")
        character->SetCurrentFood(amount);
    else if (words[2] == "water")
        character->SetCurrentWater(amount);
    else
        return Reply("server-set", false, "hp, food or water");
    Reply("server-set", true);
}

// Describes one character as this process sees it, which is what makes lines from host and guest
// comparable. The keys in the first block are there for everyone; those added after it depend on
// what the character has, so a missing key means a missing component or identity, not a false
// value.
Json CharacterState(Korvane::BaseCharacterEntity& character)
{
    // The raw bits go out whole, with grounded and underWater also picked out below, so that
    // readers need not know the bit values for those two.
    const auto state = static_cast<std::uint32_t>(character.MovementState());
    Json buffs = Json::array();
    for (int index = 0; index < character.Buffs().Count(); ++index) {
        const Korvane::CharacterBuff& buff = character.Buffs()[index];
        buffs.push_back(
            {{"dataId", buff.dataId}, {"type", static_cast<int>(buff.type)}, {"remains", buff.buffRemainsDuration}});
    }
    Json line{{"id", character.GetObjectId()},
              {"name", character.CharacterName()},
              {"position", Vec(character.GetTransform().Position())},
              {"movementState", state},
              {"extraState", static_cast<int>(character.ExtraMovementState())},
              {"grounded", (state & static_cast<std::uint32_t>(Korvane::MovementState::IsGrounded)) != 0},
              {"underWater", (state & static_cast<std::uint32_t>(Korvane::MovementState::IsUnderWater)) != 0},
              {"hp", character.CurrentHp()},
              {"food", character.CurrentFood()},
              {"water", character.CurrentWater()},
              {"dead", character.IsDead()},
              {"immune", character.IsImmune()},
              {"bag", character.NonEquipItems().Count()},
              {"buffs", buffs}};
    if (const Engine::Ref<Korvane::CharacterLadderComponent> ladder =
            character.GetComponent<Korvane::CharacterLadderComponent>()) {
        line["climbing"] = static_cast<bool>(ladder->ClimbingLadder);
        line["ladderState"] = static_cast<int>(ladder->EnterExitState);
    }
    if (const Engine::Ref<Korvane::CharacterControllerEntityMovement> movement = OwnMovement(character))
        line["secure"] = movement->movementSecure == Korvane::MovementSecure::ServerAuthoritative ? "server" : "client";
    // The cast gives null for anything but a monster, so players carry none of these keys. Here
    // reachedSpawnPoint comes from MonsterActivityComponent alone; for a monster driven by
    // GeneralZActivityComponent it is absent, and the monster command has to be asked instead.
    if (auto* monster = dynamic_cast<Korvane::BaseMonsterCharacterEntity*>(&character)) {
        const Engine::Ref<Korvane::BaseGameEntity> target = character.GetTargetEntity();
        line["target"] = target ? target->GetObjectId() : 0;
        line["spawnPosition"] = Vec(monster->SpawnPosition());
        if (const Engine::Ref<Korvane::MonsterActivityComponent> activity =
                character.GetComponent<Korvane::MonsterActivityComponent>())
            line["reachedSpawnPoint"] = activity->ReachedSpawnPoint();
    }
    // The key is left out without an identity, where the monster command writes 0.
    if (const Engine::Ref<Engine::NetworkIdentity> identity = character.Identity())
        line["subscribers"] = identity->SubscriberCount();
    return line;
}

/// `state [LABEL]`: one line with this side's own character and every other one it has.
void State(const std::vector<std::string>& words)
{
    Json line{{"event", "state"}, {"label", words.size() >= 2 ? words[1] : std::string()}};
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> self = Korvane::GameInstance::PlayingCharacterEntity();
    // Null while this side has no playing character, so the command also works before the game is
    // entered.
    line["self"] = self ? CharacterState(*self) : Json();
    line["time"] = Engine::Time::UnscaledSeconds();
    Json others = Json::array();
    // The own character is skipped because it already stands under self. Without one, every
    // character found goes into this list.
    for (const auto& character : Engine::FindObjectsOfType<Korvane::BaseCharacterEntity>())
        if (character && character.Get() != self.Get())
            others.push_back(CharacterState(*character));
    line["characters"] = others;
    Say(line.dump());
}

}  // namespace peer_movement_commands_cpp

// As with the monster commands, true means the command was taken, not that it succeeded, and the
// first word must exist.
bool RunMovementCommand(const std::vector<std::string>& words)
{
    using namespace peer_movement_commands_cpp;
    const std::string& command = words[0];
    // These three come before the character check because they work without a playing character,
    // as on a host that merely watches or sets values.
    if (command == "state")
        return State(words), true;
    if (command == "movement-secure")
        return MovementSecure(words), true;
    if (command == "server-set")
        return ServerSet(words), true;
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> self = Korvane::GameInstance::PlayingCharacterEntity();
    // The remaining commands are handled only while there is a playing character. Before that,
    // even a known word such as "key" returns false and gets no answer from here, just like an
    // unknown one.
    if (!self)
        return false;
    if (command == "key")
        return Key(words, *self), true;
    if (command == "jump")
        return Jump(*self), true;
    if (command == "extra")
        return Extra(words, *self), true;
    if (command == "warp")
        return Warp(words, *self), true;
    if (command == "climb")
        return Climb(words, *self), true;
    if (command == "use-item")
        return UseItem(words, *self), true;
    if (command == "respawn")
        return Respawn(), true;
    return false;
}

}  // namespace DravelPeer
