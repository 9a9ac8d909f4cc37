/*
 * Tests a range of small character views and helpers: data views, icon setters, kill lines,
 * activators, sprite switchers and attribute and skill entries. Most cases build their objects in
 * code, put made-up definitions into the GameInstance tables, set a playing character where one is
 * needed and then check what is shown. Views that are handed data react within the call, while
 * activators and sprite switchers look at the game state as frames are stepped. Cases about loaded
 * pictures open the real content catalog and step several frames so that the loads can finish.
 * Entries in the GameInstance tables are shared state, so many cases clear them at their end.
 */
#include "client/control/input/mobile_input_area.h"
#include "client/ui/character/hud_image_switchers.h"
#include "client/ui/character/ui_activators.h"
#include "client/ui/character/ui_character_attribute.h"
#include "client/ui/character/ui_character_skill.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/character/ui_data_for_character.h"
#include "client/ui/character/ui_guild_icon.h"
#include "client/ui/character/ui_kill_notify.h"
#include "client/ui/character/ui_status_effect_resistances.h"
#include "client/ui/framework/ui_group.h"
#include "client/ui/items/ui_item_craft.h"
#include "engine/assets/asset_catalog.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/render_assets.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_sprite.h"
#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data.h"
#include "game/character/unlockable_content.h"
#include "game/data/attribute.h"
#include "game/data/buff_type.h"
#include "game/data/faction.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_item.h"
#include "game/data/skills/skill.h"
#include "game/data/status_effect.h"
#include "game/data/world/player_character.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/network_ui_interfaces.h"
#include "support/game_content.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace CharacterViewsTest {

/// The smallest character data view: it notes the character and index it saw while refreshing.
class NoteView : public Korvane::UIDataForCharacter<int> {
public:
    using Korvane::UIDataForCharacter<int>::CloneTo;

    // Counts refreshes, so that a repeated one with unchanged data can still be seen.
    int refreshes = 0;
    std::string seenCharacterId;
    // Starts at a value no case passes in, which keeps "never refreshed" apart from a refresh that
    // saw index 0.
    int seenIndex = -100;

protected:
    // Runs inside the call that sets the data, so the noted character and index are those already
    // in place at that moment and not the final ones. Character() may fall back to the playing
    // character, so "none" means there was neither.
    void UpdateData() override
    {
        ++refreshes;
        const std::shared_ptr<Korvane::ICharacterData> character = Character();
        seenCharacterId = character ? character->Id() : "none";
        seenIndex = IndexOfData();
    }
};

namespace {

// Finds the source tree for the cases that read real content. Without the environment variable the
// working directory is used, so the tests then have to be started from the source root.
std::filesystem::path SourceRoot()
{
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    return source != nullptr ? std::filesystem::path(source) : std::filesystem::path(".");
}

// Makes a new record on each call. Two calls with the same id therefore give different objects
// that agree only in their id, which some cases below rely on.
std::shared_ptr<Korvane::PlayerCharacterData> Character(const std::string& id)
{
    auto character = std::make_shared<Korvane::PlayerCharacterData>();
    character->SetId(id);
    return character;
}

class CharacterViews : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
    }
    void TearDown() override
    {
        // The playing character is held by the game instance and not by the scene, so it is
        // dropped separately, before the scene's objects go.
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        SceneTest::TearDown();
    }

    template <class T>
    Engine::Ref<T> Add(const std::string& name)
    {
        return Engine::Ref<T>(Engine::CreateObject(name).AddComponent<T>());
    }
    // Gives a bare object without extra components, for signs and placeholders of which only the
    // active state matters.
    Engine::Ref<Engine::SceneObject> Object(const std::string& name)
    {
        return Engine::Ref<Engine::SceneObject>(Engine::CreateObject(name));
    }

    Engine::Ref<Korvane::GameInstance> instance;
};

