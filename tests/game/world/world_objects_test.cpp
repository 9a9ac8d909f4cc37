/*
 * Checks world objects on the server: containers, ground drops, harvest nodes, safe areas,
 * activatable objects, rewards and paths round a tree. No client joins; tests call entity methods
 * or character commands directly, then read the entity's state and what the character and the rule
 * wrote down. What happens with a delay, such as a respawn or an item appearing on the ground,
 * shows only after frames are stepped. Tests that load templates from files keep a ContentCatalog
 * alive while they do so.
 */
#include "world_fixture.h"

#include "game/data/currency.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/harvestable.h"
#include "game/data/items/weapon_item.h"
#include "game/entities/entity_info.h"
#include "game/entities/monster/monster_character_entity.h"
#include "game/entities/player/player_character_entity.h"
#include "game/rules/reward.h"
#include "game/world/activatable_objects.h"
#include "game/world/safe_area.h"

#include "engine/base/rotation.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"

namespace world_objects_test {

using namespace world_fixture;
using Korvane::CharacterItem;
using Korvane::ItemsContainerEntity;
using Korvane::RewardGivenType;
using Korvane::UITextKeys;

// Adds to the fixture a short way to leave a container as a dead player would.
class WorldObjectsTest : public WorldTest {
protected:
    // Uses the container template's component as the prefab, so changes made to the template
    // beforehand show in the corpse. No looters are named, which leaves it open to everyone. The
    // one flag fills both trailing arguments; when it is false, the corpse takes over the
    // dropper's position and rotation.
    Engine::Ref<ItemsContainerEntity> Corpse(Korvane::BaseGameEntity& dropper, std::vector<CharacterItem> items,
                                             bool randomPosition = false, float appear = -1)
    {
        return ItemsContainerEntity::DropItems(containerTemplate->GetComponent<ItemsContainerEntity>(), dropper,
                                               RewardGivenType::PlayerDead, items, {}, appear, randomPosition,
                                               randomPosition);
    }
};

TEST_F(WorldObjectsTest, ACorpseLiesWhereTheBodyWasAndGoesOnceEmpty)
{
    Engine::Ref<TestCharacter> body = SpawnCharacter("body", Engine::Vec3(4, 0.5f, -2));
    body->GetTransform().SetRotation(Engine::Rotation::Euler(0, 30, 0));
    body->SetTitle("Mara");
    // Two entries of the same item stay two, though their 5 pieces would fit a single stack of 10.
    Engine::Ref<ItemsContainerEntity> corpse =
        Corpse(*body, {CharacterItem::Create(*scrap, 1, 2), CharacterItem::Create(*scrap, 1, 3)});
    ASSERT_TRUE(corpse);
    EXPECT_EQ(corpse->GetTransform().Position(), body->GetTransform().Position());
    EXPECT_EQ(corpse->GetTransform().Rotation(), body->GetTransform().Rotation());
    EXPECT_EQ(corpse->DropperTitle(), "Mara");
    EXPECT_EQ(corpse->EntityTitle(), "Mara's corpse");
    EXPECT_EQ(corpse->Items().Count(), 2u);

    corpse->Items().RemoveAt(0);
    // One of the two entries is left, so this call must not remove the corpse.
    corpse->PickedUp();
    StepFrame(0.1);
    EXPECT_TRUE(corpse) << "a container with entries left stays";
    corpse->Items().RemoveAt(0);
    corpse->PickedUp();
    // The corpse is marked as destroyed at once, while the reference turns empty only with the
    // next frame; both stages are checked.
    EXPECT_TRUE(corpse->IsDestroyed());
    StepFrame(0.1);
    EXPECT_FALSE(corpse);

    // A random place has no fixed x and z, so only the height can be compared: 0.5 + 3 = 3.5.
    Engine::Ref<ItemsContainerEntity> raised = Corpse(*body, {CharacterItem::Create(*scrap, 1, 1)}, true);
    ASSERT_TRUE(raised);
    EXPECT_NEAR(raised->GetTransform().Position().y, 3.5f, 1e-4f) << "a randomly placed container stands 3 higher";
}

// Scrap is followed through each step: 27 lie in the corpse, 3 are taken, then the other 24, then
// 2 are dropped and 25 kept.
TEST_F(WorldObjectsTest, CharactersTakeFromContainersAndDropOnTheGround)
{
    // The stranger will stand 0.5 away, well within 2, so distance is not what refuses it later.
    instance->pickUpItemDistance = 2;
    // Has to be on the template before the corpse is made from it.
    containerTemplate->AddComponent<Engine::BoxCollider>().SetIsTrigger(true);
    Engine::Ref<TestCharacter> looter = SpawnCharacter("looter", Engine::Vec3(0, 0.5f, 0));
    Engine::Ref<ItemsContainerEntity> corpse =
        Corpse(*looter, {CharacterItem::Create(*scrap, 1, 7), CharacterItem::Create(*scrap, 1, 10),
                         CharacterItem::Create(*scrap, 1, 10)});
    ASSERT_TRUE(corpse);
    StepFrame(0.1);
    // Entry 0 holds 7, so 4 remain in it and the number of entries stays 3.
    looter->TakeFromContainer(corpse->GetObjectId(), 0, 3);
    EXPECT_EQ(ScrapCount(*looter), 3);
    ASSERT_EQ(corpse->Items().Count(), 3u);
    EXPECT_EQ(corpse->Items().At(0).amount, 4) << "taking part of an entry leaves the rest";
    Engine::Ref<TestCharacter> stranger = SpawnCharacter("stranger", Engine::Vec3(0.5f, 0.5f, 0));
    // Set by hand, since Corpse names no looters; the list holds character ids.
    corpse->Looters = std::vector<std::string>{"looter"};
    stranger->TakeAllFromContainer(corpse->GetObjectId());
    EXPECT_EQ(ScrapCount(*stranger), 0) << "not a looter, within the lock time";
    looter->TakeAllFromContainer(corpse->GetObjectId());
    EXPECT_EQ(ScrapCount(*looter), 27);
    EXPECT_EQ(corpse->Items().Count(), 0u);
    EXPECT_TRUE(corpse->IsDestroyed()) << "emptied: removed after its destroy delay";

    // Dropping from the inventory leaves a pile near the character, for the character alone at first.
    ContentCatalog content;
    // A reference by path, resolved through the catalog declared just above, which therefore has
    // to stay alive during the wait below.
    instance->remoteItemDropEntityPrefab = Korvane::AssetReferenceItemDropEntity("templates/world/item_drop.json");
    instance->playerDropItemMode = Korvane::PlayerDropItemMode::DropOnGround;
    looter->DropFromInventory(0, 2);
    Engine::Ref<Korvane::ItemDropEntity> pile;
    // The command gives nothing back, so the pile is looked for among the spawned objects; the
    // assignment inside the condition keeps the one that was found. The 60 frames are 2 s of game
    // time.
    ASSERT_TRUE(StepUntil(
        [&] {
            for (const Engine::Ref<Engine::NetworkIdentity>& identity : server->SpawnedObjects())
                if ((pile = identity->GetComponent<Korvane::ItemDropEntity>()))
                    return true;
            return false;
        },
        60));
    EXPECT_EQ(pile->DropItems.at(0).amount, 2);
    EXPECT_EQ(pile->GivenType, RewardGivenType::PlayerDrop);
    EXPECT_EQ(pile->Looters, std::vector<std::string>{"looter"});
    EXPECT_EQ(ScrapCount(*looter), 25);
}

// Both corpses come from one template, so a title, an entry or a dropper id left behind by the
// first would show in the second. The named dropper has to come first: after a nameless one, a
// leftover title would be empty and go unnoticed.
TEST_F(WorldObjectsTest, AContainerTakesNothingOverFromAnEarlierDrop)
{
    Engine::Ref<TestCharacter> named = SpawnCharacter("named");
    named->SetTitle("Ivo");
    Engine::Ref<TestCharacter> nameless = SpawnCharacter("nameless");
    Engine::Ref<ItemsContainerEntity> first = Corpse(*named, {CharacterItem::Create(*scrap, 1, 1)});
    Engine::Ref<ItemsContainerEntity> second = Corpse(*nameless, {CharacterItem::Create(*scrap, 1, 4)});
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(second->DropperTitle().empty());
    EXPECT_EQ(second->DropperEntityId(), nameless->EntityId());
    ASSERT_EQ(second->Items().Count(), 1u);
    EXPECT_EQ(second->Items().At(0).amount, 4);
    Engine::Ref<TestCharacter> stranger = SpawnCharacter("stranger");
    EXPECT_TRUE(second->IsAbleToLoot(*stranger)) << "no looters: open to all";
}

TEST_F(WorldObjectsTest, AHarvestYieldsTruncatedItemsOrDropsThemAndAlwaysGivesExperience)
{
    auto blade = Engine::DataAsset::Create<Korvane::WeaponType>("blade");
    auto axe = Engine::DataAsset::Create<Korvane::WeaponItem>("axe");
    axe->weaponType = blade;
    // Equal lower and upper bounds take chance out of the damage, so exact results can be
    // expected.
    axe->harvestDamageAmount.baseAmount = Korvane::MinMaxFloat{10, 10};
    Korvane::GameInstance::Items().insert_or_assign(axe->DataId(), axe);
    auto pine = Engine::DataAsset::Create<Korvane::Harvestable>("pine");
    pine->expPerDamage = 2;
    // Ties the blade type to its effectiveness and to one possible yield, 0.5 scrap per point of
    // damage; with a single entry there is nothing to choose between.
    pine->harvestEffectivenesses.push_back(
        Korvane::HarvestEffectiveness{blade, 1.25f, {Korvane::ItemDropForHarvestable{scrap, 0.5f, 1}}});
    // Set on the template, so the node already has its harvestable when it spawns.
    harvestableTemplate->GetComponent<Korvane::HarvestableEntity>()->harvestable = pine;
    Engine::Ref<Korvane::HarvestableEntity> node = Spawn<Korvane::HarvestableEntity>(HarvestableAsset);
    Engine::Ref<TestCharacter> cutter = SpawnCharacter("cutter");
    const Korvane::EntityInfo info = cutter->GetInfo();
    const CharacterItem weapon = CharacterItem::Create(*axe, 1, 1);

    struct Case {
        const char* name;
        float effectiveness;
        int32_t expectedItems;
        int32_t expectedDamage;
    };
    // Carried from case to case, because the same node is hit again without healing: 12 less, then
    // 1 less.
    int32_t hp = node->MaxHp();
    for (const Case& c : {Case{"12.5 damage at 0.5 per damage", 1.25f, 6, 12}, Case{"a yield below 1", 0.1f, 0, 1}}) {
        pine->harvestEffectivenesses[0].damageEffectiveness = c.effectiveness;
        // Each case hands the node a new asset with a copy of the list as just changed; pine
        // itself only serves as the pattern.
        auto fresh = Engine::DataAsset::Create<Korvane::Harvestable>(std::string("pine_") + c.name);
        fresh->expPerDamage = 2;
        fresh->harvestEffectivenesses = pine->harvestEffectivenesses;
        node->harvestable = fresh;
        const int32_t before = ScrapCount(*cutter);
        // The rule keeps adding to its list, so without this the second case would find two
        // entries.
        rule->expGiven.clear();
        Korvane::CombatAmountType type{};
        int32_t total = 0;
        Korvane::DamageMap noDamage;
        // The damage map stays empty: the amount comes from the weapon's harvest damage, and the
        // call writes what the node lost to total.
        node->ApplyReceiveDamage(Korvane::HitBoxPosition{}, Engine::Vec3(0), info, noDamage, weapon, {}, 0, 1, type,
                                 total);
        EXPECT_EQ(ScrapCount(*cutter) - before, c.expectedItems) << c.name;
        EXPECT_EQ(total, c.expectedDamage) << c.name;
        hp -= c.expectedDamage;
        EXPECT_EQ(node->CurrentHp(), hp) << c.name;
        ASSERT_EQ(rule->expGiven.size(), 1u) << c.name << ": experience is given either way";
        // The first case expects 25 and not 24: experience is worked out from 12.5, not from the
        // 12 the node loses.
        EXPECT_EQ(rule->expGiven[0], static_cast<int32_t>(10.0f * c.effectiveness * 2.0f)) << c.name;
    }
    // Counted over both cases together, of which only the first yielded scrap.
    EXPECT_EQ(cutter->rewardedItems.size(), 1u) << "no reward of amount 0";

    // A full inventory: the yield lies on the ground at the node instead, and the experience still counts.
    ContentCatalog content;
    instance->remoteItemDropEntityPrefab = Korvane::AssetReferenceItemDropEntity("templates/world/item_drop.json");
    instance->inventorySystem = Korvane::InventorySystem::LimitSlots;
    // The cutter holds nothing from here on, so it is the slot limit and not its load that leaves
    // no room.
    cutter->SetNonEquipItems({});
    // The loop left this at 0.1, which would yield nothing to drop.
    pine->harvestEffectivenesses[0].damageEffectiveness = 1.25f;
    auto full = Engine::DataAsset::Create<Korvane::Harvestable>("pine_full");
    full->expPerDamage = 2;
    full->harvestEffectivenesses = pine->harvestEffectivenesses;
    node->harvestable = full;
    rule->expGiven.clear();
    Korvane::CombatAmountType type{};
    int32_t total = 0;
    Korvane::DamageMap noDamage;
    node->ApplyReceiveDamage(Korvane::HitBoxPosition{}, Engine::Vec3(0), info, noDamage, weapon, {}, 0, 1, type, total);
    EXPECT_EQ(rule->expGiven.size(), 1u);
    Engine::Ref<Korvane::ItemDropEntity> dropped;
    ASSERT_TRUE(StepUntil(
        [&] {
            for (const Engine::Ref<Engine::NetworkIdentity>& identity : server->SpawnedObjects())
                if ((dropped = identity->GetComponent<Korvane::ItemDropEntity>()))
                    return true;
            return false;
        },
        60));
    ASSERT_EQ(dropped->DropItems.size(), 1u);
    EXPECT_EQ(dropped->DropItems[0].amount, 6);
    EXPECT_EQ(dropped->GivenType, RewardGivenType::Harvestable);
    // Unlike what a player drops, the yield is reserved for nobody.
    EXPECT_TRUE(dropped->Looters.empty());
}

// The placed object itself stays while it is off the network, so the references taken here can be
// used before, during and after the respawn.
TEST_F(WorldObjectsTest, ASceneNodeComesBackWithFullHpAfterBothDelays)
{
    Engine::SceneObject& placed = Engine::CreateObject("Pine");
    placed.GetTransform().SetPosition(Engine::Vec3(6, 0.5f, 6));
    auto& identity = placed.AddComponent<Engine::NetworkIdentity>();
    // The object has no asset id; the scene object id passed to Spawn identifies it instead.
    identity.isSceneObject = true;
    identity.sceneObjectId = 7100;
    auto& node = placed.AddComponent<Korvane::HarvestableEntity>();
    int destroyed = 0;
    node.onHarvestableDestroy.AddListener(node, [&destroyed] { ++destroyed; });
    ASSERT_TRUE(server->Spawn(identity, identity.sceneObjectId));
    EXPECT_EQ(node.CurrentHp(), 100);
    // Moved after spawning, so the last check can tell a return to the first place from a return
    // to where it was destroyed.
    node.GetTransform().SetPosition(Engine::Vec3(9, 0.5f, 9));
    node.DestroyAndRespawn();
    node.DestroyAndRespawn();
    EXPECT_EQ(destroyed, 1) << "destroyed once however often it is asked";
    EXPECT_EQ(node.CurrentHp(), 0);
    // Past the first delay but short of the second. With the 5 s that follow, at least 7.1 s have
    // gone by, just over the 7 s that both delays take together.
    StepSeconds(2.1);
    EXPECT_FALSE(identity.IsSpawned());
    StepSeconds(5.0);
    ASSERT_TRUE(identity.IsSpawned()) << "back 7 s after death with the default delays";
    EXPECT_EQ(node.CurrentHp(), 100);
    EXPECT_EQ(node.GetTransform().Position(), Engine::Vec3(6, 0.5f, 6)) << "at its first position";
}

// Entering and leaving are called directly instead of through physics, which makes their order
// exact. A character remembers one area, the last it entered: after a and then b it holds b, so
// leaving a is ignored and leaving b clears the state.
TEST_F(WorldObjectsTest, OverlappingSafeAreasFollowTheLastEnteredAndAnyExit)
{
    Engine::SceneObject& first = Engine::CreateObject("Safe 1");
    auto& a = first.AddComponent<Korvane::SafeArea>();
    Engine::SceneObject& second = Engine::CreateObject("Safe 2");
    auto& b = second.AddComponent<Korvane::SafeArea>();
    StepFrame(0.1);
    // The component sets the layer itself; the test only lets a frame pass.
    EXPECT_EQ(first.Layer(), 2);
    Engine::Ref<TestCharacter> walker = SpawnCharacter("walker");
    Engine::SceneObject& object = walker->Owner();

    a.TriggerEnter(object);
    EXPECT_TRUE(walker->IsInSafeArea());
    b.TriggerEnter(object);
    a.TriggerExit(object);
    EXPECT_TRUE(walker->IsInSafeArea()) << "leaving the first area changes nothing once the second was entered";
    b.TriggerExit(object);
    EXPECT_FALSE(walker->IsInSafeArea()) << "leaving the recorded area clears the state";
    EXPECT_TRUE(walker->IsImmune()) << "immune for a while after leaving";
    // Immunity still held right after leaving and has to have run out 3.2 s later.
    StepSeconds(3.2);
    EXPECT_FALSE(walker->IsImmune());

    Engine::SceneObject& crate = Engine::CreateObject("Crate");
    a.TriggerEnter(crate);  // nothing damageable on it: nothing happens
    a.TriggerExit(crate);
}

TEST_F(WorldObjectsTest, ActivatableObjectsFallBackToTheConversationDistance)
{
    instance->conversationDistance = 3.5f;
    Engine::SceneObject& object = Engine::CreateObject("Lever");
    auto& lever = object.AddComponent<Korvane::GenericActivatableEntity>();
    auto& opener = object.AddComponent<Korvane::StorageOpenerEntity>();
    EXPECT_EQ(lever.GetActivatableDistance(), 3.5f);
    EXPECT_EQ(opener.GetActivatableDistance(), 3.5f);
    lever.activatableDistance = 1.5f;
    EXPECT_EQ(lever.GetActivatableDistance(), 1.5f);
    EXPECT_TRUE(lever.ShouldClearTargetAfterActivated());
    lever.OnActivate();  // no listener: nothing happens
    int pulled = 0;
    lever.onActivate.AddListener(lever, [&pulled] { ++pulled; });
    lever.OnActivate();
    EXPECT_EQ(pulled, 1);
    // The running server is a LocalManager, which does not count as the game's network manager.
    EXPECT_FALSE(opener.Open()) << "no game network manager: nothing is sent";
}

// Looks are thresholds: the one shown has the highest amount that is not above the drop's. An
// amount of 99 still shows the look for 1, 100 shows the next, and 0 shows none.
TEST_F(WorldObjectsTest, RewardDropLooksTitlesAndCurrencyChecks)
{
    Engine::Ref<Korvane::CurrencyDropEntity> drop = Spawn<Korvane::CurrencyDropEntity>(CurrencyDropAsset);
    ASSERT_TRUE(drop);
    std::vector<Engine::Ref<Engine::SceneObject>> looks;
    for (int32_t amount : {100, 1, 1000}) {
        Engine::SceneObject& look = Engine::CreateObject("Look", drop->GetTransform());
        looks.push_back(Engine::Ref<Engine::SceneObject>(look));
        drop->appearanceSettings.push_back({amount, {Engine::Ref<Engine::SceneObject>(look)}});
    }
    // The looks were added as 100, 1, 1000; the expected indices below count on ascending order.
    std::stable_sort(drop->appearanceSettings.begin(), drop->appearanceSettings.end(),
                     [](const auto& x, const auto& y) { return x.amount < y.amount; });
    struct Case {
        int32_t amount;
        int expectedLook;  ///< Index into {1, 100, 1000}; -1 for none.
    };
    for (const Case& c : {Case{0, -1}, Case{1, 0}, Case{99, 0}, Case{100, 1}, Case{999, 1}, Case{1000, 2}}) {
        // The answer points into the settings, so comparing addresses tells which entry was
        // chosen.
        const auto* shown = drop->LookFor(c.amount);
        if (c.expectedLook < 0)
            EXPECT_EQ(shown, nullptr) << c.amount;
        else
            EXPECT_EQ(shown, &drop->appearanceSettings[static_cast<std::size_t>(c.expectedLook)].activatingObjects)
                << c.amount;
    }
    drop->SetAmount(12345);
    EXPECT_EQ(drop->EntityTitle(), "12,345");

    Engine::Ref<TestCharacter> picker = SpawnCharacter("picker");
    UITextKeys message = UITextKeys::NONE;
    // No currency is set yet: the pick-up is refused with a message, and the same drop serves for
    // the second try below.
    EXPECT_FALSE(drop->ProceedPickingUpAtServer(*picker, message));
    EXPECT_EQ(message, UITextKeys::UI_ERROR_INVALID_CURRENCY_DATA);
    EXPECT_FALSE(drop->IsPickedUp()) << "the drop stays";
    auto coupons = Engine::DataAsset::Create<Korvane::Currency>("coupons");
    drop->SetCurrency(coupons);
    EXPECT_EQ(drop->CurrencyDataId(), coupons->DataId());
    // Does not change the amount the character is told of: 12345, not 37035.
    drop->Multiplier = 3;
    EXPECT_TRUE(drop->ProceedPickingUpAtServer(*picker, message));
    EXPECT_EQ(picker->rewardedCurrencies, std::vector<int32_t>{12345}) << "the raw amount is reported";
}

// Experience and soft currency are lacking at 0 or below, currencies only when their list is
// empty, and the whole reward when all three are lacking.
TEST_F(WorldObjectsTest, ARewardSaysWhatItLacks)
{
    auto coupons = Engine::DataAsset::Create<Korvane::Currency>("coupons");
    struct Case {
        Korvane::Reward reward;
        bool noExp, noSoft, noCurrencies, noRewards;
    };
    // The last case lists a currency with amount 0: the entry alone counts, so neither the
    // currencies nor the reward are lacking.
    const std::vector<Case> cases{
        {{0, 0, {}}, true, true, true, true},
        {{-3, -1, {}}, true, true, true, true},
        {{1, 0, {}}, false, true, true, false},
        {{0, 5, {}}, true, false, true, false},
        {{0, 0, {Korvane::CurrencyAmount{coupons, 0}}}, true, true, false, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.reward.NoExp(), c.noExp) << i;
        EXPECT_EQ(c.reward.NoSoftCurrency(), c.noSoft) << i;
        EXPECT_EQ(c.reward.NoCurrencies(), c.noCurrencies) << i;
        EXPECT_EQ(c.reward.NoRewards(), c.noRewards) << i;
    }
}

}  // namespace world_objects_test

