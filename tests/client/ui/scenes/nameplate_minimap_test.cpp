/*
 * Checks nameplates and the minimap by running the real components on the authored layouts and
 * stepping frames by hand. One fixture loads the HUD with the nameplate templates dormant beside
 * it and makes monsters and plates; the minimap fixture builds on it and adds maps of a chosen
 * size. Plates and minimap take their viewpoint from the playing character, and the HUD minimap
 * takes its scale from the current map, both held statically. A test therefore sets these, steps
 * frames so that the components notice, and then checks; the current map is cleared after each
 * test.
 */
#include "client/control/base_player_character_controller.h"
#include "client/control/camera/default_minimap_camera_controller.h"
#include "client/control/camera/follow_camera_controls.h"
#include "client/ui/character/ui_base_game_entity.h"
#include "client/ui/character/ui_character_entity.h"
#include "client/ui/character/ui_game_data_entries.h"
#include "client/ui/character/ui_player_character_entity_guild.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/scenes/minimap_renderer.h"
#include "client/ui/scenes/ui_minimap_camera_view.h"
#include "client/ui/scenes/ui_minimap_renderer.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/character/social_messages.h"
#include "game/data/world/map_info.h"
#include "game/entities/monster/monster_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/rules/guild_info_cache_manager.h"
#include "hud_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace nameplate_minimap_test {

/// A monster with the maximums its data would give it.
class Zombie : public Korvane::MonsterCharacterEntity {
public:
    // A fixed maximum makes the gauge rates easy to work out: 90 HP gives 90 / 120 = 0.75, and 30
    // HP gives 0.25.
    int32_t MaxHp() const override { return 120; }
    int32_t MaxMp() const override { return 0; }
};

/// The HUD with the authored nameplate templates kept dormant beside it, as the game instance keeps them.
class NameplateTest : public hud_fixture::HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // The inactive parent keeps the templates from running as plates of their own, while
        // searches that include inactive objects can still find them.
        LoadScreen(R"([{"template": "ui/hud/gameplay_hud.json"},
            {"name": "Plates", "active": false, "components": [{"$type": "Engine.RectTransform"}], "children": [
              {"template": "ui/nameplates/monster_nameplate.json"},
              {"template": "ui/nameplates/player_nameplate.json"},
              {"template": "ui/nameplates/npc_nameplate.json"}]}])",
                   {1280, 720});
        // Fetched again because the screen has just been loaded anew with the templates in it; the
        // argument lets the search include inactive objects.
        hud = Engine::FindObjectOfType<Korvane::UISceneGameplay>(true);
        Engine::SceneObject& eye = Engine::CreateObject("Eye");
        eye.SetTag("MainCamera");
        // Raised and tilted down, looking along +z, which is the side where the tests place most
        // of their monsters.
        eye.GetTransform().SetPosition({0, 6, -10});
        eye.GetTransform().SetEulerAngles({25, 0, 0});
        eye.AddComponent<Engine::Camera>();
    }
    void TearDown() override
    {
        // The map is static and would otherwise still be the current one when the next test
        // starts.
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo({});
        HudTest::TearDown();
    }

    Engine::Ref<Zombie> MakeZombie(const std::string& name, glm::vec3 position, int32_t hp)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetPosition(position);
        // On the monster layer with a body, so that the playing character's search finds it.
        object.SetLayer(instance->monsterLayer.LayerIndex());
        object.AddComponent<Engine::SphereCollider>();
        Engine::Ref<Zombie> zombie(object.AddComponent<Zombie>());
        zombie->SetTitle("Zombie");
        zombie->SetLevel(7);
        zombie->SetCurrentHp(hp);
        return zombie;
    }

    /// The nameplate made from the authored template under the entity, as the entity makes its own.
    Engine::Ref<Korvane::UICharacterEntity> PlateFor(const Engine::Ref<Korvane::BaseCharacterEntity>& entity,
                                                     const std::string& templateName)
    {
        Engine::Ref<Engine::Component> source;
        // Any component will do as the way to its object, since only the owner is used. Requiring
        // an inactive hierarchy picks the dormant template and passes over copies already at work
        // under an entity.
        for (const auto& view : Engine::FindObjectsOfType<Engine::Component>(true))
            if (view->Owner().Name() == templateName && !view->Owner().ActiveInHierarchy())
                source = view;
        EXPECT_TRUE(source) << templateName;
        Engine::SceneObject& copy = Engine::Instantiate(source->Owner(), entity->GetTransform());
        // The copy has left the inactive parent, but it also needs its own flag set in case the
        // template itself was authored inactive.
        copy.SetActive(true);
        Engine::Ref<Korvane::UICharacterEntity> plate = copy.GetComponent<Korvane::UICharacterEntity>();
        plate->SetData(entity);
        return plate;
    }

    // Visibility is read from the canvas and not from the object's active flag: a hidden plate
    // stays active, so it can go on updating and show itself again.
    static bool Shown(const Engine::Ref<Korvane::UICharacterEntity>& plate) { return plate->CacheCanvas()->Enabled(); }
    // The path is relative to the plate's root. A missing node yields a text no label would hold,
    // so the comparison fails with a readable message instead of following a null reference.
    static std::string TextAt(const Engine::Ref<Korvane::UICharacterEntity>& plate, const std::string& path)
    {
        const Engine::Ref<Engine::Transform> found = plate->Owner().GetTransform().Find(path);
        return found ? found->Owner().GetComponent<Korvane::TextWrapper>()->Text() : std::string("<missing>");
    }
};

