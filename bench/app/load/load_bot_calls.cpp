/*
 * Instantiates the content's own player, zombie and item drop templates and reads off them the
 * behaviour, call and element numbers, body hit boxes and weapon timings a bot needs to talk to
 * the host. LearnLoadBotCalls drives it: it registers the asset roots and loaders, sets up each
 * template through SetUp, and only then lets Find and FindElement ask the gathered behaviours for
 * their numbers. A failed lookup is logged and the search goes on. The player object stays in the
 * result, where ReadSpawnedGear uses it as the place into which spawn messages are decoded.
 */
#include "load/load_bot_calls.h"

#include "engine/animation/clip_library.h"
#include "engine/assets/asset_catalog.h"
#include "engine/base/binary.h"
#include "engine/net/net_value.h"
#include "engine/net/network_identity.h"
#include "engine/render/model_asset.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/usable_items.h"
#include "game/data/items/weapon_item.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/combat/default_character_attack_component.h"
#include "game/entities/combat/default_character_reload_component.h"
#include "game/models/base_character_model.h"
#include "game/world/item_drop_entity.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

Korvane::CharacterItem LoadBotGear::RightHand() const
{
    // The list and the index reach a bot as separate changes, so the index can lie past the end
    // for a while: with two sets, an index of 2 gives the default item instead of reading out of
    // range.
    return weaponSet < weaponSets.size() ? weaponSets[weaponSet].rightHand : Korvane::CharacterItem{};
}

// Adds up stack amounts, not bag entries: stacks of 30 and 12 listed rounds beside 5 other items
// give 42. Bot::Fight asks for a reload only while this is above 0, and Bot::Loot widens its
// search once the magazine is empty and this is 0.
int LoadBotGear::Rounds(const std::set<std::int32_t>& ammoItemIds) const
{
    int rounds = 0;
    // Entries with an empty id are passed over, and a negative amount counts as 0 so that it
    // cannot lower the sum of the other stacks.
    for (const Korvane::CharacterItem& item : bag)
        if (!item.id.empty() && ammoItemIds.contains(item.dataId))
            rounds += std::max(0, item.amount);
    return rounds;
}

namespace load_bot_calls {

/// The object as a spawn sets it up: awake, behaviours gathered and numbered, each behaviour's calls registered.
Engine::SceneObject& SetUp(const std::string& templatePath)
{
    Engine::SceneObject& object = Engine::Instantiate(Engine::SceneManager::LoadTemplateFile(templatePath));
    if (auto identity = object.GetComponent<Engine::NetworkIdentity>()) {
        // Gathering comes first because the loop below walks the gathered list. An object without
        // an identity is returned as it is, and the callers check for that themselves.
        identity->GatherBehaviours();
        for (const auto& behaviour : identity->Behaviours())
            if (behaviour)
                behaviour->OnSetup();
    }
    return object;
}

// The calls are the entity's own, protected: these name them from inside so that their numbers can be looked up.
struct AttackCalls : Korvane::DefaultCharacterAttackComponent {
    // C++ lets a derived class form a pointer to a protected member only through its own name, but
    // the pointer's type is that of the class declaring the member. It therefore works on a plain
    // component that is no AttackCalls.
    static auto Attack() { return &AttackCalls::CmdAttack; }
    static auto Trigger() { return &AttackCalls::CmdSimulateActionTrigger; }
};
struct ReloadCalls : Korvane::DefaultCharacterReloadComponent {
    static auto Reload() { return &ReloadCalls::CmdReload; }
    static auto Started() { return &ReloadCalls::RpcReload; }
};
struct EntityCalls : Korvane::BaseCharacterEntity {
    static auto HitReport() { return &EntityCalls::CmdPerformHitRegValidation; }
    static auto PickupNearby() { return &EntityCalls::CmdPickupNearbyItems; }
    static auto Pickup() { return &EntityCalls::CmdPickup; }
    static auto Dead() { return &EntityCalls::RpcOnDead; }
    // This and the next two give data members, not calls: FindElement turns them into element
    // numbers, and ReadSpawnedGear reads the values through them.
    static auto WeaponSets() { return &EntityCalls::selectableWeaponSets; }
    static auto WeaponSet() { return &EntityCalls::equipWeaponSet; }
    static auto Bag() { return &EntityCalls::nonEquipItems; }
};
struct DropCalls : Korvane::ItemDropEntity {
    static auto PickedUp() { return &DropCalls::RpcOnPickedUp; }
};

/// The ammunition items of the content by their ammunition type.
std::multimap<const Korvane::AmmoType*, std::int32_t> LearnAmmo(Engine::AssetCatalog& catalog,
                                                                const std::filesystem::path& content)
{
    // Keyed by address, so a weapon finds its ammunition only when its type refers to the very
    // same AmmoType object; LearnWeapons passes in the catalog it loads the weapons from. Several
    // items may share one type, hence the multimap.
    std::multimap<const Korvane::AmmoType*, std::int32_t> ammo;
    std::error_code error;
    // With an error code given, a folder that cannot be opened makes an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(content / "data" / "items", error)) {
        if (entry.path().extension() != ".json")
            continue;
        // Parsed without exceptions: a malformed file becomes a discarded value, which is no
        // object and is skipped. The type is checked on the raw JSON so that only ammunition items
        // are loaded as such.
        const nlohmann::json data = nlohmann::json::parse(std::ifstream(entry.path()), nullptr, false);
        if (!data.is_object() || data.value("$type", "") != "Korvane.AmmoItem")
            continue;
        if (const auto item = catalog.Load<Korvane::AmmoItem>("data/items/" + entry.path().filename().string());
            item && item->ammoType)
            ammo.emplace(item->ammoType.Get(), item->DataId());
    }
    return ammo;
}
struct DamageCalls : Korvane::DamageableEntity {
    static auto CombatText() { return &DamageCalls::RpcAppendCombatText; }
};