TEST_F(CharacterViews, AViewStandsForThePlayingCharacterUntilGivenAnother)
{
    const auto view = Add<NoteView>("View");
    EXPECT_FALSE(view->Character());
    EXPECT_FALSE(view->IsOwningCharacter()) << "no character and no player";

    const auto player = Character("p1");
    Korvane::GameInstance::SetPlayingCharacter(player);
    EXPECT_TRUE(view->IsOwningCharacter()) << "a view never set up is the player's";

    // A separate record with the player's id: ownership is decided by the id, not by the object.
    const auto copy = Character("p1");
    view->Setup(7, copy, 3);
    EXPECT_EQ(view->seenCharacterId, "p1");
    EXPECT_EQ(view->seenIndex, 3) << "character and index are in place while the view refreshes";
    EXPECT_TRUE(view->IsOwningCharacter()) << "another record of the same id";

    // The value 7 is unchanged, but Setup refreshes all the same, since the character or the index
    // may be new.
    view->Setup(7, Character("trader"), 4);
    EXPECT_EQ(view->refreshes, 2) << "the same value refreshes again";
    EXPECT_FALSE(view->IsOwningCharacter());

    // Null does not mean "no character": it takes the view back to the playing one. The check on
    // the next lines compares pointers, so it would notice if the copy given earlier were still in
    // use.
    view->SetCharacter(nullptr);
    EXPECT_EQ(view->refreshes, 2) << "setting the character does not refresh";
    EXPECT_EQ(view->Character(), std::shared_ptr<Korvane::ICharacterData>(player));
}

TEST_F(CharacterViews, ACloneTakesTheDataAndIndexButKeepsItsOwnCharacter)
{
    Korvane::GameInstance::SetPlayingCharacter(Character("p1"));
    const auto view = Add<NoteView>("View");
    const auto clone = Add<NoteView>("Clone");
    // A clone follows the view from here on. It must be in the list before Setup, because the data
    // is passed on during that call.
    view->clones.push_back(clone);
    view->Setup(5, Character("trader"), 9);
    EXPECT_EQ(clone->Data(), 5);
    EXPECT_EQ(clone->IndexOfData(), 9);
    // The trader stays with the view. The clone was never given a character, so it still stands
    // for the playing one.
    EXPECT_EQ(clone->Character()->Id(), "p1");
    // The clone is given the value 5 first and refreshes with its old index 0; the 9 is set
    // afterwards. A view that uses its index while refreshing therefore can't count on it when it
    // is a clone.
    EXPECT_EQ(clone->seenIndex, 0) << "the index arrives after the clone refreshed";
}

TEST_F(CharacterViews, ASpriteShowsOrClearsThePictureAndItsPlaceholders)
{
    const auto image = Add<Engine::ImageGraphic>("Icon");
    const auto placeHolder = Object("PlaceHolder");
    const std::vector<Engine::Ref<Engine::SceneObject>> placeHolders{placeHolder};

    // The false is what keeps the image visible without a sprite. The placeholders don't depend on
    // it: they appear whenever there is no picture.
    Korvane::UIComponentExtensions::SetImageSprite(image, nullptr, false, placeHolders);
    EXPECT_TRUE(image->Owner().ActiveSelf()) << "kept visible without a picture";
    EXPECT_TRUE(placeHolder->ActiveSelf());

    // A sprite without a texture is enough, as only its presence and identity are checked.
    const auto sprite = Engine::UISprite::Make(nullptr, "blank");
    Korvane::UIComponentExtensions::SetImageSprite(image, sprite, true, placeHolders);
    EXPECT_TRUE(image->Owner().ActiveSelf());
    EXPECT_FALSE(placeHolder->ActiveSelf());
    EXPECT_TRUE(image->Sprite() == sprite);

    // With no data object there is nothing to load, so the result can be checked without stepping
    // a frame.
    Korvane::UIComponentExtensions::SetImageGameDataIcon(image, nullptr);
    EXPECT_FALSE(image->Owner().ActiveSelf()) << "no data object: hidden at once";
    EXPECT_FALSE(image->Sprite());

    // A view may leave its image unset, so the helper has to accept an empty reference without
    // touching anything.
    Korvane::UIComponentExtensions::SetImageSprite(Engine::Ref<Engine::ImageGraphic>(), sprite);  // nothing to do
}

