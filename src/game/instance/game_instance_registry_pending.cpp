/*
 * Fills GameInstance's data tables and follows references, so that what a map's NPCs or portals
 * point at is registered as well. Plain kinds go straight to AddManyGameData, while characters,
 * portals, NPCs and maps have rules of their own and loop here. Those loops, like the one behind
 * the two item overloads, walk a private copy, because registering one entry can register more
 * while the caller's span may view storage that changes.
 */
#include "game/instance/game_instance.h"

#include "game/data/items/base_item.h"
#include "game/data/items/cash_shop.h"
#include "game/data/items/item_drop.h"
#include "game/data/settings/warp_portal_database.h"
#include "game/data/world/map_info.h"
#include "game/data/world/monster_character.h"
#include "game/data/world/npc_dialog_base.h"
#include "game/data/world/player_character.h"
#include "game/data/world/quest.h"

#include <vector>

// Typed registrations of data kinds whose classes are still being written. Each becomes AddManyGameData on its
// table (or the per-kind rule noted) once its class's header can be included here.

namespace Korvane {

namespace GameInstanceRegistryWorld {

template <class Entry>
void AddItemsOf(std::span<const Entry> entries)
{
    const std::vector<Entry> copy(entries.begin(), entries.end());
    for (const Entry& entry : copy) {
        // AddItems takes a span, so the item is wrapped in a one-element array. Only entry.item is
        // read; anything else the entry carries plays no part here.
        const Engine::Ref<BaseItem> item[] = {entry.item};
        GameInstance::AddItems(item);
    }
}

}  // namespace GameInstanceRegistryWorld

void GameInstance::AddItems(std::span<const ItemDrop> items)
{
    GameInstanceRegistryWorld::AddItemsOf(items);
}

void GameInstance::AddItems(std::span<const ItemRandomByWeight> items)
{
    GameInstanceRegistryWorld::AddItemsOf(items);
}

void GameInstance::AddNpcDialogs(std::span<const Engine::Ref<BaseNpcDialog>> npcDialogs)
{
    AddManyGameData(NpcDialogs(), npcDialogs);
}

void GameInstance::AddQuests(std::span<const Engine::Ref<Quest>> quests)
{
    AddManyGameData(Quests(), quests);
}

void GameInstance::AddGachas(std::span<const Engine::Ref<Gacha>> gachas)
{
    AddManyGameData(Gachas(), gachas);
}

void GameInstance::AddCharacters(std::span<const Engine::Ref<BaseCharacter>> characters)
{
    const std::vector<Engine::Ref<BaseCharacter>> copy(characters.begin(), characters.end());
    for (const Engine::Ref<BaseCharacter>& character : copy) {
        if (!character)
            continue;
        const std::int32_t dataId = character->DataId();
        const auto found = Characters().find(dataId);
        // Must be worked out before AddGameData, which can fill the slot. A slot holding a null
        // reference still counts as new. If id 7 already has a character, a second one with id 7
        // leaves both typed tables below untouched.
        const bool isNew = found == Characters().end() || !found->second;
        if (!AddGameData(Characters(), character) || !isNew)
            continue;
        if (const Engine::Ref<PlayerCharacter> player = character.As<PlayerCharacter>())
            PlayerCharacters().insert_or_assign(dataId, player);
        else if (const Engine::Ref<MonsterCharacter> monster = character.As<MonsterCharacter>())
            MonsterCharacters().insert_or_assign(dataId, monster);
    }
}

void GameInstance::AddPlayerCharacterEntityMetaDataList(
    std::span<const Engine::Ref<PlayerCharacterEntityMetaData>> list)
{
    AddManyGameData(PlayerCharacterEntityMetaDataList(), list);
}

void GameInstance::AddMapWarpPortals(std::span<const WarpPortals> mapWarpPortals)
{
    const std::vector<WarpPortals> copy(mapWarpPortals.begin(), mapWarpPortals.end());
    for (const WarpPortals& entry : copy) {
        if (!entry.mapInfo)
            continue;
        // Portals are appended, not replaced: entries of 2 and then 3 portals for one map leave 5
        // in its list.
        std::vector<WarpPortal>& list = MapWarpPortals()[entry.mapInfo->Id()];
        list.insert(list.end(), entry.warpPortals.begin(), entry.warpPortals.end());
        for (const WarpPortal& portal : entry.warpPortals)
            AddAssetReference(RemoteWarpPortalEntities(), portal.remoteEntityPrefab);
    }
}

void GameInstance::AddMapNpcs(std::span<const Npcs> mapNpcs)
{
    const std::vector<Npcs> copy(mapNpcs.begin(), mapNpcs.end());
    for (const Npcs& entry : copy) {
        if (!entry.mapInfo)
            continue;
        std::vector<Npc>& list = MapNpcs()[entry.mapInfo->Id()];
        list.insert(list.end(), entry.npcs.begin(), entry.npcs.end());
        for (const Npc& npc : entry.npcs) {
            AddAssetReference(RemoteNpcEntities(), npc.remoteEntityPrefab);
            if (npc.startDialog)
                AddGameData(NpcDialogs(), npc.startDialog);
            // Independent of startDialog: an NPC may bring either, both or neither.
            if (npc.graph)
                AddNpcDialogs(npc.graph->GetDialogs());
        }
    }
}

void GameInstance::AddMapInfos(std::span<const Engine::Ref<BaseMapInfo>> mapInfos)
{
    const std::vector<Engine::Ref<BaseMapInfo>> copy(mapInfos.begin(), mapInfos.end());
    for (const Engine::Ref<BaseMapInfo>& map : copy) {
        // One valid scene, remote or local, is enough; a map with neither is skipped without a
        // message.
        if (!map || (!MapInfoExtensions::IsRemoteSceneValid(map.Get()) && !MapInfoExtensions::IsSceneValid(map.Get())))
            continue;
        const std::string id = map->Id();
        // The first map under an id stays. A later one is dropped before it is validated or
        // prepared.
        if (auto found = MapInfos().find(id); found != MapInfos().end() && found->second)
            continue;
        if (TakeFirstValidation(map.InstanceId()))
            map->Validate();
        // Stored before PrepareRelatesData, so if preparing this map leads back here with the same
        // id, the check above ends the recursion.
        MapInfos().insert_or_assign(id, map);
        map->PrepareRelatesData();
    }
}

}  // namespace Korvane