/// The weapons of the content by data id. One with a rate of fire triggers at once and may fire again after 60 s
/// over that rate, as the host's attack has it; another takes its timing from the character's attack animation.
void LearnWeapons(Engine::AssetCatalog& catalog, const std::filesystem::path& content, Engine::SceneObject& player,
                  LoadBotCalls& calls)
{
    const auto model = player.GetComponentInChildren<Korvane::BaseCharacterModel>(true);
    const auto ammo = LearnAmmo(catalog, content);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(content / "data" / "weapons", error)) {
        if (entry.path().extension() != ".json")
            continue;
        const auto item = catalog.Load<Korvane::WeaponItem>("data/weapons/" + entry.path().filename().string());
        if (!item)
            continue;
        LoadBotCalls::Weapon weapon;
        weapon.ammoCapacity = item->ammoCapacity;
        weapon.reloadSeconds = item->reloadDuration;
        for (const std::int32_t id : item->AmmoItemIds())
            weapon.ammoItemIds.insert(id);
        if (item->weaponType && item->weaponType->ammoType) {
            // An ammunition type that no item has gives an empty range, leaving just the weapon's
            // own list. An item found both ways is kept once by the set.
            const auto [from, to] = ammo.equal_range(item->weaponType->ammoType.Get());
            for (auto at = from; at != to; ++at)
                weapon.ammoItemIds.insert(at->second);
        }
        if (item->rateOfFire > 0) {
            // A rate of 300 a minute gives 60 / 300 = 0.2 s. The trigger delay stays 0, so
            // Bot::Fight sends the trigger after its margin alone, and its own minimum interval
            // still spaces the attacks.
            weapon.attackSeconds = 60.0 / item->rateOfFire;
        } else {
            float speed = 1.0f, total = 0.0f;
            std::vector<float> triggers;
            // Without a model, a weapon type or an animation with triggers there is no timing to
            // learn, and the weapon stays out of the map. If it is the one the character holds,
            // RunLoadBots counts an error and the bots do not shoot.
            if (!model || !item->weaponType ||
                !model->GetRightHandAttackAnimation(item->weaponType->DataId(), 0, speed, triggers, total) ||
                triggers.empty())
                continue;
            // A bot sends one trigger for each attack, so just the first trigger time is kept.
            weapon.triggerDelay = triggers.front();
            weapon.attackSeconds = total;
        }
        calls.weapons[item->DataId()] = weapon;
    }
}

// Turns a member pointer into the two numbers a call message carries. The object must have been
// through SetUp; on failure the address keeps its defaults.
template <class C, class Method>
bool Find(Engine::SceneObject& object, Method method, LoadBotCalls::Address& address, const char* name)
{
    const auto behaviour = object.GetComponent<C>();
    // A missing component and an unknown call both end as a negative number, so one check covers
    // both.
    const int call = behaviour ? behaviour->CallIndexOf(method) : -1;
    if (call < 0) {
        std::fprintf(stderr, "bench_load bot: a template has no %s call\n", name);
        return false;
    }
    address.behaviour = behaviour->BehaviourIndex();
    // Bot::SendCall writes the call number as a single byte.
    address.call = static_cast<std::uint8_t>(call);
    return true;
}

/// The behaviour and element of a synchronised member of the character entity.
template <class Member>
bool FindElement(Engine::SceneObject& object, Member member, LoadBotCalls::Element& element, const char* name)
{
    const auto entity = object.GetComponent<Korvane::BaseCharacterEntity>();
    if (!entity) {
        std::fprintf(stderr, "bench_load bot: a template has no %s\n", name);
        return false;
    }
    // Bot::OnGearChange compares this pair with the two bytes ahead of each change to tell which
    // member it is for.
    element.behaviour = entity->BehaviourIndex();
    element.element = ((*entity).*member).Index();
    return true;
}