TEST_F(NameplateTest, APlateShowsItsEntityAndHidesByCanvasByDistanceAndDeath)
{
    Engine::Ref<hud_fixture::HudPlayer> player = MakePlayer("Survivor", {0, 0, 0});
    Engine::Ref<Zombie> near = MakeZombie("Near", {0, 0, 12}, 90);
    // Just past the plate's range of 20 units, while the near one at 12 lies well inside it; the
    // two differ in nothing else that decides whether they show.
    Engine::Ref<Zombie> far = MakeZombie("Far", {0, 0, 20.5f}, 120);
    Engine::Ref<Korvane::UICharacterEntity> nearPlate = PlateFor(near, "monsterNameplate");
    Engine::Ref<Korvane::UICharacterEntity> farPlate = PlateFor(far, "monsterNameplate");
    EXPECT_EQ(TextAt(nearPlate, "Plate/Name"), "Zombie");
    EXPECT_EQ(TextAt(nearPlate, "Plate/Level"), "Lv: 7");
    // 90 of 120 HP. The target rate is checked, as the drawn gauge may still be on its way there.
    EXPECT_FLOAT_EQ(nearPlate->uiGageHp.TargetRate(), 0.75f);

    // No playing character: every plate is hidden, and only through its canvas.
    StepFrames(30);
    EXPECT_FALSE(Shown(nearPlate));
    // Still active although hidden, which is what lets the same plate appear once a playing
    // character is set.
    EXPECT_TRUE(nearPlate->Owner().ActiveSelf());

    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    // 30 steps of 0.1 s make 3 s, so the distance alone decides what is shown in the two checks
    // below.
    StepFrames(30, 0.1);  // past the hit window that starts at start-up
    EXPECT_TRUE(Shown(nearPlate)) << "12 units away, within the monster plate's 20";
    EXPECT_FALSE(Shown(farPlate)) << "20.5 units away";

    // A hit far away shows the plate for the hit window; it is hidden again after it.
    far->onReceivedDamage.Invoke(Korvane::HitBoxPosition::Body, {}, {}, Korvane::CombatAmountType::NormalDamage, 10,
                                 Korvane::CharacterItem{}, {}, 0, Korvane::CharacterBuff{}, false);
    // 0.7 s after the hit the window is still open; 25 more steps bring it to 3.2 s and past its
    // end. The monster stays at 20.5 units throughout, so only the hit can have shown the plate.
    StepFrames(7, 0.1);
    EXPECT_TRUE(Shown(farPlate));
    StepFrames(25, 0.1);
    EXPECT_FALSE(Shown(farPlate));

    near->SetCurrentHp(30);
    near->onCurrentHpChange.Invoke(30);  // raised by the synchronised field on a networked entity
    EXPECT_FLOAT_EQ(nearPlate->uiGageHp.TargetRate(), 0.25f) << "the HP gauge follows the entity's HP";
    // No event is raised this time: the plate has to notice the death through its own updating,
    // for which the 0.7 s leave room.
    near->SetCurrentHp(0);
    StepFrames(7, 0.1);
    EXPECT_FALSE(Shown(nearPlate)) << "monster plates hide while dead";

    // The title follows the synchronised title; an empty one hides the label.
    near->SetTitle("Rotten zombie");
    // Checked without a frame in between, because the label changes along with the title and does
    // not wait for the plate's next update.
    EXPECT_EQ(TextAt(nearPlate, "Plate/Name"), "Rotten zombie");
}