TEST_F(CharacterViews, OnlyTheLatestIconRequestOfAWidgetLands)
{
    // Has to live through the whole case, as the icon loads below are served from it.
    Engine::Testing::GameContentCatalog content(SourceRoot());
    auto slow = Engine::DataAsset::Create<Korvane::StatusEffect>("slow");
    slow->remoteIcon = Korvane::AssetReferenceSprite("icons/rifle.png");
    auto quick = Engine::DataAsset::Create<Korvane::StatusEffect>("quick");
    quick->remoteIcon = Korvane::AssetReferenceSprite("icons/med_kit.png");
    // The second picture is cached already, so its request lands at once, before the first one's load.
    Engine::Task<Engine::Ref<Engine::TextureAsset>> warm = quick->GetIcon();
    // Gives the load time to finish; the check that follows stops the case if five frames were not
    // enough, because the order of the two requests below depends on this picture being ready.
    StepFrames(5);
    ASSERT_TRUE(warm.IsDone());
    const Engine::Ref<Engine::TextureAsset> quickTexture = warm.GetResult();
    ASSERT_TRUE(quickTexture);

    const auto image = Add<Engine::ImageGraphic>("Icon");
    // Starts a load that is still running when the next line asks for the other icon on the same
    // image.
    Korvane::UIComponentExtensions::SetImageGameDataIcon(image, slow);
    Korvane::UIComponentExtensions::SetImageGameDataIcon(image, quick);
    ASSERT_TRUE(image->Sprite());
    EXPECT_TRUE(image->Sprite()->texture == quickTexture || image->Sprite()->Texture() == quickTexture->Texture());
    // Now the first load has time to finish too. If a finished load did not check that it is still
    // the widget's latest request, the rifle would replace the med kit here.
    StepFrames(5);
    ASSERT_TRUE(image->Sprite());
    EXPECT_EQ(image->Sprite()->Texture(), quickTexture->Texture()) << "the earlier, slower load is dropped";
}

TEST_F(CharacterViews, AKillLineShowsTheWeaponOfItsLatestKillOnly)
{
    Engine::Testing::GameContentCatalog content(SourceRoot());
    auto slow = Engine::DataAsset::Create<Korvane::WeaponItem>("slowgun");
    slow->remoteWeaponIcon = Korvane::AssetReferenceSprite("icons/pistol.png");
    auto quick = Engine::DataAsset::Create<Korvane::WeaponItem>("quickgun");
    quick->remoteWeaponIcon = Korvane::AssetReferenceSprite("icons/machete.png");
    // A shield is an item but no weapon, which is what the last kill needs.
    auto potion = Engine::DataAsset::Create<Korvane::ShieldItem>("lid");
    // The kill line is given only data ids, so the items must be in the table for it to find them.
    for (const Engine::Ref<Korvane::BaseItem>& item :
         {Engine::Ref<Korvane::BaseItem>(slow), Engine::Ref<Korvane::BaseItem>(quick),
          Engine::Ref<Korvane::BaseItem>(potion)})
        Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
    // The second weapon's picture is cached already, so its kill's icon lands at once, before the first one's.
    Engine::Task<Engine::Ref<Engine::TextureAsset>> warm = quick->GetWeaponIcon();
    // The warmed picture must be complete before the kills are reported, otherwise both loads
    // would be under way and their order would be left open.
    StepFrames(5);
    ASSERT_TRUE(warm.IsDone());
    const Engine::Ref<Engine::TextureAsset> quickTexture = warm.GetResult();
    ASSERT_TRUE(quickTexture);

    const auto lineObject = Object("Line");
    lineObject->AddComponent<Engine::RectTransform>();
    const Engine::Ref<Korvane::UIKillNotify> line(lineObject->AddComponent<Korvane::UIKillNotify>());
    const auto iconObject = Object("Weapon");
    // The icon is a child of the line, as in a real layout, but it is switched on and off as an
    // object of its own.
    iconObject->GetTransform().SetParent(&lineObject->GetTransform());
    line->weaponIcon = Engine::Ref<Engine::ImageGraphic>(iconObject->AddComponent<Engine::ImageGraphic>());
    // Two kills in a row on one line: the pistol's icon is still loading when the machete's kill
    // takes the line over.
    line->Setup("Ana", "Bo", slow->DataId(), 0, 0, 3.0f, Korvane::HitBoxPosition::Body);
    line->Setup("Cy", "Di", quick->DataId(), 0, 0, 3.0f, Korvane::HitBoxPosition::Body);
    StepFrames(5);
    ASSERT_TRUE(line->weaponIcon->Sprite());
    EXPECT_EQ(line->weaponIcon->Sprite()->Texture(), quickTexture->Texture()) << "the earlier kill's icon is dropped";
    EXPECT_TRUE(iconObject->ActiveSelf());

    // The line showed a weapon just before, so the old icon must be hidden and not simply left
    // there.
    line->Setup("Ed", "Fa", potion->DataId(), 0, 0, 3.0f, Korvane::HitBoxPosition::Body);
    EXPECT_FALSE(iconObject->ActiveSelf()) << "an item that is no weapon hides the icon";
    // Taken out by id, so that later lookups don't find these made-up items while the rest of the
    // table stays as it was.
    for (const Engine::Ref<Korvane::BaseItem>& item :
         {Engine::Ref<Korvane::BaseItem>(slow), Engine::Ref<Korvane::BaseItem>(quick),
          Engine::Ref<Korvane::BaseItem>(potion)})
        Korvane::GameInstance::Items().erase(item->DataId());
}

