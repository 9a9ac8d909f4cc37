/*
 * Writes a line of object counts, resident memory and pet figures to a file about once a second.
 * RecordObjectCounts opens the file, makes the single Recorder and hooks WriteIfDue to the end of
 * the frame; WriteIfDue returns early until a line is due, then has CountPets compare the pets
 * with their positions at an earlier line. WriteIfDue uses the recorder without checking it, so
 * stopping must remove the handler before the file is closed and the recorder destroyed.
 */
#include "app/object_counts.h"

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/net/network_identity.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/live_objects.h"
#include "engine/scene/transform.h"
#include "game/data/world/map_info.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/network/base_game_network_manager.h"
#include "title/gameplay/pet_activity_component.h"
#include "title/gameplay/pet_entity.h"

#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/geometric.hpp>

namespace Dravel {
namespace object_counts_cpp {

using Clock = std::chrono::steady_clock;

struct Recorder {
    std::FILE* file = nullptr;
    // Identifies the frame handler: it is registered under this object and removed by it.
    Engine::Object owner;
    Clock::time_point began;
    Clock::time_point next;
    std::unordered_map<Engine::Ref<Korvane::PetEntity>, glm::vec3> petsLastSeenAt;
};

/// The pets beside the spawned player characters: how many, how many stand near enough to their owners that they
/// would walk rather than run to catch up, and how far they all moved since the last line.
struct PetCounts {
    std::size_t pets = 0;
    std::size_t near = 0;
    double metres = 0.0;
};

// A null pointer means that nothing is being recorded.
std::unique_ptr<Recorder>& TheRecorder()
{
    static std::unique_ptr<Recorder> recorder;
    return recorder;
}

double ResidentMib()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0.0;
    long pages = 0, resident = 0;
    // The second number is the resident size in pages: 25600 pages of 4096 bytes give 100 MiB. A
    // failed open or read gives 0.
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    return read ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0.0;
}

PetCounts CountPets(const std::vector<Engine::Ref<Engine::NetworkIdentity>>& spawned,
                    std::unordered_map<Engine::Ref<Korvane::PetEntity>, glm::vec3>& lastSeenAt)
{
    PetCounts counts;
    // Built afresh for each line, so pets that are gone drop out when it replaces the old map.
    std::unordered_map<Engine::Ref<Korvane::PetEntity>, glm::vec3> seenAt;
    for (const Engine::Ref<Engine::NetworkIdentity>& identity : spawned) {
        const Engine::Ref<Korvane::BasePlayerCharacterEntity> player =
            identity ? identity->GetComponent<Korvane::BasePlayerCharacterEntity>()
                     : Engine::Ref<Korvane::BasePlayerCharacterEntity>();
        if (!player || !player->PetEntity)
            continue;
        ++counts.pets;
        const glm::vec3 at = player->PetEntity->GetTransform().Position();
        const glm::vec3 owner = player->GetTransform().Position();
        if (const Engine::Ref<PetActivityComponent> follow = player->PetEntity->GetComponent<PetActivityComponent>()) {
            // The follow point lies the front offset ahead of the owner; the pet runs beyond the run distance from it.
            const float reach = (follow->startRunDistance + 1.0f) * follow->FrontAreaOffset();
            // Height is ignored. With a run distance of 2 and a front offset of 1.5 the reach is
            // 4.5, so a pet 4 away in x and 2 in z, about 4.47 in all, is near. A pet without the
            // activity component is counted but never near.
            if (glm::distance(glm::vec2(at.x, at.z), glm::vec2(owner.x, owner.z)) <= reach)
                ++counts.near;
        }
        // A pet seen for the first time adds no distance. For the others this is the straight line
        // between two samples, height included, so a detour in between doesn't show.
        if (const auto last = lastSeenAt.find(player->PetEntity); last != lastSeenAt.end())
            counts.metres += glm::distance(last->second, at);
        seenAt.emplace(player->PetEntity, at);
    }
    lastSeenAt = std::move(seenAt);
    return counts;
}

void WriteIfDue()
{
    Recorder& recorder = *TheRecorder();
    const Clock::time_point now = Clock::now();
    if (now < recorder.next)
        return;
    // Counted from now, not from the missed due time: a five-second stall gives one late line, not
    // five in a burst.
    recorder.next = now + std::chrono::seconds(1);
    std::size_t spawned = 0;
    PetCounts pets;
    // Without a manager the spawned and pet columns are 0, and the remembered positions stay as
    // they were.
    if (const Engine::Ref<Korvane::BaseGameNetworkManager> manager = Korvane::BaseGameNetworkManager::Singleton()) {
        const std::vector<Engine::Ref<Engine::NetworkIdentity>> objects = manager->SpawnedObjects();
        spawned = objects.size();
        pets = CountPets(objects, recorder.petsLastSeenAt);
    }
    const Engine::Ref<Korvane::BaseMapInfo>& map = Korvane::BaseGameNetworkManager::CurrentMapInfo();
    // The dash keeps the ninth column filled when there is no map or its id is empty.
    const std::string mapId = map && !map->Id().empty() ? map->Id() : "-";
    std::fprintf(recorder.file, "%.2f %" PRId64 " %" PRId64 " %zu %.1f %zu %zu %.2f %s\n",
                 std::chrono::duration<double>(now - recorder.began).count(), Engine::LiveObjects::SceneObjects(),
                 Engine::LiveObjects::Components(), spawned, ResidentMib(), pets.pets, pets.near, pets.metres,
                 mapId.c_str());
    // Hands each line to the system at once, so lines already written survive an abrupt end of the
    // process.
    std::fflush(recorder.file);
}

}  // namespace object_counts_cpp

void RecordObjectCounts(const std::filesystem::path& file)
{
    using namespace object_counts_cpp;
    // Must come before the open, as mode "w" would empty a file that is still being recorded.
    if (TheRecorder())
        return;
    std::FILE* opened = std::fopen(file.c_str(), "w");
    if (!opened) {
        Engine::Log::Error("Dravel", "The object counts file '{}' cannot be written", file.string());
        return;
    }
    TheRecorder() = std::make_unique<Recorder>();
    Recorder& recorder = *TheRecorder();
    recorder.file = opened;
    recorder.began = Clock::now();
    // Due at once, so the first frame end writes a line.
    recorder.next = recorder.began;
    Engine::FrameLoop::AddPhaseHandler(Engine::Phase::FrameEnd, recorder.owner, &WriteIfDue);
}

void StopRecordingObjectCounts()
{
    using namespace object_counts_cpp;
    if (!TheRecorder())
        return;
    Engine::FrameLoop::RemovePhaseHandlers(TheRecorder()->owner);
    std::fclose(TheRecorder()->file);
    TheRecorder().reset();
}

}  // namespace Dravel