// Counts listeners to prove that the plate drops its old subscriptions whenever its entity or the
// playing character changes. A leftover one would let an object the plate no longer follows go on
// calling into it.
TEST_F(NameplateTest, APlateFollowsThePlayingCharacterOfTheMomentAndLetsGoOfItsEntity)
{
    Engine::Ref<hud_fixture::HudPlayer> first = MakePlayer("First", {0, 0, 0});
    Engine::Ref<hud_fixture::HudPlayer> second = MakePlayer("Second", {3, 0, 0});
    Engine::Ref<Zombie> zombie = MakeZombie("Zombie", {0, 0, 5}, 100);
    Korvane::GameInstance::SetPlayingCharacterAsEntity(first);
    Engine::Ref<Korvane::UICharacterEntity> plate = PlateFor(zombie, "monsterNameplate");
    // The playing character was set before the plate got its data, so the plate picks it up at
    // once; the next lines cover a change that comes afterwards.
    EXPECT_EQ(plate->FollowedPlayingCharacter(), first);
    Korvane::GameInstance::SetPlayingCharacterAsEntity(second);
    EXPECT_EQ(plate->FollowedPlayingCharacter(), second);
    // The old character must be let go in the same step that takes up the new one, hence 0 and 1
    // without a frame between them.
    EXPECT_EQ(first->onLevelChange.ListenerCount(), 0u);
    EXPECT_EQ(second->onLevelChange.ListenerCount(), 1u);

    // The same entity twice leaves one subscription of each kind.
    plate->SetData(zombie);
    // A second subscription would run the handlers twice for each change, so setting the same
    // entity again must leave the count at 1.
    EXPECT_EQ(zombie->onCurrentHpChange.ListenerCount(), 1u);
    EXPECT_EQ(second->onLevelChange.ListenerCount(), 1u);

    // Without an entity the plate stops following both its old entity and the playing character.
    plate->SetData(Engine::Ref<Korvane::BaseCharacterEntity>());
    EXPECT_EQ(zombie->onCurrentHpChange.ListenerCount(), 0u);
    EXPECT_EQ(second->onLevelChange.ListenerCount(), 0u);
    EXPECT_FALSE(plate->FollowedPlayingCharacter());
    // With no entity the label falls back to level 1 instead of keeping the 100 HP zombie's level
    // 7.
    EXPECT_EQ(TextAt(plate, "Plate/Level"), "Lv: 1");
}

TEST_F(NameplateTest, APlayersPlateShowsItsIconFrameAndTitleAndFollowsTheirChanges)
{
    // T appears in no parameter, so it cannot be deduced from a call; this is why the calls below
    // spell out the operator with its template argument.
    const auto make = []<class T>(const std::string& id, const std::string& title) {
        Engine::Ref<T> data = Engine::DataAsset::Create<T>(id);
        data->defaultTitle = title;
        return data;
    };
    const std::vector<Engine::Ref<Korvane::PlayerTitle>> titles {
        make.template operator()<Korvane::PlayerTitle>("plate-first-night", "Saw the First Night"),
        make.template operator()<Korvane::PlayerTitle>("plate-night-watch", "Night Watch")
    };
    const std::vector<Engine::Ref<Korvane::PlayerFrame>> frames {
        make.template operator()<Korvane::PlayerFrame>("plate-scrap", "Scrap Ring"),
        make.template operator()<Korvane::PlayerFrame>("plate-barbed", "Barbed Wire")
    };
    // Registered before the player receives the ids, because the plate looks the data up by id.
    // The order matters as well: the entry at index 0 is the one expected for an unknown id.
    Korvane::GameInstance::AddPlayerTitles(titles);
    Korvane::GameInstance::AddPlayerFrames(frames);
    Engine::Ref<hud_fixture::HudPlayer> other = MakePlayer("Other", {0, 0, 3});
    other->OnSetup();  // what spawning runs: the fields report their changes from now on
    other->SetTitleDataId(titles[1]->DataId());
    // Both ids use the entries at index 1, so that a correct lookup cannot be mistaken for the
    // fallback to the first entry.
    other->SetFrameDataId(frames[1]->DataId());
    Engine::Ref<Korvane::UICharacterEntity> plate = PlateFor(other, "playerNameplate");
    StepFrame();
    EXPECT_EQ(TextAt(plate, "Plate/PlayerTitle"), "Night Watch");
    // Found once and kept, since the later checks follow the same frame object through its
    // changes.
    const Engine::Ref<Engine::Transform> frame = plate->Owner().GetTransform().Find("Plate/Portrait/Frame");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Owner().GetComponent<Korvane::UIPlayerFrame>()->Data(), frames[1]);

    // A change that arrives with the entity's state shows at once; an unknown id shows the first registered one.
    other->SetTitleDataId(titles[0]->DataId());
    // No frame is stepped between the change and the check, so an update that waited for the next
    // frame would fail here.
    EXPECT_EQ(TextAt(plate, "Plate/PlayerTitle"), "Saw the First Night");
    other->SetFrameDataId(987654);
    // The id belongs to neither of the two frames, so the view shows the entry at index 0 rather
    // than keeping the barbed one or going blank.
    EXPECT_EQ(frame->Owner().GetComponent<Korvane::UIPlayerFrame>()->Data(), frames[0]);

    // A monster's plate has no such views to show.
    Engine::Ref<Zombie> zombie = MakeZombie("Zombie", {0, 0, 5}, 100);
    // The same plate is given a monster, so the title shown for the player has to be taken away
    // again and not merely left unset.
    plate->SetData(Engine::Ref<Korvane::BaseCharacterEntity>(zombie));
    const Engine::Ref<Engine::Transform> title = plate->Owner().GetTransform().Find("Plate/PlayerTitle");
    // Here the label's own object is switched off, unlike the whole plate, which hides through its
    // canvas.
    EXPECT_FALSE(title->Owner().ActiveSelf());
}