// Walks the content folder instead of using a fixed list, so a newly authored weapon is covered
// without a change here. Each weapon must name a kill icon, the icon must load, and the line must
// show that same picture.
TEST_F(CharacterViews, AKillByEveryWeaponOfTheContentShowsThatWeaponsIcon)
{
    Engine::Testing::GameContentCatalog content(SourceRoot());
    std::vector<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceRoot() / "content/data")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        std::ifstream file(entry.path());
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Looks for the quoted type name in the raw text, which is enough to pick out weapon files
        // without parsing them. The key is the path below the content folder with forward slashes
        // on each platform: content/data/a/b.json gives data/a/b.json.
        if (text.find("\"Korvane.WeaponItem\"") != std::string::npos)
            keys.push_back(std::filesystem::relative(entry.path(), SourceRoot() / "content").generic_string());
    }
    // With an empty list the loop below would pass without checking anything, so a minimum is
    // asked for.
    ASSERT_GE(keys.size(), 6u);

    const auto lineObject = Object("Line");
    lineObject->AddComponent<Engine::RectTransform>();
    const Engine::Ref<Korvane::UIKillNotify> line(lineObject->AddComponent<Korvane::UIKillNotify>());
    const auto iconObject = Object("Weapon");
    iconObject->GetTransform().SetParent(&lineObject->GetTransform());
    line->weaponIcon = Engine::Ref<Engine::ImageGraphic>(iconObject->AddComponent<Engine::ImageGraphic>());
    // One line is reused for all weapons, so an icon that failed to change would show the picture
    // of the weapon before.
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        const Engine::Ref<Korvane::WeaponItem> weapon = content.catalog.Load<Korvane::WeaponItem>(key);
        ASSERT_TRUE(weapon);
        ASSERT_FALSE(weapon->remoteWeaponIcon.RuntimeKey().empty()) << "the weapon names no kill icon";
        Korvane::GameInstance::Items().insert_or_assign(weapon->DataId(), Engine::Ref<Korvane::BaseItem>(weapon));
        line->Setup("Ana", "Bo", weapon->DataId(), 0, 0, 3.0f, Korvane::HitBoxPosition::Body);
        // Loads the expected picture directly from the catalog, which tells a missing or broken
        // picture apart from a line that shows the wrong one.
        const auto picture = content.catalog.Load<Engine::TextureAsset>(weapon->remoteWeaponIcon.RuntimeKey());
        ASSERT_TRUE(picture && picture->Texture()) << "the kill icon does not load";
        StepFrames(5);
        EXPECT_TRUE(iconObject->ActiveSelf()) << "the line hides the icon";
        ASSERT_TRUE(line->weaponIcon->Sprite());
        EXPECT_EQ(line->weaponIcon->Sprite()->Texture(), picture->Texture()) << "the line shows another picture";
        Korvane::GameInstance::Items().erase(weapon->DataId());
    }
}

TEST_F(CharacterViews, AnItemIconComesFromTheFirstItemAndAnUnknownItemLeavesThePicture)
{
    const auto image = Add<Engine::ImageGraphic>("Icon");
    const auto sprite = Engine::UISprite::Make(nullptr, "kept");
    // Puts a known picture in place first, so that "left alone" and "cleared" can be told apart
    // below.
    Korvane::UIComponentExtensions::SetImageSprite(image, sprite);
    Korvane::CharacterItem unknown;
    unknown.id = "x";
    unknown.dataId = 424242;
    // Announced before the call that logs it, so that the error counts as expected.
    Engine::Testing::ExpectLoggedError("no item has data id 424242");
    // An item whose definition is unknown is a fault in the data, not an empty slot, so the image
    // stays as it was even though the last argument asks for hiding.
    Korvane::UIComponentExtensions::SetImageItem(image, {unknown}, {}, true);
    EXPECT_TRUE(image->Sprite() == sprite);
    EXPECT_TRUE(image->Owner().ActiveSelf());

    // An empty list, on the other hand, means that there is nothing to show. The frame lets the
    // change land before it is checked.
    Korvane::UIComponentExtensions::SetImageItem(image, {}, {}, true);
    StepFrame();
    EXPECT_FALSE(image->Sprite());
    EXPECT_FALSE(image->Owner().ActiveSelf()) << "nothing to show: cleared and hidden";
}

