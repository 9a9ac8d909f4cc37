#pragma once

#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_character_item.h"
#include "engine/assets/asset_catalog.h"
#include "engine/base/object.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/player_character_data.h"
#include "game/data/items/base_item.h"
#include "game/data/items/weapon_item.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/network_ui_interfaces.h"
#include "game/rules/default_gameplay_rule.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ItemViewTest {

// Takes the source directory from the environment and falls back to the working directory, so with
// the variable unset the result is "./content". The function is inline because several test files
// include this header.
inline std::filesystem::path ContentRoot()
{
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "content";
}

/// Records the inventory requests that the views send and answers none of them.
class RecordingInventoryHandlers : public Engine::Object, public Korvane::IClientInventoryHandlers {
public:
// Expands to one override per entry of the request list. An entry whose Name is DismantleItem
// becomes RequestDismantleItem and is noted as "DismantleItem". The response handler is left
// unnamed and is not called, so a test sees a request that was accepted but not answered.
#define ITEM_VIEW_TEST_RECORD(id, Name, Operation, RequestRecord, ResponseRecord, Act)                          \
    bool Request##Name(const Korvane::RequestRecord& request, Engine::ResponseHandler<Korvane::ResponseRecord>) \
        override                                                                                                \
    {                                                                                                           \
        Note(#Name, request);                                                                                   \
        return true;                                                                                            \
    }
    // Requests added to the list get their override here without further work. The bodies may use
    // Note and the vectors declared below, since member function bodies are compiled with the
    // whole class known.
    DRAVEL_INVENTORY_REQUESTS(ITEM_VIEW_TEST_RECORD)
#undef ITEM_VIEW_TEST_RECORD

    template <class R>
    void Note(const char* name, const R&)
    {
        // Requests without an overload of their own leave only their name; their contents are
        // dropped.
        sent.push_back(name);
    }
    // Overload resolution prefers this non-template version for a sell request, so the message
    // itself is kept as well as the name. A test that needs the contents of another request can
    // add an overload in the same way.
    void Note(const char* name, const Korvane::RequestSellItemMessage& request)
    {
        sent.push_back(name);
        sold.push_back(request);
    }

    // Names in the order the requests came in. Nothing here clears the list, so a test that checks
    // it twice must count what was sent earlier.
    std::vector<std::string> sent;
    std::vector<Korvane::RequestSellItemMessage> sold;
};

/// The item screens as flags a test opens and closes.
class ScreenFlags : public Engine::Object, public Korvane::IItemUIVisibilityManager {
public:
    // Tests write these directly and the getters below read them at the moment of the call, so a
    // view notices a change only when it next asks.
    bool shop = false, refine = false, dismantle = false, repair = false, socket = false, storage = false,
         dealing = false, vending = false;