/// The item drops among the world's templates, with the call by which the host tells that one was picked up.
bool LearnDrops(const std::filesystem::path& content, LoadBotCalls& calls)
{
    std::error_code error;
    // Stays true when the folder is missing or holds no drops; what fails is a drop template
    // without its call.
    bool found = true;
    for (const auto& entry : std::filesystem::directory_iterator(content / "templates" / "world", error)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A plain text search spares setting up templates that are no drops. The quotes are part
        // of the search, so a longer type name beginning the same way does not match.
        if (text.find("\"Korvane.ItemDropEntity\"") == std::string::npos)
            continue;
        Engine::SceneObject& drop = SetUp("templates/world/" + entry.path().filename().string());
        const auto identity = drop.GetComponent<Engine::NetworkIdentity>();
        LoadBotCalls::Address pickedUp;
        if (!identity || !Find<Korvane::ItemDropEntity>(drop, DropCalls::PickedUp(), pickedUp, "picked-up"))
            found = false;
        else
            calls.drops[identity->hashAssetId != 0 ? identity->hashAssetId
                                                   : Engine::NetworkIdentity::HashOfAssetId(identity->assetId)] =
                pickedUp;
    }
    return found;
}

}  // namespace load_bot_calls

std::int32_t ContentPetDataId(const std::filesystem::path& content)
{
    // The game instance of the first scene names the database; the registry keys a pet by its template's path.
    const std::filesystem::path database = content / "settings" / "game_database.json";
    std::ifstream in(database);
    // A file that cannot be opened or parsed gives a discarded value, so it ends in the same
    // message and 0 as a database without pets. RunLoadBots counts that 0 as an error when pets
    // were asked for.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    const nlohmann::json* pets =
        json.is_object() && json.contains("remotePetEntities") ? &json["remotePetEntities"] : nullptr;
    // The order matters: the pointer is tested before it is used, and emptiness before the first
    // entry is touched.
    if (!pets || !pets->is_array() || pets->empty() || !pets->front().is_string()) {
        std::fprintf(stderr, "bench_load bot: %s names no pet\n", database.c_str());
        return 0;
    }
    return Engine::NetworkIdentity::HashOfAssetId(pets->front().get<std::string>());
}

