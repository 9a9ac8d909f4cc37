#include "engine/device/preferences.h"
#include "device_fixture.h"
#include "engine/base/file_io.h"
#include "engine/device/data_folder.h"

#include <sys/stat.h>

namespace preferences_test {

using Engine::Preferences;

class PreferencesTest : public device_test::TempFolderTest {};

TEST_F(PreferencesTest, PersistAcrossTwoInstances)
{
    std::filesystem::path file = _folder / "prefs.json";
    {
        Preferences first(file);
        first.SetInt("volume", 7);
        first.SetFloat("sensitivity", 0.35f);
        first.SetString("name", "Ann \"the\" \u00e9clair");
        first.SetInt("gone", 1);
        first.DeleteKey("gone");
        ASSERT_TRUE(first.Save());
        first.SetInt("late", 3);  // saved by the destructor
    }
    Preferences second(file);
    EXPECT_EQ(second.GetInt("volume"), 7);
    EXPECT_EQ(second.GetFloat("sensitivity"), 0.35f);
    EXPECT_EQ(second.GetString("name"), "Ann \"the\" \u00e9clair");
    EXPECT_EQ(second.GetInt("late"), 3);
    EXPECT_FALSE(second.HasKey("gone"));
    EXPECT_TRUE(second.HasKey("volume"));
    // A getter of another kind gives its default.
    EXPECT_EQ(second.GetInt("name", -1), -1);
    EXPECT_EQ(second.GetFloat("volume", 2.5f), 2.5f);
    EXPECT_EQ(second.GetString("missing", "none"), "none");
}

TEST_F(PreferencesTest, FlushWithoutChangesWritesNothing)
{
    std::filesystem::path file = _folder / "prefs.json";
    Preferences prefs(file);
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(std::filesystem::exists(file));
    prefs.SetInt("a", 1);
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.HasUnsavedChanges());

    // Setting a value to what it already is changes nothing; a save then leaves the file alone.
    struct stat before{};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    prefs.SetInt("a", 1);
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    std::filesystem::remove(file);
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(std::filesystem::exists(file));
    prefs.DeleteKey("not there");
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    prefs.DeleteAll();
    EXPECT_TRUE(prefs.HasUnsavedChanges());
}

TEST_F(PreferencesTest, BrokenFileIsKeptAside)
{
    std::filesystem::path file = _folder / "prefs.json";
    ASSERT_TRUE(Engine::FileIo::ReplaceFile(file, "{ not json"));
    {
        Preferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("anything"));
        prefs.SetInt("fresh", 1);
    }
    EXPECT_EQ(Engine::FileIo::ReadWholeFile(_folder / "prefs.json.broken"), "{ not json");
    EXPECT_EQ(Preferences(file).GetInt("fresh"), 1);
}

TEST_F(PreferencesTest, SharedInstanceLivesInTheDataFolder)
{
    Engine::DataFolder::SetPath(_folder / "data");
    Preferences::ResetShared();
    Preferences::Shared().SetString("k", "v");
    EXPECT_EQ(Preferences::Shared().File(), _folder / "data" / "preferences.json");
    Preferences::ResetShared();
    EXPECT_EQ(Preferences::Shared().GetString("k"), "v");
    Preferences::ResetShared();
    Engine::DataFolder::SetPath({});
}

TEST_F(PreferencesTest, SharedInstanceFollowsTheDataFolder)
{
    const std::filesystem::path first = _folder / "first";
    const std::filesystem::path second = _folder / "second";
    Engine::DataFolder::SetPath(first);
    Preferences::Shared().SetString("k", "first");
    // Setting the same folder again keeps the instance and its unsaved change.
    Engine::DataFolder::SetPath(first);
    EXPECT_TRUE(Preferences::Shared().HasUnsavedChanges());

    // Another folder: the old preferences are saved where they came from, the new folder's are read.
    Engine::DataFolder::SetPath(second);
    EXPECT_EQ(Preferences(first / "preferences.json").GetString("k"), "first");
    EXPECT_EQ(Preferences::Shared().File(), second / "preferences.json");
    EXPECT_FALSE(Preferences::Shared().HasKey("k"));
    Preferences::Shared().SetString("k", "second");

    // A folder given up and removed is not brought back, and the later one's change is not lost.
    std::filesystem::remove_all(first);
    Engine::DataFolder::SetPath({});
    Preferences::ResetShared();
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_EQ(Preferences(second / "preferences.json").GetString("k"), "second");
}

}  // namespace preferences_test