    bool IsShopDialogVisible() const override { return shop; }
    bool IsRefineItemDialogVisible() const override { return refine; }
    bool IsDismantleItemDialogVisible() const override { return dismantle; }
    bool IsRepairItemDialogVisible() const override { return repair; }
    bool IsEnhanceSocketItemDialogVisible() const override { return socket; }
    bool IsStorageDialogVisible() const override { return storage; }
    bool IsDealingDialogVisibleWithDealingState() const override { return dealing; }
    bool IsStartVendingDialogVisible() const override { return vending; }
    // The show and hide calls do nothing, so asking for a dialog does not raise its flag; only the
    // test does.
    void ShowRefineItemDialog(Korvane::InventoryType, std::int32_t) override {}
    void ShowDismantleItemDialog(Korvane::InventoryType, std::int32_t) override {}
    void ShowRepairItemDialog(Korvane::InventoryType, std::int32_t) override {}
    void ShowEnhanceSocketItemDialog(Korvane::InventoryType, std::int32_t) override {}
    void ShowStorageDialog(Korvane::StorageType, const std::string&, std::uint32_t, std::int32_t, std::int32_t) override
    {}
    void HideStorageDialog(Korvane::StorageType, const std::string&) override {}
};

/// A game instance with the stock rule, the content's rifle, pistol, 9mm rounds and bandage registered, and a
/// playing character who carries none of them until a test gives them.
class ItemViewFixture : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        // The stock rule stands behind the sell price rate that tests expect to be 1, shown as
        // "(100.00%)".
        instance->gameplayRule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
        rifle = Register<Korvane::BaseItem>("data/weapons/patrol_rifle.json");
        pistol = Register<Korvane::BaseItem>("data/weapons/service_pistol.json");
        rounds = Register<Korvane::BaseItem>("data/items/rounds_9mm.json");
        bandage = Register<Korvane::BaseItem>("data/items/bandage.json");
        player = std::make_shared<Korvane::PlayerCharacterData>();
        // Tests build a second character with a different id to stand for somebody else's entry.
        player->SetId("player-1");
        Korvane::GameInstance::SetPlayingCharacter(player);
        // The fixture keeps its own reference to the handlers it gives the game instance, so a
        // test can read what a click has sent.
        handlers = Engine::MakeShared<RecordingInventoryHandlers>();
        Korvane::GameInstance::SetClientInventoryHandlers(handlers);
    }
    void TearDown() override
    {
        // These slots are set through static calls and would otherwise keep pointing at this
        // test's objects. They are emptied before the scene is torn down; the visibility manager
        // is reset even when the test did not install one.
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        Korvane::GameInstance::SetClientInventoryHandlers(nullptr);
        Korvane::GameInstance::SetItemUIVisibilityManager(nullptr);
        SceneTest::TearDown();
    }

    // Loads an asset and files it under its own DataId. An entry already there with that id is
    // replaced, so after a repeated load the registry holds the asset just returned. The load must
    // succeed, because the result is dereferenced at once.
    template <class T>
    Engine::Ref<T> Register(const std::string& key)
    {
        Engine::Ref<T> item = catalog.Load<T>(key);
        Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
        return item;
    }

    /// A record of `item` with a fresh id.
    static Korvane::CharacterItem Record(const Engine::Ref<Korvane::BaseItem>& item, int32_t level = 1,
                                         int32_t amount = 1)
    {
        // The item is dereferenced here, so it must not be null.
        return Korvane::CharacterItem::Create(*item, level, amount);
    }

    /// A text wrapper on its own child object of `parent`.
    Engine::Ref<Korvane::TextWrapper> Label(Engine::SceneObject& parent, const std::string& name)
    {
        // Each label needs an object to itself, because tests look at whether a text is shown
        // through the active flag of its owner; on a shared object, hiding one text would hide the
        // others.
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        return Engine::Ref<Korvane::TextWrapper>(object.AddComponent<Korvane::TextWrapper>());
    }

    /// An item view whose every text the tests read is wired to a plain wrapper.
    Engine::Ref<Korvane::UICharacterItem> MakeView(const std::string& name = "View")
    {
        // The view comes back unfilled, and the test has to call Setup before reading a text.
        // Comparison views, the next level view and the sell dialog are not wired here; tests that
        // need them attach them.
        Engine::SceneObject& object = Engine::CreateObject(name);
        auto view = Engine::Ref<Korvane::UICharacterItem>(object.AddComponent<Korvane::UICharacterItem>());
        view->uiTextTitle = Label(object, "Title");
        view->uiTextLevel = Label(object, "Level");
        view->uiTextStack = Label(object, "Stack");
        view->uiTextTotalItemAmount = Label(object, "Total");
        view->uiTextDurability = Label(object, "Durability");
        view->uiTextWeight = Label(object, "Weight");
        view->uiTextSellPrice = Label(object, "SellPrice");
        view->uiTextSellPriceRate = Label(object, "SellPriceRate");
        view->uiTextCurrentAmmo = Label(object, "CurrentAmmo");
        view->uiTextReserveAmmo = Label(object, "ReserveAmmo");
        view->uiTextSumAmmo = Label(object, "SumAmmo");
        view->uiTextCoolDownDuration = Label(object, "CoolDown");
        view->uiTextCalculatedSellPrice = Label(object, "CalculatedSellPrice");
        return view;
    }

    // Hidden texts can still hold a string, such as "0/0" for an empty slot, so tests check this
    // flag apart from the text.
    static bool IsActive(const Engine::Ref<Korvane::TextWrapper>& label) { return label->Owner().ActiveSelf(); }

    // Declared before the item references, so it is destroyed after them.
    Engine::AssetCatalog catalog{{ContentRoot()}};
    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::BaseItem> rifle;
    Engine::Ref<Korvane::BaseItem> pistol;
    Engine::Ref<Korvane::BaseItem> rounds;
    Engine::Ref<Korvane::BaseItem> bandage;
    std::shared_ptr<Korvane::PlayerCharacterData> player;
    Engine::Ref<RecordingInventoryHandlers> handlers;
};

}  // namespace ItemViewTest
