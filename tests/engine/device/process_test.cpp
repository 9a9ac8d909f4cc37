/*
 * Checks the settings a process holds as a whole: command line, environment, data folder,
 * identity, platform kind, large-page settings, processor count and the development switch. Much
 * of this is global, so the tests that change it put it back for those that follow. The data
 * folder depends on two of the others, the identity and the environment, which is why its fixture
 * restores all three. The large-page checks work on plain text and values passed in, and so do not
 * depend on the kernel they run on.
 */
#include "device_fixture.h"
#include "engine/base/process_reset.h"
#include "engine/device/application.h"
#include "engine/device/command_line.h"
#include "engine/device/data_folder.h"
#include "engine/device/development_run.h"
#include "engine/device/large_pages.h"
#include "engine/device/processor_count.h"

#include <algorithm>
#include <thread>
#include <utility>
#include "engine/device/environment.h"
#include "engine/device/platform.h"

namespace process_test {

TEST(CommandLine, PairsAndFlags)
{
    // Nine entries; the program's path is kept apart from the arguments, which leaves eight.
    const char* argv[] = {"/usr/bin/game", "--headless", "-port", "7777", "-scale", "1.5", "-name", "-5", "-last"};
    Engine::CommandLine::Set(9, argv);
    EXPECT_EQ(Engine::CommandLine::Program(), "/usr/bin/game");
    EXPECT_EQ(Engine::CommandLine::Arguments().size(), 8u);
    EXPECT_TRUE(Engine::CommandLine::Has("--headless"));
    // The dashes are part of the name, so one dash does not find an argument given with two.
    EXPECT_FALSE(Engine::CommandLine::Has("-headless"));
    EXPECT_FALSE(Engine::CommandLine::Has("/usr/bin/game"));
    EXPECT_EQ(Engine::CommandLine::Value("-port"), "7777");
    EXPECT_EQ(Engine::CommandLine::IntValue("-port"), 7777);
    EXPECT_EQ(Engine::CommandLine::FloatValue("-scale"), 1.5f);
    // 1.5 is not a whole number, and the answer is no value rather than 1.
    EXPECT_EQ(Engine::CommandLine::IntValue("-scale"), std::nullopt);
    // A dash at the front does not stop the next argument from being the value.
    EXPECT_EQ(Engine::CommandLine::Value("-name"), "-5");
    // Nothing follows the last argument, so it has no value.
    EXPECT_EQ(Engine::CommandLine::Value("-last"), std::nullopt);
    // Names are matched with their case.
    EXPECT_EQ(Engine::CommandLine::Value("-PORT"), std::nullopt);
    Engine::CommandLine::Reset();
    EXPECT_TRUE(Engine::CommandLine::Arguments().empty());
    EXPECT_FALSE(Engine::CommandLine::Has("--headless"));
}

TEST(Environment, GetSetUnset)
{
    // A value may contain an equals sign but a name may not, since the environment stores
    // name=value and the first sign ends the name.
    EXPECT_TRUE(Engine::ProcessEnvironment::Set("DRAVEL_TEST_VALUE", "a=b"));
    EXPECT_EQ(Engine::ProcessEnvironment::Get("DRAVEL_TEST_VALUE"), "a=b");
    EXPECT_TRUE(Engine::ProcessEnvironment::Set("DRAVEL_TEST_VALUE", ""));
    // Set to empty is not the same as unset: Get returns an empty string here and nullopt after
    // Unset. GetOr treats empty like missing and gives the fallback.
    EXPECT_EQ(Engine::ProcessEnvironment::Get("DRAVEL_TEST_VALUE"), "");
    EXPECT_EQ(Engine::ProcessEnvironment::GetOr("DRAVEL_TEST_VALUE", "fallback"), "fallback");
    EXPECT_TRUE(Engine::ProcessEnvironment::Unset("DRAVEL_TEST_VALUE"));
    EXPECT_EQ(Engine::ProcessEnvironment::Get("DRAVEL_TEST_VALUE"), std::nullopt);
    EXPECT_FALSE(Engine::ProcessEnvironment::Set("", "x"));
    EXPECT_FALSE(Engine::ProcessEnvironment::Set("A=B", "x"));
    EXPECT_FALSE(Engine::ProcessEnvironment::Get("A=B"));
}

// Remembers both variables when it is built, before the test body changes them, and undoes the
// chosen folder, the identity and the variables afterwards.
class DataFolderTest : public device_test::TempFolderTest {
protected:
    void TearDown() override
    {
        // An empty path drops the chosen folder, so the default is worked out again.
        Engine::DataFolder::SetPath({});
        Engine::ResetApplicationIdentity();
        RestoreVariable("XDG_DATA_HOME", _xdg);
        RestoreVariable("HOME", _home);
        TempFolderTest::TearDown();
    }
    // A variable that was missing is removed rather than set to empty, because the two states
    // differ.
    static void RestoreVariable(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            Engine::ProcessEnvironment::Set(name, *value);
        else
            Engine::ProcessEnvironment::Unset(name);
    }