TEST_F(NameplateTest, TheGuildSignShowsOnlyItsOwnGuildAndSurvivesBadOptions)
{
    std::vector<int32_t> requested;
    // Records each id asked for and reports it as sent, but leaves the response unused. Entries
    // thus reach the cache only through SetCache below, and the test decides when. The lambda
    // refers to the local vector, so it must be removed before the test ends.
    Korvane::GuildInfoCacheManager::SetRequestSender(
        [&](int32_t id, Korvane::GuildInfoCacheManager::GuildInfoResponse) {
            requested.push_back(id);
            return true;
        });
    Engine::Ref<hud_fixture::HudPlayer> member = MakePlayer("Member", {0, 0, 3});
    member->SetGuildId(12);
    Engine::Ref<Zombie> zombie = MakeZombie("Zombie", {0, 0, 5}, 100);
    Engine::Ref<Korvane::UICharacterEntity> plate = PlateFor(member, "playerNameplate");
    Engine::SceneObject& signObject = Engine::CreateObject("GuildName");
    signObject.AddComponent<Engine::RectTransform>();
    Korvane::TextWrapper& label = signObject.AddComponent<Korvane::TextWrapper>();
    Engine::SceneObject& holder = Engine::CreateObject("Sign");
    // Inactive while its fields are filled in, so the sign first wakes with its plate and label
    // already set; adding it to an active object would let it start without them.
    holder.SetActive(false);
    Korvane::UIPlayerCharacterEntityGuild& sign = holder.AddComponent<Korvane::UIPlayerCharacterEntityGuild>();
    sign.uiCharacterEntity = plate;
    sign.textGuildName = Engine::Ref<Korvane::TextWrapper>(label);
    holder.SetActive(true);
    StepFrame();
    EXPECT_EQ(sign.guildId, 12);
    // One request for the member's guild, and no second one from the same setup; later checks
    // compare against this count.
    ASSERT_EQ(requested.size(), 1u);

    Korvane::GuildListEntry other;
    other.Id = 13;
    other.GuildName = "Others";
    // Filling the cache reaches the sign whichever guild the entry is for, so the sign has to
    // compare the id, here 13, with its own 12.
    Korvane::GuildInfoCacheManager::SetCache(other);
    EXPECT_NE(label.Text(), "Others") << "another guild's entry is ignored";

    // One options text and the icon id the sign should read from it.
    struct Case {
        std::string options;
        int32_t icon;
    };
    // Only the first text is an object with a numeric icon id. The others are empty, not JSON, a
    // string where a number is expected, and an array, and each must give 0. The good one comes
    // first so that the next has to bring the icon from 4 back to 0 and cannot pass on an
    // untouched start value.
    for (const Case& each : {Case{R"({"iconDataId": 4})", 4}, Case{"", 0}, Case{"{not json", 0},
                             Case{R"({"iconDataId": "4"})", 0}, Case{"[1, 2]", 0}}) {
        Korvane::GuildListEntry own;
        own.Id = 12;
        own.GuildName = "Wardens";
        own.Options = each.options;
        Korvane::GuildInfoCacheManager::SetCache(own);
        // The name must appear in all five cases: unusable options cost the guild its icon, not
        // its sign.
        EXPECT_EQ(label.Text(), "Wardens") << each.options;
        EXPECT_TRUE(signObject.ActiveSelf()) << each.options;
        EXPECT_EQ(sign.ShownIconDataId(), each.icon) << each.options;
    }

    // A monster's plate: no request, the name hidden, icon 0.
    plate->SetData(Engine::Ref<Korvane::BaseCharacterEntity>(zombie));
    // A monster has no guild, so the id becomes 0, and the request count further down shows that
    // nothing was asked for it.
    EXPECT_EQ(sign.guildId, 0);
    EXPECT_FALSE(signObject.ActiveSelf());
    EXPECT_EQ(sign.ShownIconDataId(), 0);
    EXPECT_EQ(requested.size(), 1u);
    // Removes the lambda while the vector it refers to still exists. The cache is static as well,
    // so both guilds are cleared from it.
    Korvane::GuildInfoCacheManager::SetRequestSender({});
    Korvane::GuildInfoCacheManager::ClearCache(12);
    Korvane::GuildInfoCacheManager::ClearCache(13);
}

