#pragma once

#include "client/ui/framework/dialog_fixture.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/assets/asset_catalog.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/scene/find_objects.h"
#include "game/character/player_character_data.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "game/network/client_generic_actions.h"
#include "game/network/client_handlers.h"
#include "game/network/records/inventory_request_records.h"
#include "game/network/records/storage_request_records.h"
#include "game/rules/default_gameplay_rule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ItemScreensTest {

/// Keeps every inventory and storage request the screens send, answering none.
class RecordingSenders : public Engine::Object,
                         public Korvane::IClientInventoryHandlers,
                         public Korvane::IClientStorageHandlers {
public:
// Expanded once for each row of the two request lists below, so a request added to a list is
// recorded without further work here. A row named X gives an override RequestX that notes "X". The
// response handler is dropped, so no answer comes back, and true tells the screen that its request
// went out.
#define ITEM_SCREENS_TEST_RECORD(id, Name, Operation, RequestRecord, ResponseRecord, Act)                       \
    bool Request##Name(const Korvane::RequestRecord& request, Engine::ResponseHandler<Korvane::ResponseRecord>) \
        override                                                                                                \
    {                                                                                                           \
        Note(#Name, request);                                                                                   \
        return true;                                                                                            \
    }
    DRAVEL_INVENTORY_REQUESTS(ITEM_SCREENS_TEST_RECORD)
    DRAVEL_STORAGE_REQUESTS(ITEM_SCREENS_TEST_RECORD)
#undef ITEM_SCREENS_TEST_RECORD

    template <class R>
    void Note(const char* name, const R&)
    {
        // Catches the request types that have no overload of their own and keeps just the name.
        // Where a plain overload matches equally well, C++ prefers it to this template, so adding
        // one is enough to keep a further type whole.
        sent.push_back(name);
    }
    // The overloads keep the whole request besides its name, so that a test can check the fields
    // the screen filled in.
    void Note(const char* name, const Korvane::RequestEquipWeaponMessage& request)
    {
        sent.push_back(name);
        equipWeapon.push_back(request);
    }
    void Note(const char* name, const Korvane::RequestMoveItemToStorageMessage& request)
    {
        sent.push_back(name);
        toStorage.push_back(request);
    }
    void Note(const char* name, const Korvane::RequestMoveItemFromStorageMessage& request)
    {
        sent.push_back(name);
        fromStorage.push_back(request);
    }

    void Note(const char* name, const Korvane::RequestEnhanceSocketItemMessage& request)
    {
        sent.push_back(name);
        enhanceSocket.push_back(request);
    }
    void Note(const char* name, const Korvane::RequestRemoveEnhancerFromItemMessage& request)
    {
        sent.push_back(name);
        removeEnhancer.push_back(request);
    }
    void Note(const char* name, const Korvane::RequestDismantleItemsMessage& request)
    {
        sent.push_back(name);
        dismantleItems.push_back(request);
    }
    void Note(const char* name, const Korvane::RequestSellItemsMessage& request)
    {
        sent.push_back(name);
        sellItems.push_back(request);
    }

    // Names of all requests in the order they were sent, across inventory and storage. The typed
    // lists below hold the order only within their own type.
    std::vector<std::string> sent;
    std::vector<Korvane::RequestEnhanceSocketItemMessage> enhanceSocket;
    std::vector<Korvane::RequestRemoveEnhancerFromItemMessage> removeEnhancer;
    std::vector<Korvane::RequestDismantleItemsMessage> dismantleItems;
    std::vector<Korvane::RequestSellItemsMessage> sellItems;
    std::vector<Korvane::RequestEquipWeaponMessage> equipWeapon;
    std::vector<Korvane::RequestMoveItemToStorageMessage> toStorage;
    std::vector<Korvane::RequestMoveItemFromStorageMessage> fromStorage;
};

namespace item_screens_fixture {
inline std::unique_ptr<Engine::GraphicsDevice>& Device()
{
    // A static inside an inline function is one object for the whole program, so test files that
    // include this header share the device instead of each making their own.
    static std::unique_ptr<Engine::GraphicsDevice> device;
    return device;
}
inline std::string& SkipReason()
{
    // Stays empty until making a device fails; after that it holds the error text and keeps later
    // suites from trying again.
    static std::string reason;
    return reason;
}
}  // namespace item_screens_fixture

/// The item screens as content authors them, on a 1280 x 720 canvas with the global amount dialog, a game instance
/// with the content's rifle, pistol, rounds and bandage, and a playing character who carries nothing yet. The
/// senders record what the screens ask of the server. Pictures are drawn when a GL context can be made here.
class ItemScreens : public ScreenTest::DialogFixture {
protected:
    static void SetUpTestSuite()
    {
        namespace fx = item_screens_fixture;
        // A failed attempt is remembered for the rest of the run, whereas a device is released
        // after each suite and made anew for the next.
        if (fx::Device() || !fx::SkipReason().empty())
            return;
        Engine::DeviceOptions options;
        options.kind = Engine::DeviceKind::Offscreen;
        options.size = {1280, 720};
        options.vsync = false;
        try {
            fx::Device() = Engine::GraphicsDevice::Create(options);
        } catch (const std::exception& error) {
            // The failure neither fails nor skips the tests; they go on without a renderer, and
            // Shot then draws nothing.
            fx::SkipReason() = error.what();
        }
    }
    // Runs after the suite's last TearDown, so the renderers built on the device are already gone.
    static void TearDownTestSuite() { item_screens_fixture::Device().reset(); }

    void SetUp() override
    {
        DialogFixture::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->gameplayRule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
        rifle = Register("data/weapons/patrol_rifle.json");
        pistol = Register("data/weapons/service_pistol.json");
        rounds = Register("data/items/rounds_9mm.json");
        bandage = Register("data/items/bandage.json");
        helmet = Register("data/armor/riot_helmet.json");
        // The character is plain data with no entity in the world, which is enough for screens
        // that only read and show it.
        player = std::make_shared<Korvane::PlayerCharacterData>();
        player->SetId("player-1");
        Korvane::GameInstance::SetPlayingCharacter(player);
        Korvane::GameInstance::SetUserId(std::string("user-1"));
        senders = Engine::MakeShared<RecordingSenders>();
        // One recorder serves both interfaces, so inventory and storage requests end up in a
        // single ordered list.
        Korvane::GameInstance::SetClientInventoryHandlers(Engine::Ref<Korvane::IClientInventoryHandlers>(*senders));
        Korvane::GameInstance::SetClientStorageHandlers(Engine::Ref<Korvane::IClientStorageHandlers>(*senders));
        Korvane::ClientGenericActions::onClientReceiveGameMessage().AddListener(
            *senders, [this](Korvane::UITextKeys key) { messages.push_back(key); });
        // Without a device both renderer and camera stay null, so code that draws has to check the
        // renderer first, as Shot does.
        if (auto& device = item_screens_fixture::Device()) {
            device->SetScreenSize({1280, 720});
            renderer = std::make_unique<Engine::Renderer>(*device);
            renderer->Settings().SetTargetFrameRate(0);
            camera = Engine::RenderSystem::World().CreateCamera();
            camera->clearFlags = Engine::CameraClear::SolidColor;
            camera->backgroundColor = {0.30f, 0.36f, 0.33f, 1};
        }
    }
    void TearDown() override
    {
        // The event is static and its listener captures this fixture; left in place, it would
        // write to messages after the fixture is gone.
        Korvane::ClientGenericActions::onClientReceiveGameMessage().RemoveListeners(*senders);
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        Korvane::GameInstance::SetClientInventoryHandlers(nullptr);
        Korvane::GameInstance::SetClientStorageHandlers(nullptr);
        Korvane::GameInstance::SetUserId(std::nullopt);
        Korvane::GameInstance::OpenedStorages().clear();
        // Camera and renderer go before the base fixture is torn down. The renderer was built on
        // the shared device, which lives on until the suite ends.
        camera.reset();
        renderer.reset();
        DialogFixture::TearDown();
    }

    // Loads an item from content and enters it in the static registry under its data id, replacing
    // an entry of the same id from an earlier test. The returned reference is what tests build
    // their records from.
    Engine::Ref<Korvane::BaseItem> Register(const std::string& key)
    {
        Engine::Ref<Korvane::BaseItem> item = data.Load<Korvane::BaseItem>(key);
        Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
        return item;
    }

    /// Loads `screens` (JSON objects) with the input dialog above them and the global dialogs over it.
    void Open(const std::string& screens)
    {
        // The text is joined into one JSON array, so several screens are passed separated by
        // commas and without brackets. For example {A}, {B} becomes [{A}, {B}, {input dialog}]. An
        // empty string would leave a leading comma, which is not valid JSON.
        LoadScreen("[" + screens + R"(, {"template": "ui/dialogs/input_dialog.json"}])", {1280, 720});
        input = Engine::FindObjectOfType<Korvane::UIInputDialog>(true);
        // A failed assertion returns only from Open; the test that called it carries on, with
        // input empty.
        ASSERT_TRUE(input);
        Engine::SceneObject& global = Engine::CreateObject("Global");
        auto& dialogs = global.AddComponent<Korvane::UISceneGlobal>();
        // The global dialogs object is made by hand here, so it has to be told which input dialog
        // to use before a screen asks for an amount.
        dialogs.uiInputDialog = input;
        StepFrame();
    }

    template <class T>
    Engine::Ref<T> Find(const std::string& name = {})
    {
        // Searches inactive objects as well, so a closed panel can be found, and returns the first
        // match. With no name the first object of type T will do.
        for (const Engine::Ref<T>& found : Engine::FindObjectsOfType<T>(true))
            if (name.empty() || found->Owner().Name() == name)
                return found;
        // This failure does not stop the test, and the caller gets a null reference, so it has to
        // check the result before using it.
        ADD_FAILURE() << "nothing named " << name;
        return nullptr;
    }

    /// Draws the screen for a person to look at: <build>/screenshots/items/<name>.png (or DRAVEL_SCREENSHOT_DIR).
    void Shot(const std::string& name)
    {
        // The frames run even when nothing can be drawn, so a test passes through the same states
        // with and without a graphics device.
        StepFrames(3);
        if (!renderer)
            return;
        Engine::Image image = Engine::Testing::UIDriver::Screenshot(*renderer, Engine::RenderSystem::World(), name);
        EXPECT_EQ(renderer->Stats().gpuErrors, 0) << name;
        const char* folder = std::getenv("DRAVEL_SCREENSHOT_DIR");
        // On Linux this link leads to the running program. The first parent_path removes the file
        // name and the second its folder, so /build/tests/app gives /build, and the pictures go to
        // /build/screenshots/items.
        const std::filesystem::path build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
        // A variable that is set but empty counts as not set; otherwise the pictures would land in
        // a folder relative to the working directory.
        const std::filesystem::path path = folder != nullptr && *folder != '\0'
                                               ? std::filesystem::path(folder) / "items"
                                               : build / "screenshots" / "items";
        std::filesystem::create_directories(path);
        image.SavePng((path / (name + ".png")).string());
    }

    // Static because it supplies the initial value of data, before SetUp has run. Without
    // DRAVEL_SOURCE_DIR it gives the content folder under the working directory.
    static std::filesystem::path ContentRoot()
    {
        const char* source = std::getenv("DRAVEL_SOURCE_DIR");
        return std::filesystem::path(source != nullptr ? source : ".") / "content";
    }

    // Declared before the item references, so it is destroyed after them, as members go in reverse
    // order.
    Engine::AssetCatalog data{{ContentRoot()}};
    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::BaseItem> rifle, pistol, rounds, bandage, helmet;
    std::shared_ptr<Korvane::PlayerCharacterData> player;
    Engine::Ref<RecordingSenders> senders;
    std::vector<Korvane::UITextKeys> messages;
    Engine::Ref<Korvane::UIInputDialog> input;
    std::unique_ptr<Engine::Renderer> renderer;
    std::shared_ptr<Engine::RenderCamera> camera;
};

}  // namespace ItemScreensTest
