/*
 * Checks that a secret can be stored, read back and cleared, that the store falls back to a file
 * when the keyring cannot serve, and that the secret's text stays out of the log. The fixture
 * listens to the logger for the length of a test and gathers the lines in one string, which the
 * tests then search. Some stores name their backend, while others leave it out and so let the
 * store choose.
 */
#include "engine/device/secret_store.h"
#include "device_fixture.h"
#include "engine/base/log.h"
#include "engine/device/environment.h"
#include "support/logged_errors.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>

namespace secret_store_test {

using Engine::SecretBackend;
using Engine::SecretStore;

// Collects every line the engine's logger writes, at every level.
struct CapturedLines {
    std::string lines;
};

class SecretStoreTest : public device_test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // Shared with the listener, which holds its own copy of the pointer, so the buffer lives
        // as long as either needs it.
        _sink = std::make_shared<CapturedLines>();
        _listener =
            Engine::Log::AddListener([sink = _sink](Engine::LogLevel, std::string_view tag, std::string_view text) {
                // The level is ignored; a line is kept as tag, colon, text.
                sink->lines.append(tag).append(": ").append(text).append("\n");
            });
    }
    void TearDown() override
    {
        // The listener is removed first, so lines logged after the test no longer reach the
        // buffer.
        Engine::Log::RemoveListener(_listener);
        TempFolderTest::TearDown();
    }

    std::shared_ptr<CapturedLines> _sink;
    Engine::Log::ListenerId _listener = 0;
};

TEST_F(SecretStoreTest, FileFallbackIsOwnerOnlyAndRoundTrips)
{
    const std::string secret = "tok-3f9a1c77e2b4";
    // Naming the file backend keeps the test away from a keyring on the machine.
    SecretStore store("login", _folder / "login.secret", SecretBackend::File);
    EXPECT_FALSE(store.Load());
    ASSERT_TRUE(store.Store(secret));
    EXPECT_EQ(store.ActiveBackend(), SecretBackend::File);
    struct stat info{};
    ASSERT_EQ(::stat((_folder / "login.secret").c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type; 0600 lets only the owner read
    // and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A new object has no memory of the first, so the secret must come from the file.
    EXPECT_EQ(SecretStore("login", _folder / "login.secret", SecretBackend::File).Load(), secret);
    // Storing again replaces the old secret.
    ASSERT_TRUE(store.Store("second"));
    EXPECT_EQ(store.Load(), "second");
    EXPECT_TRUE(store.Clear());
    EXPECT_FALSE(store.Load());
    // Clearing removes the file itself, not just its content.
    EXPECT_FALSE(std::filesystem::exists(_folder / "login.secret"));
}

TEST_F(SecretStoreTest, WithoutSessionBusTheFileIsUsed)
{
    std::optional<std::string> bus = Engine::ProcessEnvironment::Get("DBUS_SESSION_BUS_ADDRESS");
    Engine::ProcessEnvironment::Unset("DBUS_SESSION_BUS_ADDRESS");
    // No backend is given, so the store has to settle on the file by itself.
    SecretStore store("login", _folder / "auto.secret");
    EXPECT_TRUE(store.Store("abc123secret"));
    EXPECT_EQ(store.ActiveBackend(), SecretBackend::File);
    EXPECT_EQ(store.Load(), "abc123secret");
    if (bus)
        Engine::ProcessEnvironment::Set("DBUS_SESSION_BUS_ADDRESS", *bus);
}

TEST_F(SecretStoreTest, SecretNeverAppearsInTheLog)
{
    const std::string secret = "hunter2-9d8c7b6a";
    // A regular file where the folder should be makes every write fail, so the failure paths log.
    std::filesystem::path blocked = _folder / "not-a-folder";
    {
        std::ofstream(blocked) << "x";
    }
    // Announced ahead of the failing store, which logs this error.
    Engine::Testing::ExpectLoggedError("could not be stored");
    SecretStore failing("login", blocked / "login.secret", SecretBackend::File);
    EXPECT_FALSE(failing.Store(secret));
    EXPECT_FALSE(failing.Load());

    SecretStore working("login", _folder / "ok.secret", SecretBackend::File);
    ASSERT_TRUE(working.Store(secret));
    EXPECT_EQ(working.Load(), secret);
    // Cleared before the log is searched, so lines from this step are covered as well.
    working.Clear();

    // Shows that the failure was logged and captured; without this, not finding the secret would
    // prove little.
    EXPECT_NE(_sink->lines.find("could not be stored"), std::string::npos) << _sink->lines;
    EXPECT_EQ(_sink->lines.find(secret), std::string::npos) << _sink->lines;
}

// A private session bus with no keyring service on it: the keyring answers with an error.
TEST_F(SecretStoreTest, KeyringErrorsFallBackToTheFile)
{
    // The daemon puts itself in the background and prints its address and then its process id,
    // which are read below in that order.
    FILE* daemon = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
    if (!daemon)
        GTEST_SKIP() << "no dbus-daemon";
    char address[512] = {}, pidText[32] = {};
    bool started = std::fgets(address, sizeof address, daemon) && std::fgets(pidText, sizeof pidText, daemon);
    ::pclose(daemon);
    if (!started)
        GTEST_SKIP() << "dbus-daemon did not start";
    std::string bus(address);
    // fgets keeps the line break, which is not part of the address.
    bus.erase(bus.find_last_not_of("\n") + 1);
    pid_t pid = static_cast<pid_t>(std::atol(pidText));
    std::optional<std::string> previous = Engine::ProcessEnvironment::Get("DBUS_SESSION_BUS_ADDRESS");
    Engine::ProcessEnvironment::Set("DBUS_SESSION_BUS_ADDRESS", bus);

    const std::string secret = "kr-5e6f7a8b9c";
    // With the keyring named there is no fallback: the store fails and no file appears.
    SecretStore keyringOnly("login", _folder / "never.secret", SecretBackend::Keyring);
    EXPECT_FALSE(keyringOnly.Store(secret));
    EXPECT_FALSE(std::filesystem::exists(_folder / "never.secret"));

    // The same keyring error now leads to the file, and the caller still sees success.
    SecretStore automatic("login", _folder / "auto.secret");
    EXPECT_TRUE(automatic.Store(secret));
    EXPECT_EQ(automatic.ActiveBackend(), SecretBackend::File);
    EXPECT_EQ(automatic.Load(), secret);
    // A fresh store makes the choice anew and must find the secret in the file.
    EXPECT_EQ(SecretStore("login", _folder / "auto.secret").Load(), secret);

    EXPECT_NE(_sink->lines.find("keyring"), std::string::npos) << _sink->lines;
    EXPECT_EQ(_sink->lines.find(secret), std::string::npos) << _sink->lines;

    if (previous)
        Engine::ProcessEnvironment::Set("DBUS_SESSION_BUS_ADDRESS", *previous);
    else
        Engine::ProcessEnvironment::Unset("DBUS_SESSION_BUS_ADDRESS");
    // The daemon runs on after pclose, so it is stopped here. Unreadable text makes atol return 0,
    // and kill with 0 would signal this process's whole group.
    if (pid > 0)
        ::kill(pid, SIGTERM);
}

}  // namespace secret_store_test