/// The HUD minimap over a map with bounds, in the HUD's own layout.
class MinimapTest : public NameplateTest {
protected:
    // The search includes inactive objects, so the minimap is found even when the layout starts
    // with it hidden.
    Engine::Ref<Korvane::UIMinimapRenderer> Minimap()
    {
        return Engine::FindObjectOfType<Korvane::UIMinimapRenderer>(true);
    }
    // Centred on the world's origin and without a picture, so a place on the image is simply the
    // world position times the scale, with world z becoming image y.
    Engine::Ref<Korvane::MapInfo> MakeMap(float width, float length)
    {
        auto map = Engine::MakeShared<Korvane::MapInfo>();
        map->SetMinimapBoundsWidth(width);
        map->SetMinimapBoundsLength(length);
        map->SetMinimapPosition({0, 0, 0});
        return map;
    }
};

TEST_F(MinimapTest, TheScaleFitsTheMapsLargerBoundIntoTheImagesSmallerSide)
{
    Engine::Ref<Korvane::UIMinimapRenderer> minimap = Minimap();
    ASSERT_TRUE(minimap);
    minimap->SetModeToDefault();
    // The smaller side is 300 and the map's larger bound below is 200, which gives 300 / 200 =
    // 1.5. Any other pairing of sides and bounds would give a different rate.
    minimap->imageMinimap->GetComponent<Engine::RectTransform>()->SetSizeDelta({400, 300});
    Engine::Ref<hud_fixture::HudPlayer> player = MakePlayer("Survivor", {10, 0, 20});
    player->GetTransform().SetEulerAngles({0, 90, 0});
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    Korvane::BaseGameNetworkManager::SetCurrentMapInfo(MakeMap(200, 100));
    StepFrame();
    EXPECT_FLOAT_EQ(minimap->SizeRate(), 1.5f);
    const glm::vec3 marker = minimap->playingCharacterMarker->Owner().GetTransform().LocalPosition();
    // World (10, 20) times 1.5 is (15, 30) on the image.
    EXPECT_FLOAT_EQ(marker.x, 15.0f);
    EXPECT_FLOAT_EQ(marker.y, 30.0f);
    // Angles are read back between 0 and 360, so the expected -90 appears as 270.
    EXPECT_NEAR(minimap->playingCharacterMarker->Owner().GetTransform().LocalEulerAngles().z, 270.0f, 0.01f)
        << "facing east turns the marker a quarter clockwise (-90)";
    StepFrames(3);
    EXPECT_FALSE(minimap->imageMinimap->Owner().ActiveSelf()) << "a map without a picture shows no blank square";

    // Bounds of 0 give no scale (not a division by zero); markers then sit on the image's origin.
    Korvane::BaseGameNetworkManager::SetCurrentMapInfo(MakeMap(0, 0));
    StepFrame();
    // Dividing the image side by a bound of 0 would give infinity in floating point without any
    // error, and the markers would be placed nowhere; an exact 0 keeps them at the origin.
    EXPECT_EQ(minimap->SizeRate(), 0.0f);

    // Leaving the game hides the picture.
    Korvane::BaseGameNetworkManager::SetCurrentMapInfo({});
    StepFrame();
    EXPECT_FALSE(minimap->imageMinimap->Owner().ActiveSelf());
}

