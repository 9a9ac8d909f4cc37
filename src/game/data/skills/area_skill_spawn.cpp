/*
 * Creates and spawns the networked area objects of area skills in two steps. TakeAreaInstance
 * makes the copy and SpawnAreaInstance puts it on the network, so a caller can set the copy up in
 * between. Both work only for a user that is a character entity, since the network manager is
 * reached through it.
 */
#include "game/assets/remote_assets_manager.h"
#include "game/data/skills/base_area_skill.h"
#include "game/data/skills/skill_user.h"
#include "game/entities/character/base_character_entity.h"
#include "game/rules/base_gameplay_rule.h"

#include "engine/base/log.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene_object.h"

namespace Korvane {

Engine::Ref<Engine::NetworkIdentity> BaseAreaSkill::TakeAreaInstance(ISkillUser& user, const AssetReference& area,
                                                                     std::int32_t hashAssetId, const glm::vec3& point)
{
    auto* entity = dynamic_cast<BaseCharacterEntity*>(&user);
    if (entity == nullptr)
        return {};
    Engine::Ref<Engine::NetworkManager> manager = entity->Manager();
    if (!manager)
        return {};
    // Without a gameplay rule the area simply takes the user's own rotation.
    Engine::Ref<BaseGameplayRule> rule = entity->CurrentGameplayRule();
    const Engine::Quat rotation = rule ? rule->GetSummonRotation(*entity) : entity->GetTransform().Rotation();
    // The usual path once the template is registered: no asset is loaded.
    if (Engine::Ref<Engine::NetworkIdentity> identity = manager->InstantiateSpawnable(hashAssetId, point, rotation))
        return identity;
    Engine::Ref<Engine::SceneObject> templateObject = RemoteAssetsManager::GetOrLoadObject<Engine::SceneObject>(area);
    Engine::Ref<Engine::NetworkIdentity> templateIdentity =
        templateObject ? templateObject->GetComponent<Engine::NetworkIdentity>() : nullptr;
    // Reached both when the asset did not load and when it loaded without a network identity.
    if (!templateIdentity) {
        Engine::Log::Error("BaseAreaSkill", "No networked area template for asset id {}", hashAssetId);
        return {};
    }
    // An id the template already carries is kept, so the last call asks for the template's id and
    // not for the parameter.
    if (templateIdentity->hashAssetId == 0)
        templateIdentity->hashAssetId = hashAssetId;
    manager->RegisterSpawnable(*templateObject);
    return manager->InstantiateSpawnable(templateIdentity->hashAssetId, point, rotation);
}

bool BaseAreaSkill::SpawnAreaInstance(ISkillUser& user, Engine::NetworkIdentity& identity)
{
    auto* entity = dynamic_cast<BaseCharacterEntity*>(&user);
    Engine::Ref<Engine::NetworkManager> manager = entity ? entity->Manager() : nullptr;
    if (manager && manager->Spawn(identity))
        return true;
    if (manager)
        manager->Discard(identity);
    return false;
}

}  // namespace Korvane