namespace world_objects_test {

/// A player that notes the currency rewards it is told of.
class NotedPlayer : public Korvane::PlayerCharacterEntity {
public:
    // Kept on a player type because a summon passes its pick-up on to a player, which
    // TestCharacter is not.
    std::vector<int32_t> rewardedCurrencies;
    void OnRewardCurrency(Korvane::RewardGivenType, const Engine::Ref<Korvane::Currency>&, int32_t amount) override
    {
        rewardedCurrencies.push_back(amount);
    }
};

// A pet or summon picks up for the player that summoned it; a monster summoned by no player keeps what it takes.
TEST_F(WorldObjectsTest, ASummonPicksUpRewardsForThePlayerThatSummonedIt)
{
    auto coupons = Engine::DataAsset::Create<Korvane::Currency>("coupons");
    // Owner, pet and stray are plain scene objects that are not spawned on the network; the
    // summoner and the drops are.
    Engine::SceneObject& ownerBody = Engine::CreateObject("owner");
    auto& owner = ownerBody.AddComponent<NotedPlayer>();
    Engine::SceneObject& petBody = Engine::CreateObject("pet");
    auto& pet = petBody.AddComponent<Korvane::MonsterCharacterEntity>();
    Engine::SceneObject& strayBody = Engine::CreateObject("stray");
    auto& stray = strayBody.AddComponent<Korvane::MonsterCharacterEntity>();
    Engine::Ref<TestCharacter> summoner = SpawnCharacter("summoner");
    stray.SetSummoner(summoner.As<Korvane::BaseCharacterEntity>());  // summoned, but not by a player
    pet.SetSummoner(Engine::RefTo<Korvane::BaseCharacterEntity>(owner));
    UITextKeys message = UITextKeys::NONE;
    for (Korvane::BaseCharacterEntity* picker :
         {static_cast<Korvane::BaseCharacterEntity*>(&pet), static_cast<Korvane::BaseCharacterEntity*>(&stray)}) {
        // Each picker gets a fresh drop, since the first one is used up by its pick-up.
        Engine::Ref<Korvane::CurrencyDropEntity> drop = Spawn<Korvane::CurrencyDropEntity>(CurrencyDropAsset);
        ASSERT_TRUE(drop);
        drop->SetCurrency(coupons);
        drop->SetAmount(7);
        // Both pick-ups succeed, the stray's too; they differ in who is told of the 7 coupons.
        EXPECT_TRUE(drop->ProceedPickingUpAtServer(*picker, message));
    }
    EXPECT_EQ(owner.rewardedCurrencies, std::vector<int32_t>{7}) << "only the pet's pick-up reaches the owner";
    EXPECT_TRUE(summoner->rewardedCurrencies.empty());
}

// Plans between the same two points before and after the tree is placed, so the tree alone
// accounts for the bend.
TEST_F(WorldObjectsTest, APathPlannedWhereAHarvestableTreeStandsGoesRoundItsTrunk)
{
    ContentCatalog content;
    // The slight slant still leads the straight line through the origin, where the tree will
    // stand.
    const Engine::Vec3 from(-6.0f, 0.5f, 0.1f), to(6.0f, 0.5f, -0.1f);
    // The ground's mesh bakes before the tree comes, as a map's mesh bakes when it loads and its trees spawn later.
    Engine::NavMeshPath path;
    ASSERT_TRUE(Engine::NavMesh::CalculatePath(from, to, Engine::NavMesh::AllAreas, path));
    ASSERT_EQ(path.Corners().size(), 2u) << "over open ground the path runs straight across";
    // Placed in the scene without spawning it on the network. A frame is stepped before the path
    // is planned again, so that navigation can take the tree in.
    Engine::Instantiate(Engine::SceneManager::LoadTemplateFile("templates/world/harvestable_pine.json"),
                        Engine::Vec3(0.0f, 0.5f, 0.0f), Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    StepFrame(1.0 / 30);
    ASSERT_TRUE(Engine::NavMesh::CalculatePath(from, to, Engine::NavMesh::AllAreas, path));
    const std::vector<Engine::Vec3>& corners = path.Corners();
    ASSERT_GT(corners.size(), 2u) << "the path bends round the tree";
    // Measured on the ground plane; it shows that the path reaches its goal and does not end at
    // the tree.
    EXPECT_LT(glm::distance(glm::vec2(corners.back().x, corners.back().z), glm::vec2(to.x, to.z)), 0.05f);
    // No stretch passes nearer the trunk (0.25 across) than a walker's body allows (0.35 across): a walker that
    // follows the path is never held against the tree short of a corner.
    for (std::size_t i = 1; i < corners.size(); ++i) {
        // The trunk stands at the origin, so -a leads from the start of the stretch to the trunk.
        const glm::vec2 a(corners[i - 1].x, corners[i - 1].z), b(corners[i].x, corners[i].z);
        // The share of the stretch at which it comes nearest to the trunk, held between 0 and 1 so
        // that the point lies on the stretch. The straight line from (-6, 0.1) to (6, -0.1) would
        // give 72.02 / 144.04 = 0.5, which is the origin itself, at distance 0.
        const float along = std::clamp(glm::dot(-a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        // The limit is a little under 0.25 + 0.35 = 0.60, which leaves a tolerance of 0.05.
        EXPECT_GT(glm::length(a + (b - a) * along), 0.55f) << "stretch " << i;
    }
}

}  // namespace world_objects_test