TEST_F(MinimapTest, KeyLocationMarkersWaitForTheScaleAndDeletedOnesAreSkipped)
{
    Engine::Ref<Korvane::UIMinimapRenderer> minimap = Minimap();
    minimap->SetModeToDefault();
    Engine::Ref<hud_fixture::HudPlayer> player = MakePlayer("Survivor", {0, 0, 0});
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    // Set while there is no current map, so there is no scale to place the markers with and they
    // have to wait for one.
    minimap->SetKeyLocationMarker("SAFE_camp", Korvane::KeyLocation::SafeZone, {20, 0, 10});
    minimap->SetKeyLocationMarker("NORMMOB_a", Korvane::KeyLocation::NormalMob, {-10, 0, 0});
    minimap->SetKeyLocationMarker("HARDMOB_b", Korvane::KeyLocation::HardMob, {0, 0, -10});
    // Repeats an id with another position. The first marker stays as it was: it ends up at (20,
    // 10) below and not at the origin.
    minimap->SetKeyLocationMarker("SAFE_camp", Korvane::KeyLocation::SafeZone, {0, 0, 0});
    EXPECT_EQ(minimap->keyLocationList.size(), 3u) << "a second marker for one id is not made";
    EXPECT_EQ(minimap->UnsetMarkerCount(), 3u);
    EXPECT_EQ(minimap->keyLocationList.at("SAFE_camp")->Owner().GetTransform().LocalPosition(),
              minimap->imageMinimap->Owner().GetTransform().LocalPosition())
        << "a waiting marker lies on the image's origin";
    // Deleted while still waiting, so it must also leave the waiting markers, or the placing that
    // follows the map would run into a destroyed object. The unknown id after it must simply do
    // nothing.
    minimap->DeleteKeyLocationMarker("HARDMOB_b");
    minimap->DeleteKeyLocationMarker("NOPE_");
    StepFrame();

    Korvane::BaseGameNetworkManager::SetCurrentMapInfo(MakeMap(600, 600));  // k = 1 on the layout's 600 x 600 picture
    StepFrame();
    // The two remaining markers have been placed, and the deleted one no longer counts as waiting.
    EXPECT_EQ(minimap->UnsetMarkerCount(), 0u);
    const glm::vec3 safe = minimap->keyLocationList.at("SAFE_camp")->Owner().GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(safe.x, 20.0f);
    EXPECT_FLOAT_EQ(safe.y, 10.0f);

    // Switches markers by kind rather than by id, so the safe zone's marker has to stay visible.
    minimap->SetActiveMarker(Korvane::KeyLocation::NormalMob, false);
    EXPECT_FALSE(minimap->keyLocationList.at("NORMMOB_a")->Owner().ActiveSelf());
    EXPECT_TRUE(minimap->keyLocationList.at("SAFE_camp")->Owner().ActiveSelf());
}

TEST_F(MinimapTest, FollowingThePlayerTheLocationMarkersStayOnTheirPlacesOfThePicture)
{
    Engine::Ref<Korvane::UIMinimapRenderer> minimap = Minimap();
    // In this mode the picture shifts against the player's movement, so markers fixed to places on
    // the map have to shift with it.
    minimap->SetModeToFollowPlayingCharacter();
    Engine::Ref<hud_fixture::HudPlayer> player = MakePlayer("Survivor", {0, 0, 0});
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    Korvane::BaseGameNetworkManager::SetCurrentMapInfo(MakeMap(600, 600));  // k = 1 on the layout's 600 x 600 picture
    StepFrame();
    // Added after the scale is known, unlike in the test before, so these markers need no waiting.
    minimap->SetKeyLocationMarker("BOSSAREA_1", Korvane::KeyLocation::BossArea, {20, 0, 30});
    minimap->SetDeathLocationMarkers({{-5, 0, 8}});
    // The marker's place measured from the picture, which should stay the same however far the
    // picture has moved.
    const auto over = [&](const Engine::RectTransform& marker) {
        return marker.Owner().GetTransform().LocalPosition() -
               minimap->imageMinimap->Owner().GetTransform().LocalPosition();
    };
    // With scale 1 and the player at (40, -25), the picture goes to (-40, 25) and the boss marker
    // to (20 - 40, 30 + 25) = (-20, 55). Their difference is again (20, 30). The three places use
    // different signs on both axes to catch a swapped or flipped one.
    for (const glm::vec3 at : {glm::vec3(0, 0, 0), glm::vec3(40, 0, -25), glm::vec3(-70, 0, 90)}) {
        player->GetTransform().SetPosition(at);
        StepFrame();
        // Adds the player's x to a failure message; it differs in all three rounds, so it tells
        // which one failed.
        SCOPED_TRACE(at.x);
        EXPECT_EQ(minimap->imageMinimap->Owner().GetTransform().LocalPosition(), glm::vec3(-at.x, -at.z, 0))
            << "the picture moves under the player";
        EXPECT_EQ(over(*minimap->keyLocationList.at("BOSSAREA_1")), glm::vec3(20, 30, 0));
        EXPECT_EQ(over(*minimap->deathLocationMarkerList.at(0)), glm::vec3(-5, 8, 0));
    }
}

