/*
 * Sets up a character screen test without a server: character requests end in a recorder, and the
 * screen, class and attributes are loaded from content. SetUp installs the game instance, rule and
 * recorder. A test then calls LoadCharacterScreen and, after it, MakeSurvivor, which needs the
 * loaded class and the registered attributes. The static helpers read the resulting screen and
 * report a test failure when something they look for is not there.
 */
#pragma once

#include "client/ui/character/ui_character.h"
#include "client/ui/character/ui_character_attribute.h"
#include "client/ui/framework/dialog_fixture.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/assets/data_asset.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "game/character/player_character_data.h"
#include "game/data/attribute.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"
#include "game/network/client_generic_actions.h"
#include "game/network/client_handlers.h"
#include "game/network/records/character_request_records.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "game/rules/default_gameplay_rule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace character_screen_fixture {

/// Notes the character requests that the views send and answers none of them.
class RecordingCharacterHandlers : public Engine::Object, public Korvane::IClientCharacterHandlers {
public:
// The request list expands this once per request, so every request in it gets an override that
// notes its name. Returning true tells the view that the request went out; the response handler
// has no name and is dropped, so no callback runs.
#define CHARACTER_SCREEN_RECORD(id, Name, Operation, RequestRecord, ResponseRecord, Act)                        \
    bool Request##Name(const Korvane::RequestRecord& request, Engine::ResponseHandler<Korvane::ResponseRecord>) \
        override                                                                                                \
    {                                                                                                           \
        Note(#Name, request);                                                                                   \
        return true;                                                                                            \
    }
    DRAVEL_CHARACTER_REQUESTS(CHARACTER_SCREEN_RECORD)
#undef CHARACTER_SCREEN_RECORD
    void SubscribePlayerCharacter(const Engine::Ref<Korvane::IPlayerCharacterData>&) override {}
    void UnsubscribePlayerCharacter(const Engine::Ref<Korvane::IPlayerCharacterData>&) override {}
    void ClearSubscribedPlayerCharacters() override {}

    // Catches each request type without an overload of its own and keeps just the name.
    template <class R>
    void Note(const char* name, const R&)
    {
        sent.push_back(name);
    }
    // Overload resolution prefers this non-template function for attribute requests, so they also
    // leave the id of the raised attribute.
    void Note(const char* name, const Korvane::RequestIncreaseAttributeAmountMessage& request)
    {
        sent.push_back(name);
        raisedAttributes.push_back(request.dataId);
    }

    // Names in the order of sending, without the Request prefix of the function that was called.
    std::vector<std::string> sent;
    // Grows with attribute requests only, so its indexes do not match those of the names above.
    std::vector<std::int32_t> raisedAttributes;
};

/// The game's own survivor class and attributes from content, a playing survivor record, and the character screen
/// as content authors it on a 1280 x 720 screen.
class CharacterScreenTest : public ScreenTest::DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->gameplayRule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
        handlers = Engine::MakeShared<RecordingCharacterHandlers>();
        Korvane::GameInstance::SetClientCharacterHandlers(handlers);
    }
    void TearDown() override
    {
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        Korvane::GameInstance::SetClientCharacterHandlers(nullptr);
        // These actions are static and outlive a test, so they are cleared to keep one test's
        // listeners from reaching the next.
        Korvane::ClientGenericActions::Clean();
        DialogFixture::TearDown();
        // Comes last, after the base fixture's teardown, because views may still ask for the game
        // instance until then.
        Korvane::GameInstance::SetSingleton({});
    }

    /// Loads the screen (which loads the content it names) and registers the class and attributes it shows.
    void LoadCharacterScreen()
    {
        // The screen is loaded switched off, so a test decides when it opens.
        LoadScreen(R"([{"template": "ui/character/character_screen.json", "active": false}])", {1280, 720});
        // The argument includes inactive objects; without it the hidden screen would not be found.
        screen = Engine::FindObjectOfType<Korvane::UICharacter>(true);
        // An ASSERT in a helper ends only this function, and the calling test runs on unless it
        // checks for a fatal failure.
        ASSERT_TRUE(screen);
        survivor =
            Engine::SceneManager::AssetCatalogInUse()->Load<Korvane::PlayerCharacter>("data/characters/survivor.json");
        ASSERT_TRUE(survivor);
        // The class goes into both maps under the same id, so it is found as a general character
        // and as a player character.
        Korvane::GameInstance::Characters().insert_or_assign(survivor->DataId(), survivor);
        Korvane::GameInstance::PlayerCharacters().insert_or_assign(survivor->DataId(), survivor);
        for (const char* name : {"strength", "agility", "endurance", "perception", "survival"}) {
            const auto attribute = Engine::SceneManager::AssetCatalogInUse()->Load<Korvane::Attribute>(
                std::string("data/attributes/") + name + ".json");
            ASSERT_TRUE(attribute);
            Korvane::GameInstance::Attributes().insert_or_assign(attribute->DataId(), attribute);
        }
    }

    /// A level-3 survivor with 50 exp, two free stat points and 4 points of its own in strength.
    std::shared_ptr<Korvane::PlayerCharacterData> MakeSurvivor()
    {
        auto record = std::make_shared<Korvane::PlayerCharacterData>();
        record->SetId("survivor-1");
        record->SetCharacterName("Mara");
        // Ties the record to its class by id, so the survivor must have been loaded before.
        record->SetDataId(survivor->DataId());
        record->SetLevel(3);
        record->SetExp(50);
        record->SetStatPoint(2);
        record->SetCurrentHp(90);
        record->SetCurrentStamina(80);
        record->SetCurrentFood(60);
        record->SetCurrentWater(45);
        // The lookup result is dereferenced at once, which requires strength to be registered
        // already.
        record->Attributes().Add(Korvane::CharacterAttribute::Create(*AttributeNamed("Strength"), 4));
        return record;
    }

    // Searches by the title in the data, not by file name, and the case must match: "Strength" is
    // found, "strength" is not. Gives null when no attribute has the title.
    static Engine::Ref<Korvane::Attribute> AttributeNamed(const std::string& title)
    {
        for (const auto& [id, attribute] : Korvane::GameInstance::Attributes())
            if (attribute->defaultTitle == title)
                return attribute;
        return nullptr;
    }

    /// Whether the + button of the attribute entry named `entry` is shown (found also while hidden).
    static bool AddButtonShown(const std::string& entry)
    {
        for (const auto& view : Engine::FindObjectsOfType<Korvane::UICharacterAttribute>(true))
            if (view->Owner().Name() == entry) {
                // Looks the button up through its parent's transform, so that a hidden button is
                // found and can be told from a missing one.
                const Engine::Ref<Engine::Transform> add = view->Owner().GetTransform().Find("Add");
                // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used
                // in a function that returns bool.
                EXPECT_TRUE(add) << entry;
                return add && add->Owner().ActiveSelf();
            }
        // The failure is recorded before returning, so a misspelt entry name does not pass as a
        // hidden button.
        ADD_FAILURE() << "no attribute entry " << entry;
        return false;
    }

    static std::string TextAt(const std::string& path)
    {
        const Engine::Ref<Engine::SceneObject> object = Engine::Testing::UIDriver::FindByPath(path);
        EXPECT_TRUE(object) << path;
        // A wrong path has already failed the test above; the empty string lets the remaining
        // checks run.
        return object ? object->GetComponent<Korvane::TextWrapper>()->Text() : std::string();
    }

    Engine::Ref<Korvane::GameInstance> instance;
    // Held by its concrete type, so that tests can read the recorded requests.
    Engine::Ref<RecordingCharacterHandlers> handlers;
    Engine::Ref<Korvane::UICharacter> screen;
    Engine::Ref<Korvane::PlayerCharacter> survivor;
};

}  // namespace character_screen_fixture
