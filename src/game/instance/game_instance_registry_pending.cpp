#include "game/instance/game_instance.h"

// Typed registrations of data kinds whose classes are still being written. Each becomes AddManyGameData on its
// table (or the per-kind rule noted) once its class's header can be included here.

namespace Korvane {

void GameInstance::AddItems(std::span<const ItemDrop>)
{
    // TODO(game/data): each entry's item through AddItems, with the drop tables.
}

void GameInstance::AddItems(std::span<const ItemRandomByWeight>)
{
    // TODO(game/data): each entry's item through AddItems, with the reward boxes.
}

void GameInstance::AddNpcDialogs(std::span<const Engine::Ref<BaseNpcDialog>>)
{
    // TODO(game/data): AddManyGameData(NpcDialogs(), ...), with the NPC dialogs.
}

void GameInstance::AddQuests(std::span<const Engine::Ref<Quest>>)
{
    // TODO(game/data): AddManyGameData(Quests(), ...), with the quests.
}

void GameInstance::AddGachas(std::span<const Engine::Ref<Gacha>>)
{
    // TODO(game/data): AddManyGameData(Gachas(), ...), with the gacha data.
}

void GameInstance::AddCharacters(std::span<const Engine::Ref<BaseCharacter>>)
{
    // TODO(game/data): AddGameData(Characters(), c); when that is true and c is a PlayerCharacter also into
    // PlayerCharacters(), else a MonsterCharacter into MonsterCharacters(), with those classes.
}

void GameInstance::AddPlayerCharacterEntityMetaDataList(std::span<const Engine::Ref<PlayerCharacterEntityMetaData>>)
{
    // TODO(game/data): AddManyGameData(PlayerCharacterEntityMetaDataList(), ...), with the entity metadata.
}

void GameInstance::AddMapWarpPortals(std::span<const WarpPortals>)
{
    // TODO(game/data): merge each entry's portals under its map's Id and register their remote templates.
}

void GameInstance::AddMapNpcs(std::span<const Npcs>)
{
    // TODO(game/data): merge each entry's NPCs under its map's Id; register their templates, start dialogs and
    // dialog graphs.
}

void GameInstance::AddMapInfos(std::span<const Engine::Ref<BaseMapInfo>>)
{
    // TODO(game/data): maps with a valid remote scene or scene name, keyed by Id, first wins; Validate, store,
    // then PrepareRelatesData, with the map info.
}

}  // namespace Korvane