TEST_F(MinimapTest, EnemiesNearbyGetMarkersThatGoWithThem)
{
    Engine::Ref<Korvane::UIMinimapRenderer> minimap = Minimap();
    minimap->SetModeToDefault();
    Engine::Ref<hud_fixture::HudPlayer> player = MakePlayer("Survivor", {0, 0, 0});
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    Korvane::BaseGameNetworkManager::SetCurrentMapInfo(MakeMap(600, 600));
    Engine::Ref<Zombie> zombie = MakeZombie("Zombie", {10, 0, 10}, 100);
    // About 85 units away, against about 14 for the first zombie, so the two lie clearly on either
    // side of the 40-unit range.
    Engine::Ref<Zombie> farAway = MakeZombie("Far away", {60, 0, 60}, 100);
    // Plenty of frames for the search for nearby enemies to run and for the minimap to take up its
    // result.
    StepFrames(60);
    ASSERT_EQ(minimap->Markers().size(), 1u) << "only the zombie within the 40 units of the layout";
    EXPECT_EQ(minimap->Markers()[0].character, zombie);
    const glm::vec3 marker = minimap->Markers()[0].marker->Owner().GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(marker.x, 10.0f) << "10 units east on the 600-unit picture of a 600-unit map";
    // The marker list refers to the character, so the entry has to go once its object is
    // destroyed, without being asked for a position again.
    Engine::Destroy(zombie->Owner());
    StepFrames(2);
    EXPECT_TRUE(minimap->Markers().empty());
}

/// A player controller that only carries the stock minimap camera.
class MinimapOnlyController : public Korvane::BasePlayerCharacterController {
public:
    // Empty because the test sends no hotkeys.
    void UseHotkey(Korvane::HotkeyType, const std::string&, const Korvane::AimPosition&) override {}
};

