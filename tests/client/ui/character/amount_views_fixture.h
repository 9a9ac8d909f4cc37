/*
 * Prepares the game data that amount views look up and gives tests short helpers for building
 * views and labels in an otherwise bare scene. SetUp runs in a fixed order: the scene, the game
 * instance as singleton, the assets loaded from content and entered in the registries, and last
 * the playing character. Tests then change the player or the views and call SetData themselves.
 */
#pragma once

#include "client/ui/framework/text_wrapper.h"
#include "engine/assets/asset_catalog.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/player_character_data.h"
#include "game/data/attribute.h"
#include "game/data/currency.h"
#include "game/data/damage_element.h"
#include "game/data/items/base_item.h"
#include "game/data/skills/base_skill.h"
#include "game/data/status_effect.h"
#include "game/instance/game_instance.h"
#include "game/rules/default_gameplay_rule.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace AmountViewsTest {

// Without DRAVEL_SOURCE_DIR the path is "./content", so the tests must then be started from the
// top of the source tree.
inline std::filesystem::path ContentRoot()
{
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "content";
}

/// A game instance with the stock rule and the content's attributes, elements, currencies, bandage, skills and
/// status effects registered, and a playing character who has nothing until a test gives it something.
class AmountViewsFixture : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->gameplayRule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
        strength = Register<Korvane::Attribute>(Korvane::GameInstance::Attributes(), "data/attributes/strength.json");
        agility = Register<Korvane::Attribute>(Korvane::GameInstance::Attributes(), "data/attributes/agility.json");
        fire =
            Register<Korvane::DamageElement>(Korvane::GameInstance::DamageElements(), "data/damage_elements/fire.json");
        blunt = Register<Korvane::DamageElement>(Korvane::GameInstance::DamageElements(),
                                                 "data/damage_elements/blunt.json");
        ballistic = Register<Korvane::DamageElement>(Korvane::GameInstance::DamageElements(),
                                                     "data/damage_elements/ballistic.json");
        // Set only after ballistic is loaded. Views that are given no element, or that treat the
        // default one specially, depend on it.
        instance->defaultDamageElement = ballistic;
        scrap = Register<Korvane::Currency>(Korvane::GameInstance::Currencies(), "data/currencies/scrap.json");
        bandage = Register<Korvane::BaseItem>(Korvane::GameInstance::Items(), "data/items/bandage.json");
        adrenaline = Register<Korvane::BaseSkill>(Korvane::GameInstance::Skills(), "data/skills/adrenaline.json");
        firstAid = Register<Korvane::BaseSkill>(Korvane::GameInstance::Skills(), "data/skills/first_aid.json");
        bleeding = Register<Korvane::StatusEffect>(Korvane::GameInstance::StatusEffects(),
                                                   "data/status_effects/bleeding.json");
        player = std::make_shared<Korvane::PlayerCharacterData>();
        player->SetId("player-1");
        player->SetCurrentHp(100);
        Korvane::GameInstance::SetPlayingCharacter(player);
    }
    void TearDown() override
    {
        // The playing character is held in static state, so it is cleared here to keep this test's
        // record from reaching the next one.
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        SceneTest::TearDown();
    }

    // Loads the asset at a path relative to the content root and files it under the id the asset
    // itself carries, not under that path. Registering the same id again replaces the earlier
    // entry. The load has to succeed, since the result is dereferenced at once.
    template <class T, class Registry>
    Engine::Ref<T> Register(Registry& registry, const std::string& key)
    {
        Engine::Ref<T> data = catalog.Load<T>(key);
        registry.insert_or_assign(data->DataId(), data);
        return data;
    }

    /// A component on a new object, under `parent` when given.
    template <class T>
    Engine::Ref<T> Add(const std::string& name, Engine::SceneObject* parent = nullptr)
    {
        // The object is created at the top level first and moved under the parent afterwards, if
        // there is one. The returned Ref points to the component; callers reach the object through
        // Owner().
        Engine::SceneObject& object = Engine::CreateObject(name);
        if (parent != nullptr)
            object.GetTransform().SetParent(&parent->GetTransform(), false);
        return Engine::Ref<T>(object.AddComponent<T>());
    }
    Engine::Ref<Korvane::TextWrapper> Label(const std::string& name, Engine::SceneObject* parent = nullptr)
    {
        return Add<Korvane::TextWrapper>(name, parent);
    }
    // Looks at the label's own object alone, so tests that care about a pair's root ask that root
    // directly. The label must not be null.
    static bool IsActive(const Engine::Ref<Korvane::TextWrapper>& label) { return label->Owner().ActiveSelf(); }

    // Declared before the asset references, so it is built first and destroyed after them. It
    // searches the content folder only, which is enough because these tests draw nothing.
    Engine::AssetCatalog catalog{{ContentRoot()}};
    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::Attribute> strength, agility;
    Engine::Ref<Korvane::DamageElement> fire, blunt, ballistic;
    Engine::Ref<Korvane::Currency> scrap;
    Engine::Ref<Korvane::BaseItem> bandage;
    Engine::Ref<Korvane::BaseSkill> adrenaline, firstAid;
    Engine::Ref<Korvane::StatusEffect> bleeding;
    std::shared_ptr<Korvane::PlayerCharacterData> player;
};

}  // namespace AmountViewsTest