    std::optional<std::string> _xdg = Engine::ProcessEnvironment::Get("XDG_DATA_HOME");
    std::optional<std::string> _home = Engine::ProcessEnvironment::Get("HOME");
};

TEST_F(DataFolderTest, DefaultsToXdgAndCanBeSet)
{
    // The folder is named after the identifier, the last value here, and not after the display
    // name.
    Engine::SetApplicationIdentity({"My Game", "1.2.3", "Makers", "com.makers.game"});
    Engine::ProcessEnvironment::Set("XDG_DATA_HOME", (_folder / "xdg").string());
    EXPECT_EQ(Engine::DataFolder::Path(), _folder / "xdg" / "com.makers.game");
    // A relative XDG value is ignored, as the XDG rules say.
    Engine::ProcessEnvironment::Set("XDG_DATA_HOME", "relative/dir");
    // Points at the test folder, so the fallback to .local/share stays out of the real home.
    Engine::ProcessEnvironment::Set("HOME", (_folder / "home").string());
    EXPECT_EQ(Engine::DataFolder::Path(), _folder / "home" / ".local" / "share" / "com.makers.game");
    // A chosen folder is used as it is, with no identifier added.
    Engine::DataFolder::SetPath(_folder / "chosen");
    EXPECT_EQ(Engine::DataFolder::Path(), _folder / "chosen");
    // An identifier cannot climb out of the data root.
    Engine::DataFolder::SetPath({});
    // Taken literally, this identifier would name the folder above the data root. The checks ask
    // only that the result lies directly in the root under some other name, not which one.
    Engine::SetApplicationIdentity({"x", "", "", ".."});
    EXPECT_EQ(Engine::DataFolder::Path().parent_path(), _folder / "home" / ".local" / "share");
    EXPECT_NE(Engine::DataFolder::Path().filename(), "..");
}

TEST(Application, IdentityAndPlatformKind)
{
    // There is a name even before one is set.
    EXPECT_FALSE(Engine::GetApplicationIdentity().name.empty());
    // With an empty identifier the name takes its place, so the identifier reads Name.
    Engine::SetApplicationIdentity({"Name", "2.0", "Co", ""});
    EXPECT_EQ(Engine::GetApplicationIdentity().version, "2.0");
    EXPECT_EQ(Engine::GetApplicationIdentity().identifier, "Name");
    Engine::ResetApplicationIdentity();

    EXPECT_TRUE(Engine::Platform::IsDesktop());
    // Setting a kind replaces the previous one, so Desktop no longer holds once Phone is set.
    Engine::Platform::SetKind(Engine::PlatformKind::Phone);
    EXPECT_TRUE(Engine::Platform::IsPhone());
    EXPECT_FALSE(Engine::Platform::IsDesktop());
    Engine::Platform::SetKind(Engine::PlatformKind::Server);
    EXPECT_TRUE(Engine::Platform::IsServer());
    EXPECT_EQ(Engine::Platform::KindName(Engine::Platform::Kind()), "server");
    // Back to the kind the test found at its start, as the setting is shared by the whole process.
    Engine::Platform::SetKind(Engine::PlatformKind::Desktop);
}

}  // namespace process_test