TEST_F(CharacterViews, ADialogVoiceWithoutADialogStopsAndClears)
{
    const auto source = Add<Engine::AudioSource>("Voice");
    // 800 samples at 8000 a second last a tenth of a second. No frame is stepped before the check,
    // so the clip can't have ended by itself and the silence comes from the call.
    source->clip = Engine::AudioClip::Create("voice", 1, 8000, std::vector<std::int16_t>(800));
    source->Play();
    Korvane::UIComponentExtensions::PlayNpcDialogVoice(source, source, nullptr);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->clip);
}

/// Item dialog screens of which exactly the named one is open.
class OpenDialog : public Engine::Component, public Korvane::IItemUIVisibilityManager {
public:
    // Read again on each query, so changing this one string closes one dialog and opens another.
    std::string open;
    bool IsShopDialogVisible() const override { return open == "shop"; }
    bool IsRefineItemDialogVisible() const override { return open == "refine"; }
    bool IsDismantleItemDialogVisible() const override { return open == "dismantle"; }
    bool IsRepairItemDialogVisible() const override { return open == "repair"; }
    bool IsEnhanceSocketItemDialogVisible() const override { return open == "socket"; }
    bool IsStorageDialogVisible() const override { return open == "storage"; }
    bool IsDealingDialogVisibleWithDealingState() const override { return open == "dealing"; }
    bool IsStartVendingDialogVisible() const override { return open == "vending"; }
    // The activators only ask what is visible, so the show and hide calls have empty bodies and
    // exist because the interface demands them.
    void ShowRefineItemDialog(Korvane::InventoryType, int32_t) override {}
    void ShowDismantleItemDialog(Korvane::InventoryType, int32_t) override {}
    void ShowRepairItemDialog(Korvane::InventoryType, int32_t) override {}
    void ShowEnhanceSocketItemDialog(Korvane::InventoryType, int32_t) override {}
    void ShowStorageDialog(Korvane::StorageType, const std::string&, uint32_t, int32_t, int32_t) override {}
    void HideStorageDialog(Korvane::StorageType, const std::string&) override {}
};

// Gives each activator a sign of its own, then opens the dialogs one after another and compares
// all signs each time. An activator that asked about the wrong dialog would fail twice: once for
// its own dialog and once for the other.
TEST_F(CharacterViews, EachDialogActivatorFollowsItsOwnDialogOnceScreensExist)
{
    struct Row {
        std::string dialog;
        Engine::Ref<Engine::SceneObject> sign;
    };
    std::vector<Row> rows;
    // The activator type appears in no argument, so it can't be deduced; that is why the calls
    // below spell out operator() with the type.
    const auto add = [&]<class Activator>(const std::string& dialog) {
        Engine::Ref<Engine::SceneObject> sign = Object(dialog + "Sign");
        Add<Activator>(dialog + "Activator")->activateObjects = {sign};
        rows.push_back({dialog, sign});
    };
    add.operator()<Korvane::ShopUIActivator>("shop");
    add.operator()<Korvane::RefineItemUIActivator>("refine");
    add.operator()<Korvane::DismantleItemUIActivator>("dismantle");
    add.operator()<Korvane::RepairItemUIActivator>("repair");
    add.operator()<Korvane::EnhanceSocketItemUIActivator>("socket");
    add.operator()<Korvane::StorageUIActivator>("storage");
    // Lets the activators run while no visibility manager is registered. They must leave the signs
    // on, as they were created, and not treat a missing manager as closed dialogs.
    StepFrame();
    for (const Row& row : rows)
        EXPECT_TRUE(row.sign->ActiveSelf()) << row.dialog << ": no screens yet, the sign keeps its state";

    const auto screens = Add<OpenDialog>("Screens");
    Korvane::GameInstance::SetItemUIVisibilityManager(
        Engine::Ref<Korvane::IItemUIVisibilityManager>(*screens, *screens));
    // "dealing" has no activator in the list, so in that last round every sign has to be off. This
    // also shows that the storage sign goes out again.
    for (const std::string open : {"shop", "refine", "dismantle", "repair", "socket", "storage", "dealing"}) {
        screens->open = open;
        // The activators look at the manager once frames run, so a change to the open dialog shows
        // only after a step.
        StepFrame();
        for (const Row& row : rows)
            EXPECT_EQ(row.sign->ActiveSelf(), row.dialog == open) << row.dialog << " while " << open << " is open";
    }
    // The manager lives in this scene, so the game instance lets go of it before the scene is
    // taken down.
    Korvane::GameInstance::SetItemUIVisibilityManager({});
}

