/*
 * Gives the skill view tests a game instance, skills and a screen from real content, and a request
 * handler under the test's control. SetUp installs the instance, its rule and the handler; a test
 * then calls LoadSkillScreen before MakeSurvivor, which reads the class and skills that loading
 * registers. A raise sent by a view waits in the handler until the test calls Answer, so a test
 * can change the selection or close the dialog while a request is open. TearDown takes the static
 * state down again, with the singleton last.
 */
#pragma once

#include "client/ui/character/ui_character_skill.h"
#include "client/ui/character/ui_character_skills.h"
#include "client/ui/framework/dialog_fixture.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/assets/data_asset.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "game/character/player_character_data.h"
#include "game/data/skills/base_skill.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"
#include "game/network/client_generic_actions.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/character_request_records.h"
#include "game/rules/default_gameplay_rule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace skill_views_fixture {

/// Keeps every skill raise the views send, with its answer callback, and answers nothing by itself.
class SkillRequestHandlers : public Engine::Object, public Korvane::IClientCharacterHandlers {
public:
// Expands to one Request override for each entry of DRAVEL_CHARACTER_REQUESTS, so a request added
// to that list needs no edit here. `id`, `Operation` and `Act` are unused, but the parameters must
// match what the list passes. Returning true tells the caller that the request was sent.
#define SKILL_VIEWS_RECORD(id, Name, Operation, RequestRecord, ResponseRecord, Act)        \
    bool Request##Name(const Korvane::RequestRecord& request,                              \
                       Engine::ResponseHandler<Korvane::ResponseRecord> callback) override \
    {                                                                                      \
        Note(request, std::move(callback));                                                \
        return true;                                                                       \
    }
    DRAVEL_CHARACTER_REQUESTS(SKILL_VIEWS_RECORD)
#undef SKILL_VIEWS_RECORD
    void SubscribePlayerCharacter(const Engine::Ref<Korvane::IPlayerCharacterData>&) override {}
    void UnsubscribePlayerCharacter(const Engine::Ref<Korvane::IPlayerCharacterData>&) override {}
    void ClearSubscribedPlayerCharacters() override {}

    // Takes every request except the skill raise. For a raise both overloads fit equally well, and
    // the language then prefers the one that is not a template. The callback is dropped here, so
    // these requests never get an answer.
    template <class R, class C>
    void Note(const R&, C&&)
    {
        ++otherRequests;
    }
    void Note(const Korvane::RequestIncreaseSkillLevelMessage& request,
              Engine::ResponseHandler<Korvane::ResponseIncreaseSkillLevelMessage> callback)
    {
        // Both vectors grow together, but Answer takes entries only from `answers`. A test that
        // counts requests clears `raised` itself.
        raised.push_back(request);
        answers.push_back(std::move(callback));
    }
    /// Answers the oldest open raise.
    void Answer(Engine::ResponseCode code, const Korvane::ResponseIncreaseSkillLevelMessage& response)
    {
        ASSERT_FALSE(answers.empty());
        // The callback is moved out and its slot erased before the call, so a callback that sends
        // another raise can append to `answers` without disturbing the one that is running.
        auto callback = std::move(answers.front());
        answers.erase(answers.begin());
        Engine::ResponseHandlerData data;
        callback(data, code, response);
    }

    std::vector<Korvane::RequestIncreaseSkillLevelMessage> raised;
    std::vector<Engine::ResponseHandler<Korvane::ResponseIncreaseSkillLevelMessage>> answers;
    // Counts the requests that are not skill raises; their contents are not kept.
    int otherRequests = 0;
};

