#include "game/network/server/default_server_character_message_handlers.h"
#include "game/network/server/default_server_game_message_handlers.h"
#include "game/network/server/default_server_inventory_message_handlers.h"
#include "game/network/server/default_server_user_handlers.h"

#include "engine/base/describe.h"
#include "engine/scene/component.h"

#include <gtest/gtest.h>

#include <string>

namespace server_handler_types_test {

/// A test's own handlers, described on the game-message handlers as tests and tools do.
class QuietGameMessages : public Korvane::DefaultServerGameMessageHandlers {
public:
    void SendGameMessage(Engine::ConnectionId, Korvane::UITextKeys) override {}
};

// The server's handler components are described types, so a type described on one of them can be walked: its fields,
// its operations and its bases all resolve.
TEST(ServerHandlerTypesTest, TheDefaultHandlersAreDescribedComponentsThatSubclassesCanBeDescribedOn)
{
    for (const char* name :
         {"Korvane.DefaultServerGameMessageHandlers", "Korvane.DefaultServerCharacterMessageHandlers",
          "Korvane.DefaultServerInventoryMessageHandlers", "Korvane.DefaultServerUserHandlers"}) {
        SCOPED_TRACE(name);
        const Engine::TypeInfo* type = Engine::Types::Find(std::string(name));
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->IsA(Engine::TypeOf<Engine::Component>()));
    }

    const Engine::TypeInfo& quiet = Engine::TypeOf<QuietGameMessages>();
    EXPECT_NO_THROW((void)quiet.Fields());
    EXPECT_NO_THROW((void)quiet.FindMethod("SendGameMessage"));
    EXPECT_TRUE(quiet.IsA(Engine::TypeOf<Korvane::DefaultServerGameMessageHandlers>()));
}

}  // namespace server_handler_types_test

DESCRIBE(server_handler_types_test::QuietGameMessages, Korvane::DefaultServerGameMessageHandlers);