TEST_F(CharacterViews, ABuffCategorySignFollowsThePlayersBuffSources)
{
    auto poison = Engine::DataAsset::Create<Korvane::StatusEffect>("poison");
    // The sign matches this category text and not the status effect itself, so the same string is
    // given to the activator below.
    poison->category = "toxic";
    Korvane::GameInstance::StatusEffects().insert_or_assign(poison->DataId(), poison);
    const auto activator = Add<Korvane::BuffCategoryUIActivator>("Sign");
    const auto sign = Object("Skull");
    activator->buffCategory = "toxic";
    activator->appliedSignObjects = {sign};

    StepFrame();
    EXPECT_FALSE(sign->ActiveSelf()) << "no playing character";
    const auto player = Character("p1");
    Korvane::GameInstance::SetPlayingCharacter(player);
    // Built as a normal status effect buff and then given a type outside the known range. Its data
    // id is valid, so the type alone must keep the source from being found.
    Korvane::CharacterBuff unknownKind = Korvane::CharacterBuff::Create(Korvane::BuffType::StatusEffect, 0, 1);
    unknownKind.type = static_cast<Korvane::BuffType>(9);
    unknownKind.dataId = poison->DataId();
    player->Buffs().Add(unknownKind);
    StepFrame();
    EXPECT_FALSE(sign->ActiveSelf()) << "a buff type above 4 has no source";
    // The same data id with a proper type lights the sign, which proves that the lookup worked and
    // the earlier buff failed only because of its type.
    player->Buffs().Add(Korvane::CharacterBuff::Create(Korvane::BuffType::StatusEffect, poison->DataId(), 1));
    StepFrame();
    EXPECT_TRUE(sign->ActiveSelf());
}

TEST_F(CharacterViews, AGuildIconShowsTheNamedIconOrElseTheFirstRegisteredOne)
{
    const auto wolf = Engine::DataAsset::Create<Korvane::GuildIcon>("wolf");
    wolf->defaultTitle = "Wolf";
    const auto crow = Engine::DataAsset::Create<Korvane::GuildIcon>("crow");
    crow->defaultTitle = "Crow";
    const auto view = Add<Korvane::UIGuildIcon>("Emblem");
    view->SetDataByDataId(crow->DataId());
    EXPECT_FALSE(view->ShownIcon()) << "no icon registered yet";

    // The order matters: wolf is registered first and is therefore the fallback in the checks
    // below.
    Korvane::GameInstance::AddGuildIcons(std::vector<Engine::Ref<Korvane::GuildIcon>>{wolf, crow});
    view->SetDataByDataId(crow->DataId());
    EXPECT_EQ(view->ShownIcon(), crow);
    view->SetDataByDataId(0);
    EXPECT_EQ(view->ShownIcon(), wolf) << "a guild that names no icon shows the first one";
    // An id that matches no icon is handled like 0, so a guild whose icon was removed from the
    // content still shows an emblem.
    view->SetDataByDataId(424242);
    EXPECT_EQ(view->ShownIcon(), wolf);
    Korvane::GameInstance::GuildIcons().clear();
}