/// The survivor class and the game's own skills from content, and the skill screen as content authors it.
class SkillViewsTest : public ScreenTest::DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->gameplayRule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
        // The views reach the handler through the game instance, and the test reads the same
        // object through `handlers`.
        handlers = Engine::MakeShared<SkillRequestHandlers>();
        Korvane::GameInstance::SetClientCharacterHandlers(handlers);
    }
    void TearDown() override
    {
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        Korvane::GameInstance::SetClientCharacterHandlers(nullptr);
        // The action classes are cleaned through static calls, so whatever they hold would
        // otherwise outlast this test.
        Korvane::ClientGenericActions::Clean();
        Korvane::ClientCharacterActions::Clean();
        DialogFixture::TearDown();
        // Dropped last, so that anything the base teardown destroys can still reach the game
        // instance.
        Korvane::GameInstance::SetSingleton({});
    }

    /// Loads `screen` (a content template path, hidden) and registers the survivor and the skills.
    void LoadSkillScreen(const std::string& screen = "ui/character/skills_screen.json")
    {
        // The raw string is split around the path. The default gives [{"template":
        // "ui/character/skills_screen.json", "active": false}], and the screen stays hidden until
        // a test calls Show on the list.
        LoadScreen(R"([{"template": ")" + screen + R"(", "active": false}])", {1280, 720});
        survivor =
            Engine::SceneManager::AssetCatalogInUse()->Load<Korvane::PlayerCharacter>("data/characters/survivor.json");
        ASSERT_TRUE(survivor);
        // The same object goes into the general table and the player table, both keyed by data id.
        // insert_or_assign replaces an older entry, so loading twice does no harm.
        Korvane::GameInstance::Characters().insert_or_assign(survivor->DataId(), survivor);
        Korvane::GameInstance::PlayerCharacters().insert_or_assign(survivor->DataId(), survivor);
        // Three skills are registered but MakeSurvivor teaches two, which leaves one that the game
        // knows and the character has not learned.
        for (const char* name : {"first_aid", "adrenaline", "aimed_shot"}) {
            const auto skill = Engine::SceneManager::AssetCatalogInUse()->Load<Korvane::BaseSkill>(
                std::string("data/skills/") + name + ".json");
            ASSERT_TRUE(skill) << name;
            Korvane::GameInstance::Skills().insert_or_assign(skill->DataId(), skill);
        }
        // The screen was loaded inactive, so the search has to include inactive objects, which is
        // what `true` asks for.
        list = Engine::FindObjectOfType<Korvane::UICharacterSkills>(true);
        ASSERT_TRUE(list);
    }

    // Looks up by the exact default title from content, not by a translated one. An unknown title
    // records a failure and gives null, and MakeSurvivor dereferences the result, so the title
    // must belong to a skill LoadSkillScreen registers.
    static Engine::Ref<Korvane::BaseSkill> SkillNamed(const std::string& title)
    {
        for (const auto& [id, skill] : Korvane::GameInstance::Skills())
            if (skill->defaultTitle == title)
                return skill;
        ADD_FAILURE() << "no skill " << title;
        return nullptr;
    }

    /// A level-6 survivor with 3 skill points, First Aid at 1 and Adrenaline Rush at 2.
    std::shared_ptr<Korvane::PlayerCharacterData> MakeSurvivor()
    {
        auto record = std::make_shared<Korvane::PlayerCharacterData>();
        record->SetId("survivor-1");
        record->SetCharacterName("Mara");
        // Needs `survivor`, so LoadSkillScreen must have run before.
        record->SetDataId(survivor->DataId());
        record->SetLevel(6);
        record->SetSkillPoint(3);
        record->SetCurrentHp(90);
        // The order of these two calls is the order of the entries: tests reach First Aid as entry
        // 0 and Adrenaline Rush as entry 1.
        record->Skills().Add(Korvane::CharacterSkill::Create(*SkillNamed("First Aid"), 1));
        record->Skills().Add(Korvane::CharacterSkill::Create(*SkillNamed("Adrenaline Rush"), 2));
        return record;
    }

    /// The shown entries of the list, in order.
    std::vector<Engine::Ref<Korvane::UICharacterSkill>> ShownEntries() const
    {
        std::vector<Engine::Ref<Korvane::UICharacterSkill>> shown;
        // The selection manager may hold entries that are empty or switched off. They are skipped,
        // so an index into the result counts only what is on screen.
        for (const auto& entry : list->CacheSelectionManager()->GetAllUIs())
            if (entry && entry->Owner().ActiveInHierarchy())
                shown.push_back(entry);
        return shown;
    }

    // A missing text component gives "<no text>" and not an empty string, so a failed comparison
    // tells an unwired text from a blank one.
    static std::string TextOf(const Engine::Ref<Korvane::TextWrapper>& text)
    {
        return text ? text->Text() : std::string("<no text>");
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<SkillRequestHandlers> handlers;
    Engine::Ref<Korvane::PlayerCharacter> survivor;
    Engine::Ref<Korvane::UICharacterSkills> list;
};

}  // namespace skill_views_fixture