TEST_F(MinimapTest, TheMinimapCameraDrawsIntoThePanelAtTheMarkersScaleAndNeverOntoTheScreen)
{
    Engine::Ref<Korvane::UIMinimapRenderer> minimap = Minimap();
    Engine::Ref<Korvane::UIMinimapCameraView> view = Engine::FindObjectOfType<Korvane::UIMinimapCameraView>(true);
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->cameraView);
    Engine::Ref<hud_fixture::HudPlayer> player = MakePlayer("Survivor", {0, 0, 0});
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    // The larger bound is 240, so the markers' scale on the 600-unit picture is 600 / 240 = 2.5.
    Korvane::BaseGameNetworkManager::SetCurrentMapInfo(MakeMap(240, 200));
    StepFrame();
    EXPECT_FALSE(view->cameraView->Owner().ActiveSelf()) << "no minimap camera yet: no ground";

    // The camera template as authored, on a screen rectangle of its own.
    Engine::SceneObject& rig = Engine::CreateTemplate("Minimap Rig");
    Engine::Camera& lens = rig.AddComponent<Engine::Camera>();
    lens.orthographic = true;
    lens.rect = {0.79f, 0.69f, 0.2f, 0.3f};
    Engine::Ref<Korvane::FollowCameraControls> controls(rig.AddComponent<Korvane::FollowCameraControls>());
    // Looking straight down from 30 units, so the camera over a player at height 0 should sit at y
    // = 30, as checked further down.
    controls->startXRotation = 90;
    controls->startZoomDistance = 30;
    Engine::SceneObject& controllerObject = Engine::CreateObject("Controller");
    controllerObject.AddComponent<MinimapOnlyController>();
    Korvane::DefaultMinimapCameraController& cameraController =
        controllerObject.AddComponent<Korvane::DefaultMinimapCameraController>();
    // The controls are handed over before Init, because Init needs them to make the camera; the
    // entity to follow is given once that is done.
    cameraController.SetData(controls);
    cameraController.Init();
    cameraController.SetFollowingEntityTransform(Engine::Ref<Engine::Transform>(player->GetTransform()));
    const Engine::Ref<Engine::Camera> camera = cameraController.Camera();
    ASSERT_TRUE(camera);
    ASSERT_TRUE(camera->targetTexture) << "a minimap camera without a target would draw over the game";
    EXPECT_EQ(camera->targetTexture->Texture()->Width(), cameraController.renderTextureSize.x);

    StepFrames(2);
    // The same view was off before the camera existed, so its ground appears and vanishes with the
    // camera and needs no switch from the test.
    EXPECT_TRUE(view->cameraView->Owner().ActiveSelf());
    EXPECT_EQ(view->cameraView->Texture(), camera->targetTexture);
    // The 192-unit square view at the markers' 600 / 240 units per metre spans about 77 metres: half of it each way.
    const glm::vec2 size = view->cameraView->GetComponent<Engine::RectTransform>()->Size();
    // With a scale of 0 the product in the next check would be 0 whatever the camera's size, so a
    // real scale is required first.
    ASSERT_GT(minimap->SizeRate(), 0.0f);
    // The orthographic size is half the visible height: 192 / 2.5 = 76.8 metres in all, so 38.4,
    // and 38.4 x 2.5 = 96 is half the view. Only then does a marker lie over its place on the
    // ground.
    EXPECT_NEAR(camera->orthographicSize * minimap->SizeRate(), size.y * 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->aspect, size.x / size.y);
    EXPECT_NEAR(camera->GetTransform().Position().y, 30.0f, 1e-3f) << "wider, not higher: the fog stays as thin";

    Engine::Destroy(controllerObject);
    // Destroying the controller must end the view as well: the panel goes dark and also lets go of
    // the texture, which would otherwise keep the last image.
    StepFrames(2);
    EXPECT_FALSE(view->cameraView->Owner().ActiveSelf()) << "the camera's end takes its ground with it";
    EXPECT_FALSE(view->cameraView->Texture());
}

TEST_F(MinimapTest, TheWorldPictureLiesFlatUnderTheMapAndSpansItsLargerBound)
{
    Engine::SceneObject& object = Engine::CreateObject("WorldMinimap");
    // Inactive until the map, layer and fallback picture are set, so the component finds them all
    // when it first runs.
    object.SetActive(false);
    Korvane::MinimapRenderer& world = object.AddComponent<Korvane::MinimapRenderer>();
    // Takes the map from `testingMapInfo`, so this test works without setting a current map.
    world.isTestMode = true;
    world.layer.Set(9);
    // Wider than high, so that the scale checked at the end shows which side of the picture was
    // measured.
    world.noMinimapSprite = Engine::TextureAsset::Make(std::make_shared<Engine::Texture>(200, 100));
    Engine::Ref<Korvane::MapInfo> map = MakeMap(300, 120);
    map->SetMinimapPosition({10, 5, -20});
    world.testingMapInfo = map;
    object.SetActive(true);
    StepFrames(2);
    const Engine::Ref<Engine::SpriteRenderer>& sprite = world.SpriteRenderer();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Owner().Layer(), 9);
    EXPECT_EQ(sprite->texture, world.noMinimapSprite) << "a map without a picture shows the fallback";
    const Engine::Transform& transform = sprite->Owner().GetTransform();
    // Only the height is shifted, 5 - 100 = -95; x and z stay at the map's own minimap position.
    EXPECT_EQ(transform.Position(), glm::vec3(10, -95, -20)) << "100 units below the map's minimap position";
    // A sprite stands upright by default, and a quarter turn about x lays it flat on the ground.
    EXPECT_NEAR(transform.EulerAngles().x, 90.0f, 0.01f);
    // 300 units over the picture's 200 pixels at 100 pixels per unit.
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 150.0f);
    // The picture has no thickness, so the scale across its plane is 0.
    EXPECT_FLOAT_EQ(transform.LocalScale().z, 0.0f);
}

}  // namespace nameplate_minimap_test