TEST_F(CharacterViews, AnImageFollowsTheWeaponTypeInHandAndFallsBackToItsDefault)
{
    const auto rifles = Engine::DataAsset::Create<Korvane::WeaponType>("rifles");
    const auto blades = Engine::DataAsset::Create<Korvane::WeaponType>("blades");
    const auto rifle = Engine::DataAsset::Create<Korvane::WeaponItem>("rifle");
    rifle->weaponType = rifles;
    const auto machete = Engine::DataAsset::Create<Korvane::WeaponItem>("machete");
    machete->weaponType = blades;
    for (const auto& item : {rifle, machete})
        Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
    const auto fallback = Engine::UISprite::Make(nullptr, "fist");
    const auto scope = Engine::UISprite::Make(nullptr, "scope");
    const auto early = Engine::UISprite::Make(nullptr, "early");

    Engine::SceneObject& object = Engine::CreateObject("WeaponSign");
    // Kept inactive while the component is added and filled in, so that it starts up with its
    // sprites in place. Activated earlier, it could start with empty lists.
    object.SetActive(false);
    const auto image = Engine::Ref<Engine::ImageGraphic>(object.AddComponent<Engine::ImageGraphic>());
    auto& sign = object.AddComponent<Korvane::ImageBasedOnEquippedWeaponType>();
    sign.defaultSprite = fallback;
    // Rifles are listed twice on purpose, to pin down which of two pairs for the same type counts.
    sign.variesSprites = {{rifles, early}, {rifles, scope}};
    object.SetActive(true);
    const auto playing = Character("p");
    playing->SetCurrentHp(10);
    Korvane::GameInstance::SetPlayingCharacter(playing);

    StepFrame();
    EXPECT_EQ(image->Sprite(), fallback) << "empty hands";
    Korvane::EquipWeapons hands;
    hands.rightHand = Korvane::CharacterItem::Create(*rifle);
    // The switcher is not told about the change: it finds the new weapon when the next frame runs.
    playing->SetEquipWeapons(hands);
    StepFrame();
    EXPECT_EQ(image->Sprite(), scope) << "the later pair for a type wins";
    // Blades have no pair in the list, so the image must go back to the default and not keep the
    // scope from the rifle.
    hands.rightHand = Korvane::CharacterItem::Create(*machete);
    playing->SetEquipWeapons(hands);
    StepFrame();
    EXPECT_EQ(image->Sprite(), fallback) << "a type with no sprite";
    Korvane::GameInstance::Items().clear();
}

TEST_F(CharacterViews, AClassImageFollowsThePlayingCharactersClassAndFallsBackToItsDefault)
{
    const auto scout = Engine::DataAsset::Create<Korvane::PlayerCharacter>("scout");
    const auto medic = Engine::DataAsset::Create<Korvane::PlayerCharacter>("medic");
    for (const auto& characterClass : {scout, medic})
        Korvane::GameInstance::Characters().insert_or_assign(characterClass->DataId(), characterClass);
    const auto anyone = Engine::UISprite::Make(nullptr, "anyone");
    const auto binoculars = Engine::UISprite::Make(nullptr, "binoculars");
    const auto early = Engine::UISprite::Make(nullptr, "early");

    Engine::SceneObject& object = Engine::CreateObject("ClassImage");
    // Inactive until the sprites are set, for the same reason as with the weapon sign above.
    object.SetActive(false);
    const auto image = Engine::Ref<Engine::ImageGraphic>(object.AddComponent<Engine::ImageGraphic>());
    auto& sign = object.AddComponent<Korvane::ImageBasedOnPlayingCharacterClass>();
    sign.defaultSprite = anyone;
    // The last pair has no class. If it were not skipped, its sprite could turn up where no class
    // matches.
    sign.variesSprites = {{scout, early}, {scout, binoculars}, {{}, early}};
    object.SetActive(true);
    StepFrame();
    // Without a playing character there is no class to judge, so even the default sprite stays
    // away; it is meant for a known class that has no pair.
    EXPECT_EQ(image->Sprite(), nullptr) << "nothing is shown without a playing character";

    const auto playing = Character("p");
    playing->SetDataId(scout->DataId());
    Korvane::GameInstance::SetPlayingCharacter(playing);
    StepFrame();
    EXPECT_EQ(image->Sprite(), binoculars) << "the later pair for a class wins; a pair without a class is skipped";
    // The class changes on the same record, without a new SetPlayingCharacter call, so the image
    // has to compare the class itself and not just the record.
    playing->SetDataId(medic->DataId());
    StepFrame();
    EXPECT_EQ(image->Sprite(), anyone) << "a class with no sprite";
    Korvane::GameInstance::Characters().clear();
}

