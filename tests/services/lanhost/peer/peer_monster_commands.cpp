// The peer's monster commands. `monster ID` tells what this side knows of one monster's walking: where it is and
// where it heads, whether its agent stands on the navigation mesh of its scene, whether its behaviour runs (someone
// observes it) and whether it made it home. `place-monster` gives it a new home on the host.
#include "peer.h"

#include "engine/navigation/crowd_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_scene.h"
#include "engine/net/network_identity.h"
#include "engine/scene/component.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/monster/monster_activity_component.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "title/gameplay/general_z_activity_component.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace DravelPeer {
namespace peer_monster_commands_cpp {

using Json = nlohmann::ordered_json;

Json Vec3(glm::vec3 v)
{
    return Json::array({v.x, v.y, v.z});
}

// Reads an object id only when the whole word is a number: "12" gives 12, while "12x" stops after
// two of its three characters and gives nothing. A word with no digits or a number too large makes
// stoul throw, which ends as nothing too, so callers have just one failure to check.
std::optional<unsigned long> Id(const std::string& word)
{
    try {
        std::size_t used = 0;
        const unsigned long value = std::stoul(word, &used);
        if (used == word.size())
            return value;
    } catch (const std::exception&) {}
    return std::nullopt;
}

// Two kinds of activity component can drive a monster, and each keeps its own record of the way
// home; the first one found answers. Nothing is returned when the monster has neither, which is
// different from false (it has one, but is not home).
std::optional<bool> ReachedHome(const Korvane::BaseMonsterCharacterEntity& monster)
{
    if (const auto stock = monster.GetComponent<Korvane::MonsterActivityComponent>())
        return stock->ReachedSpawnPoint();
    if (const auto zombie = monster.GetComponent<Dravel::GeneralZActivityComponent>())
        return zombie->ReachedSpawnPoint();
    return std::nullopt;
}

// Looks the monster up by object id among those this process has, so host and guest may give
// different answers for the same id. A missing or malformed id is not refused with a usage text;
// it is reported like an unknown monster, with found set to false.
void Monster(const std::vector<std::string>& words)
{
    const std::optional<unsigned long> id = words.size() >= 2 ? Id(words[1]) : std::nullopt;
    // The label is echoed back unchanged, so that whoever sent several requests can tell the
    // answers apart. It is empty when left out.
    Json line{{"event", "monster"}, {"label", words.size() >= 3 ? words[2] : std::string()}};
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> monster;
    if (id)
        for (const auto& candidate : Engine::FindObjectsOfType<Korvane::BaseMonsterCharacterEntity>())
            if (candidate && candidate->GetObjectId() == *id)
                monster = candidate;
    line["found"] = static_cast<bool>(monster);
    // From here on the monster is dereferenced freely. A line for a monster that was not found
    // therefore ends after event, label and found, and a reader must check found before any other
    // key.
    if (!monster)
        return Say(line.dump());
    Engine::Scene& scene = monster->Owner().GetScene();
    const Engine::NavigationScene* navigation = Engine::NavigationScene::Find(&scene);
    const Engine::Ref<Engine::NavMeshAgent> walker = monster->GetComponent<Engine::NavMeshAgent>();
    const Engine::Ref<Engine::CrowdAgent> agent = monster->GetComponent<Engine::CrowdAgent>();
    line["title"] = monster->EntityTitle();
    line["scene"] = scene.Name();
    line["position"] = Vec3(monster->GetTransform().Position());
    line["spawnPosition"] = Vec3(monster->SpawnPosition());
    const Engine::Ref<Korvane::BaseGameEntity> target = monster->GetTargetEntity();
    // Zero stands for no target.
    line["target"] = target ? target->GetObjectId() : 0;
    line["sceneHasMesh"] = navigation && const_cast<Engine::NavigationScene*>(navigation)->World().HasMesh();
    line["onMesh"] = walker && walker->IsOnNavMesh();
    line["walkerEnabled"] = walker && walker->IsActiveAndEnabled();
    line["agentEnabled"] = agent && agent->IsActiveAndEnabled();
    const auto binding = monster->GetComponent<Engine::CrowdAgentNavMesh>();
    line["bindingEnabled"] = binding && binding->IsActiveAndEnabled();
    // When the search finds no mesh near the monster, meshBelow is left out of the line
    // altogether. The keys nextPosition and destination below behave differently: they stay in the
    // line and are null when their component is missing.
    Engine::NavMeshHit hit;
    if (Engine::NavMesh::SamplePosition(monster->GetTransform().Position(), hit, 5.0f, Engine::NavMesh::AllAreas,
                                        scene))
        line["meshBelow"] = Vec3(hit.position);
    line["nextPosition"] = walker ? Vec3(walker->NextPosition()) : Json();
    line["hasPath"] = agent && agent->HasPath();
    line["destination"] = agent ? Vec3(agent->Destination()) : Json();
    line["speed"] = monster->CurrentMoveSpeed();
    line["updating"] = monster->IsUpdateEntityComponents();
    const Engine::Ref<Engine::NetworkIdentity> identity = monster->Identity();
    line["subscribers"] = identity ? identity->SubscriberCount() : 0;
    // Three outcomes reach the line: true, false, or null for a monster without either activity
    // component.
    const std::optional<bool> home = ReachedHome(*monster);
    line["reachedSpawnPoint"] = home ? Json(*home) : Json();
    line["dead"] = monster->IsDead();
    Say(line.dump());
}

// The command name is fixed here, so this serves place-monster alone; HoldExtra builds its answers
// itself.
void Reply(bool ok, const std::string& detail = {})
{
    Say(Json{{"event", "answer"}, {"command", "place-monster"}, {"ok", ok}, {"detail", detail}}.dump());
}

/// `place-monster ID X Z`, on the host: the monster is put at that place on the ground and makes it its home, as a
/// map's author would have placed it.
void PlaceMonster(const std::vector<std::string>& words)
{
    const std::optional<unsigned long> id = words.size() == 4 ? Id(words[1]) : std::nullopt;
    std::optional<float> x, z;
    // X and Z are read in order and a throw leaves the rest unset. With "4.5 abc", x holds 4.5 and
    // z stays empty; with "abc 4.5", Z is never read. Either way the check below refuses the
    // command before anything has been changed.
    try {
        if (words.size() == 4)
            x = std::stof(words[2]), z = std::stof(words[3]);
    } catch (const std::exception&) {}
    Engine::Ref<Korvane::BaseMonsterCharacterEntity> monster;
    if (id)
        for (const auto& candidate : Engine::FindObjectsOfType<Korvane::BaseMonsterCharacterEntity>())
            if (candidate && candidate->GetObjectId() == *id)
                monster = candidate;
    // IsServer keeps a guest from moving its own copy of the monster, and the prefab is tested
    // because it is dereferenced further down. All of these refusals share one usage text.
    if (!monster || !x || !z || !monster->IsServer() || !monster->SpawnRemotePrefab())
        return Reply(false, "usage (on the host): place-monster ID X Z");
    // The command gives no height, so the search starts from the monster's present one, raised by
    // 2: a monster at height 3 is looked up from height 5. A place much higher or lower than where
    // the monster stands now can thus be answered with "no ground there".
    const glm::vec3 wanted(*x, monster->GetTransform().Position().y, *z);
    glm::vec3 ground = wanted;
    if (!monster->FindGroundedPosition(wanted + glm::vec3(0.0f, 2.0f, 0.0f), 10.0f, ground))
        return Reply(false, "no ground there");
    // The monster's own area, prefab and level are handed back as they were, so the position is
    // the only new value. The same ground point then goes to Teleport, which keeps the monster's
    // home and its actual place in agreement.
    monster->SetSpawnArea(monster->SpawnArea(), *monster->SpawnRemotePrefab(), monster->SpawnLevel(), ground);
    monster->StopMove();
    monster->Teleport(ground, monster->GetTransform().Rotation(), false);
    Reply(true);
}

/// A movement mode key held down (sprint, walk, crouch): the controller asks for it every frame while it is held,
/// as this does until `hold-extra none`.
class HeldExtra : public Engine::Component {
public:
    Korvane::ExtraMovementState state = Korvane::ExtraMovementState::None;

protected:
    // The character is fetched anew each frame, because this component outlives scene loads and
    // there may be no playing character at times. None means that nothing is held, so the
    // component can stay alive without touching the character.
    void Update() override
    {
        const Engine::Ref<Korvane::BasePlayerCharacterEntity> self = Korvane::GameInstance::PlayingCharacterEntity();
        if (state != Korvane::ExtraMovementState::None && self)
            self->SetExtraMovementState(state);
    }
};

void HoldExtra(const std::vector<std::string>& words)
{
    using Korvane::ExtraMovementState;
    // One holder serves the whole process. It is made on first use, even if that command is then
    // refused, and is kept across scene loads so that a held mode carries on in the next scene.
    static Engine::Ref<HeldExtra> held;
    if (!held) {
        Engine::SceneObject& object = Engine::CreateObject("Peer Held Extra");
        Engine::SceneManager::KeepAcrossLoads(object);
        held = Engine::RefTo(object.AddComponent<HeldExtra>());
    }
    const std::string word = words.size() >= 2 ? words[1] : std::string();
    // The word "none" is a valid choice and gives a filled optional holding None; an unknown word
    // such as "run" gives an empty optional and is refused, leaving the mode held before in force.
    const std::optional<ExtraMovementState> state = word == "none"     ? std::optional(ExtraMovementState::None)
                                                    : word == "sprint" ? std::optional(ExtraMovementState::IsSprinting)
                                                    : word == "walk"   ? std::optional(ExtraMovementState::IsWalking)
                                                    : word == "crouch" ? std::optional(ExtraMovementState::IsCrouching)
                                                                       : std::nullopt;
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> self = Korvane::GameInstance::PlayingCharacterEntity();
    if (!state || !self)
        return Say(Json{{"event", "answer"},
                        {"command", "hold-extra"},
                        {"ok", false},
                        {"detail", "usage: hold-extra none|sprint|walk|crouch"}}
                       .dump());
    // The mode is also set directly, not just stored. For "none" this is essential: Update skips
    // None, so without this call nothing here would take the character out of its last mode.
    held->state = *state;
    self->SetExtraMovementState(*state);
    Say(Json{{"event", "answer"}, {"command", "hold-extra"}, {"ok", true}, {"detail", ""}}.dump());
}

}  // namespace peer_monster_commands_cpp

// Returns true once a handler has taken the command, even if that handler answered with a refusal;
// false means the word is not one of these three and nothing was said. The list must hold at least
// the command word, as its first entry is read without a check.
bool RunMonsterCommand(const std::vector<std::string>& words)
{
    if (words[0] == "monster")
        return peer_monster_commands_cpp::Monster(words), true;
    if (words[0] == "hold-extra")
        return peer_monster_commands_cpp::HoldExtra(words), true;
    if (words[0] == "place-monster")
        return peer_monster_commands_cpp::PlaceMonster(words), true;
    return false;
}

}  // namespace DravelPeer
