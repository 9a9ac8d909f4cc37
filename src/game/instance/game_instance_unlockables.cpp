#include "game/instance/game_instance.h"

#include "game/core/dev_ext_utils.h"
#include "game/data/character_appearance.h"
#include "game/data/player_cosmetics.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/base_player_character_entity.h"

namespace Korvane {

namespace game_instance_unlockables_cpp {

template <class T>
const IUnlockableGameData* Find(const DataRegistry<T>& registry, std::int32_t dataId)
{
    auto found = registry.find(dataId);
    if (found == registry.end() || !found->second)
        return nullptr;
    return found->second.Get();
}

template <class T>
void AddRequirements(const DataRegistry<T>& registry, tsl::ordered_map<std::int32_t, UnlockRequirement>& result)
{
    for (const auto& [dataId, data] : registry)
        if (data)
            result.insert_or_assign(dataId, data->UnlockRequirement());
}

Engine::Task<Engine::Ref<Engine::TextureAsset>> NoIcon()
{
    co_return Engine::Ref<Engine::TextureAsset>();
}

}  // namespace game_instance_unlockables_cpp

Engine::Task<Engine::Ref<Engine::TextureAsset>> GameInstance::GetUnlockableContentIcon(UnlockableContentType type,
                                                                                       std::int32_t dataId)
{
    const IUnlockableGameData* data = GetUnlockableGameData(type, dataId);
    return data != nullptr ? data->GetUnlockableContentIcon() : game_instance_unlockables_cpp::NoIcon();
}

const IUnlockableGameData* GameInstance::GetUnlockableGameData(UnlockableContentType type, std::int32_t dataId)
{
    using game_instance_unlockables_cpp::Find;
    switch (type) {
        case UnlockableContentType::Icon:
            return Find(PlayerIcons(), dataId);
        case UnlockableContentType::Frame:
            return Find(PlayerFrames(), dataId);
        case UnlockableContentType::Title:
            return Find(PlayerTitles(), dataId);
        case UnlockableContentType::Skin:
            return Find(CharacterAppearances(), dataId);
        case UnlockableContentType::CharacterData:
            return Find(PlayerCharacters(), dataId);
        case UnlockableContentType::CharacterEntity:
            // TODO(game/entities): without metadata under dataId, the loaded player character template's entity.
            return Find(PlayerCharacterEntityMetaDataList(), dataId);
        case UnlockableContentType::Pet:
            // TODO(game/entities): the loaded pet entity template under dataId.
            return nullptr;
        case UnlockableContentType::CharacterPreset:
            break;
    }
    return nullptr;
}

UnlockRequirement GameInstance::GetUnlockableContentRequirement(UnlockableContentType type, std::int32_t dataId)
{
    if (type == UnlockableContentType::CharacterPreset) {
        const Engine::Ref<GameInstance> instance = Singleton();
        if (!instance || dataId < 0 ||
            static_cast<std::size_t>(dataId) >= instance->characterPresetUnlockRequirements.size())
            return UnlockRequirement();
        return instance->characterPresetUnlockRequirements[static_cast<std::size_t>(dataId)];
    }
    const IUnlockableGameData* data = GetUnlockableGameData(type, dataId);
    return data != nullptr ? data->UnlockRequirement() : UnlockRequirement();
}

tsl::ordered_map<std::int32_t, UnlockRequirement> GameInstance::GetUnlockableContentRequirements(
    UnlockableContentType type)
{
    using game_instance_unlockables_cpp::AddRequirements;
    tsl::ordered_map<std::int32_t, UnlockRequirement> result;
    switch (type) {
        case UnlockableContentType::Icon:
            AddRequirements(PlayerIcons(), result);
            break;
        case UnlockableContentType::Frame:
            AddRequirements(PlayerFrames(), result);
            break;
        case UnlockableContentType::Title:
            AddRequirements(PlayerTitles(), result);
            break;
        case UnlockableContentType::CharacterPreset:
            if (const Engine::Ref<GameInstance> instance = Singleton()) {
                const auto& requirements = instance->characterPresetUnlockRequirements;
                for (std::size_t i = 0; i < requirements.size(); ++i)
                    result.insert_or_assign(static_cast<std::int32_t>(i), requirements[i]);
            }
            break;
        case UnlockableContentType::CharacterData:
            AddRequirements(PlayerCharacters(), result);
            break;
        case UnlockableContentType::CharacterEntity:
            // TODO(game/entities): first every loadable player character template's requirement by hash asset id.
            AddRequirements(PlayerCharacterEntityMetaDataList(), result);
            break;
        case UnlockableContentType::Pet:
            // TODO(game/entities): every loadable pet template's requirement.
            break;
        case UnlockableContentType::Skin:
            break;
    }
    return result;
}

std::int32_t GameInstance::GetPlayerCharacterEntityHashAssetId(std::int32_t entityId, std::int32_t& metaDataId)
{
    metaDataId = 0;
    if (const auto found = PlayerCharacterEntityMetaDataList().find(entityId);
        found != PlayerCharacterEntityMetaDataList().end() && found->second) {
        metaDataId = found->second->DataId();
        return found->second->GetPlayerCharacterEntityHashAssetId();
    }
    return RemotePlayerCharacterEntities().contains(entityId) ? entityId : 0;
}

void GameInstance::SetupByMetaData(BasePlayerCharacterEntity* playerCharacterEntity, std::int32_t metaDataId)
{
    if (playerCharacterEntity == nullptr)
        return;
    playerCharacterEntity->SetMetaDataId(metaDataId);
    if (metaDataId == 0)
        return;
    const auto found = PlayerCharacterEntityMetaDataList().find(metaDataId);
    if (found == PlayerCharacterEntityMetaDataList().end() || !found->second)
        return;
    // The metadata's own set-up: its data id on the entity, then the extensions joined to it.
    playerCharacterEntity->SetMetaDataId(found->second->DataId());
    DevExtUtils::InvokeInstanceDevExtMethods(*found->second, "Setup", Engine::RefTo(*playerCharacterEntity));
}

}  // namespace Korvane