TEST_F(CharacterViews, StrippingACopiedHierarchyRemovesItsPanelsButKeepsTheObjects)
{
    Engine::SceneObject& root = Engine::CreateObject("Copy");
    Engine::SceneObject& child = Engine::CreateObject("Panel");
    child.GetTransform().SetParent(&root.GetTransform());
    // An inactive child is the harder case: a search that skips inactive objects would leave its
    // panel behind.
    child.SetActive(false);
    child.AddComponent<Korvane::UIGroup>();
    child.AddComponent<Korvane::MobileInputArea>();
    root.AddComponent<Korvane::UIGroup>();
    // Called directly, so the components must be gone by the next line without a frame being
    // stepped.
    root.AddComponent<Korvane::DeleteUIComponentsFromChildren>().DeleteUIComponents();
    EXPECT_TRUE(root.GetComponentsInChildren<Korvane::UIBase>(true).empty());
    EXPECT_TRUE(root.GetComponentsInChildren<Korvane::IMobileInputArea>(true).empty()) << "the touch areas go too";
    // Only the components are removed; the child object and its place in the hierarchy stay.
    EXPECT_EQ(child.GetTransform().Parent(), &root.GetTransform());
}

TEST_F(CharacterViews, AnAttributeEntryPreviewsTheStatusEffectResistancesItsAmountGives)
{
    const auto bleeding = Engine::DataAsset::Create<Korvane::StatusEffect>("bleeding");
    const auto grit = Engine::DataAsset::Create<Korvane::Attribute>("grit");
    Korvane::StatusEffectResistanceIncremental resistance;
    resistance.statusEffect = bleeding;
    // The resistance grows with the attribute's amount, so an entry of 3 points has something to
    // preview.
    resistance.amount.baseAmount = 0.1f;
    grit->increaseStatusEffectResistances = {resistance};
    const auto plain = Engine::DataAsset::Create<Korvane::Attribute>("plain");
    for (const auto& attribute : {grit, plain})
        Korvane::GameInstance::Attributes().insert_or_assign(attribute->DataId(), attribute);
    const auto entry = Add<Korvane::UICharacterAttribute>("Grit");
    entry->uiStatusEffectResistances = Add<Korvane::UIStatusEffectResistances>("Resistances");

    // The explicit integer type picks the constructor for whole amounts, as there is also one that
    // takes a fraction.
    entry->SetData(Korvane::UICharacterAttributeData(*grit, std::int32_t{3}));
    EXPECT_TRUE(entry->uiStatusEffectResistances->IsVisible());
    // The list shows what the attribute adds, so its values are marked as a bonus and not as the
    // character's totals.
    EXPECT_TRUE(entry->uiStatusEffectResistances->isBonus);
    // Reuses the entry that has just shown the list, so hiding is a real change and not the
    // starting state.
    entry->SetData(Korvane::UICharacterAttributeData(*plain, std::int32_t{3}));
    EXPECT_FALSE(entry->uiStatusEffectResistances->IsVisible()) << "an attribute that gives none hides it";
    Korvane::GameInstance::Attributes().clear();
}

TEST_F(CharacterViews, ASkillEntryShowsTheItemItCraftsAsTheCharactersOwnCraft)
{
    // A weapon is used simply because it is an item; the craft entry handles it as a BaseItem.
    const auto bandage = Engine::DataAsset::Create<Korvane::WeaponItem>("bandage");
    const auto tailoring = Engine::DataAsset::Create<Korvane::Skill>("tailoring");
    tailoring->itemCraft.craftingItem = bandage;
    const auto plainSkill = Engine::DataAsset::Create<Korvane::Skill>("kick");
    for (const auto& skill : {tailoring, plainSkill})
        Korvane::GameInstance::Skills().insert_or_assign(skill->DataId(), skill);
    const auto entry = Add<Korvane::UICharacterSkill>("Tailoring");
    entry->uiCraftItem = Add<Korvane::UIItemCraft>("Craft");

    entry->SetData(Korvane::UICharacterSkillData(*tailoring, 1));
    EXPECT_TRUE(entry->uiCraftItem->IsVisible());
    // Both sides are brought to BaseItem pointers, so this compares the identity of the item and
    // not its contents.
    EXPECT_EQ(entry->uiCraftItem->CraftingItem().Get(), bandage.As<Korvane::BaseItem>().Get());
    // The skill belongs to the character, so the character is the crafter and there is no
    // workbench or other entity to point at, which the empty target entity confirms.
    EXPECT_EQ(entry->uiCraftItem->CrafterType(), Korvane::CrafterType::Character);
    EXPECT_FALSE(entry->uiCraftItem->TargetEntity());
    // This skill names no item to craft, so the craft view left over from the first skill must be
    // hidden.
    entry->SetData(Korvane::UICharacterSkillData(*plainSkill, 1));
    EXPECT_FALSE(entry->uiCraftItem->IsVisible());
    Korvane::GameInstance::Skills().clear();
}

}  // namespace

}  // namespace CharacterViewsTest