std::optional<LoadBotCalls> LearnLoadBotCalls(const std::filesystem::path& content)
{
    using namespace load_bot_calls;
    // The characters' models come with them, as on the host: the art made at build time lies in art/ beside the
    // programs.
    std::vector<std::filesystem::path> roots{content};
    if (const auto art = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "art";
        std::filesystem::is_directory(art))
        roots.push_back(art);
    // Static because the scene manager is handed its address and the player object outlives this
    // function. It is built once, from the roots of the first call.
    static Engine::AssetCatalog catalog(roots);
    for (const auto& root : roots)
        Engine::ClipLibrary::AddRoot(root);
    Engine::RenderAssets::RegisterLoaders(catalog);
    // Has to come before the first SetUp, which loads a template.
    Engine::SceneManager::UseAssetCatalog(&catalog);
    LoadBotCalls calls;
    Engine::SceneObject& player = SetUp("templates/characters/player_character.json");
    bool found = Find<Korvane::DefaultCharacterAttackComponent>(player, AttackCalls::Attack(), calls.attack, "attack");
    // Find stands left of && so that it runs even after an earlier failure: each missing call is
    // logged in one go.
    found = Find<Korvane::DefaultCharacterAttackComponent>(player, AttackCalls::Trigger(), calls.attackTrigger,
                                                           "attack trigger") &&
            found;
    found = Find<Korvane::BaseGameEntity>(player, EntityCalls::HitReport(), calls.hitReport, "hit report") && found;
    found =
        Find<Korvane::DefaultCharacterReloadComponent>(player, ReloadCalls::Reload(), calls.reload, "reload") && found;
    found =
        Find<Korvane::BaseCharacterEntity>(player, EntityCalls::PickupNearby(), calls.pickupNearby, "pickup") && found;
    found = Find<Korvane::BaseCharacterEntity>(player, EntityCalls::Pickup(), calls.pickup, "pickup") && found;
    found = Find<Korvane::DefaultCharacterReloadComponent>(player, ReloadCalls::Started(), calls.reloadStarted,
                                                           "reload answer") &&
            found;
    found = Find<Korvane::BaseCharacterEntity>(player, EntityCalls::Dead(), calls.dead, "death") && found;
    found = FindElement(player, EntityCalls::WeaponSets(), calls.weaponSets, "weapon sets") && found;
    found = FindElement(player, EntityCalls::WeaponSet(), calls.weaponSet, "weapon set") && found;
    found = FindElement(player, EntityCalls::Bag(), calls.bag, "bag") && found;
    calls.player = Engine::Ref<Engine::SceneObject>(player);
    LearnWeapons(catalog, content, player, calls);
    found = LearnDrops(content, calls) && found;
    for (const char* name : {"zombie_walker", "zombie_runner", "zombie_brute"}) {
        const std::string path = std::string("templates/characters/") + name + ".json";
        Engine::SceneObject& zombie = SetUp(path);
        const auto identity = zombie.GetComponent<Engine::NetworkIdentity>();
        const auto damageable = zombie.GetComponent<Korvane::DamageableEntity>();
        if (!identity || !damageable)
            continue;
        // Gathered as the entity gathers them when it starts, which a spawn does a frame later than here.
        const auto boxes = damageable->GetComponentsInChildren<Korvane::DamageableHitBox>(true);
        // The position in this list is the hit box number sent in a hit report, so boxes that are
        // null or not the body still count: a body box in third place is number 2.
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const auto& box = boxes[i];
            if (box && box->position == Korvane::HitBoxPosition::Body) {
                LoadBotCalls::Target target;
                if (!Find<Korvane::DamageableEntity>(zombie, DamageCalls::CombatText(), target.combatText,
                                                     "combat text"))
                    found = false;
                target.hitBox = static_cast<std::uint8_t>(i);
                // Bot::SendHit adds this to the zombie's current position to aim: an entity at
                // height 2 with its box centre at 3.1 gives 1.1.
                target.offset = box->Bounds().center - zombie.GetTransform().Position();
                // Must equal the asset hash in the spawn message, by which Bot::OnSpawn looks the
                // target up. A stored hash of 0 means none was set, and it is computed from the
                // asset id.
                const std::int32_t hash = identity->hashAssetId != 0
                                              ? identity->hashAssetId
                                              : Engine::NetworkIdentity::HashOfAssetId(identity->assetId);
                calls.targets[hash] = target;
            }
        }
    }
    // Printed even when something is missing; a call that was not found shows as 0.0.
    std::fprintf(stderr,
                 "bench_load bot: attack %d.%d, trigger %d.%d, hit report %d.%d, reload %d.%d, pickup %d.%d, %zu "
                 "kinds of zombie, %zu weapons, %zu kinds of item drop\n",
                 calls.attack.behaviour, calls.attack.call, calls.attackTrigger.behaviour, calls.attackTrigger.call,
                 calls.hitReport.behaviour, calls.hitReport.call, calls.reload.behaviour, calls.reload.call,
                 calls.pickupNearby.behaviour, calls.pickupNearby.call, calls.targets.size(), calls.weapons.size(),
                 calls.drops.size());
    if (!found)
        return std::nullopt;
    return calls;
}

bool LoadBotCalls::ReadSpawnedGear(Engine::BinaryReader& reader, LoadBotGear& gear) const
{
    using namespace load_bot_calls;
    const auto identity = player ? player->GetComponent<Engine::NetworkIdentity>() : nullptr;
    const auto entity = player ? player->GetComponent<Korvane::BaseCharacterEntity>() : nullptr;
    if (!identity || !entity)
        return false;
    // As a client reads a spawn: each behaviour's members in turn, those the host carried to this peer.
    try {
        glm::quat rotation{};
        // Bot::OnSpawn has read as far as the position, so the rotation comes next; it is read
        // just to get past it.
        Engine::ReadNetValue(reader, rotation);
        const auto& behaviours = identity->Behaviours();
        // The reading goes by position alone, so a differing count here or below would shift
        // everything after it; the read is given up instead.
        if (reader.GetByte() != behaviours.size())
            return false;
        for (const auto& behaviour : behaviours) {
            if (!behaviour || reader.GetByte() != behaviour->ElementCount())
                return false;
            // Members the bot has no use for are read too, since that is the way to reach the next
            // one.
            for (std::size_t i = 0; i < behaviour->ElementCount(); ++i)
                if (reader.GetBool())
                    behaviour->ElementAt(i).ReadState(reader);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_load bot: a spawn of the character could not be read: %s\n", error.what());
        return false;
    }
    // The bots of a process share this one player object, so the values are copied out before
    // another spawn is read into it. Copying last also leaves the caller's gear untouched when
    // reading fails.
    gear.weaponSets = ((*entity).*EntityCalls::WeaponSets()).Items();
    gear.weaponSet = ((*entity).*EntityCalls::WeaponSet()).Value();
    gear.bag = ((*entity).*EntityCalls::Bag()).Items();
    return true;
}