namespace process_test {

TEST(LargePages, TheKernelsChosenPolicyIsTheBracketedWord)
{
    using Engine::LargePages::KernelPolicy;
    // The last four have no usable choice: no brackets, a bracketed word that is not a known
    // policy, empty text, and a bracket that never closes. Each gives Unknown instead of a guess.
    const std::pair<const char*, KernelPolicy> cases[] = {
        {"always [madvise] never\n", KernelPolicy::WhenAsked},
        {"[always] madvise never\n", KernelPolicy::Always},
        {"always madvise [never]\n", KernelPolicy::Never},
        {"always madvise never\n", KernelPolicy::Unknown},
        {"[inherit] always\n", KernelPolicy::Unknown},
        {"", KernelPolicy::Unknown},
        {"[madvise", KernelPolicy::Unknown},
    };
    for (const auto& [text, policy] : cases)
        EXPECT_EQ(Engine::LargePages::ParseKernelPolicy(text), policy) << text;
}

TEST(LargePages, StartsAgainOnlyWhenTheKernelWaitsToBeAskedAndNothingSaysOtherwise)
{
    using Engine::LargePages::KernelPolicy;
    using Engine::LargePages::SettingsToStartWith;
    // Unset and empty both count as no settings, so the result is the one setting alone, without a
    // colon in front.
    EXPECT_EQ(SettingsToStartWith(std::nullopt, KernelPolicy::WhenAsked), "glibc.malloc.hugetlb=1");
    EXPECT_EQ(SettingsToStartWith("", KernelPolicy::WhenAsked), "glibc.malloc.hugetlb=1");
    // Settings already there are kept and the new one is joined on with a colon.
    EXPECT_EQ(SettingsToStartWith("glibc.malloc.check=3", KernelPolicy::WhenAsked),
              "glibc.malloc.check=3:glibc.malloc.hugetlb=1");
    // The user's own choice, or the settings this program started again with, stand: no second start.
    EXPECT_EQ(SettingsToStartWith("glibc.malloc.hugetlb=0", KernelPolicy::WhenAsked), std::nullopt);
    // Finding its own setting must give nullopt, or the program would start itself again without
    // end.
    EXPECT_EQ(SettingsToStartWith("glibc.malloc.check=3:glibc.malloc.hugetlb=1", KernelPolicy::WhenAsked),
              std::nullopt);
    // Always gives them unasked; never and an unreadable policy give none either way.
    for (const KernelPolicy policy : {KernelPolicy::Always, KernelPolicy::Never, KernelPolicy::Unknown})
        EXPECT_EQ(SettingsToStartWith(std::nullopt, policy), std::nullopt);
}

TEST(ProcessorCount, MatchesWhatTheProcessMayUse)
{
    const int count = Engine::ReadProcessorCount();
    EXPECT_GE(count, 1);
    // hardware_concurrency may return 0 when it cannot tell, so the bound is raised to at least 1.
    // The count may be lower than the hardware's when the process is limited to some processors.
    EXPECT_LE(count, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

TEST(DevelopmentRun, OffUntilSetAndAfterReset)
{
    EXPECT_FALSE(Engine::DevelopmentRun::IsOn());
    Engine::DevelopmentRun::Set(true);
    EXPECT_TRUE(Engine::DevelopmentRun::IsOn());
    // The general reset must reach this switch too, with no call made to it directly.
    Engine::ProcessReset::ResetAll();
    EXPECT_FALSE(Engine::DevelopmentRun::IsOn());
}

}  // namespace process_test
