/*
 * Checks how key bindings are built from authored defaults, overridden by stored preferences,
 * changed, reset and kept across a restart. Make wakes a manager with given defaults and Restart
 * removes it and drops the preferences held in memory, so a following Make sees what a new run
 * would. Rebindings are stored one per name and index, under keys such as SETTING_KEY_BIND_Fire_1.
 * The last test reads the game's own authored bindings in place of a small made-up set.
 */
#include "control_input_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ControlInputTest {
namespace key_binding_test {

using Engine::KeyCode;
using Korvane::InputSettingManager;

class KeyBindings : public ControlInputFixture {
protected:
    /// A manager with the authored defaults, woken (Setup runs as it wakes).
    Engine::Ref<InputSettingManager> Make(std::vector<InputSettingManager::InputSetting> defaults)
    {
        // The object is inactive while the component is added and filled. On an active object the
        // manager would wake inside AddComponent, and Setup would run before the defaults are
        // there.
        Engine::SceneObject& object = Engine::CreateObject("Bindings");
        object.SetActive(false);
        InputSettingManager& manager = object.AddComponent<InputSettingManager>();
        manager.settings = std::move(defaults);
        object.SetActive(true);
        return Engine::Ref<InputSettingManager>(manager);
    }
    /// Ends the process's manager and reads the preferences again from disk, as a new start does.
    void Restart(Engine::Ref<InputSettingManager>& manager)
    {
        // The old manager has to be gone before the next Make, because a manager that wakes beside
        // a living one destroys its own object. Resetting the shared preferences forces the next
        // read to come from disk, which proves that a value was written and not just remembered.
        Engine::DestroyImmediate(manager->Owner());
        Engine::Preferences::ResetShared();
    }
    // Returns the whole list for a name in index order. An unknown name gives an empty list, so a
    // test can compare without looking the name up first.
    static std::vector<KeyCode> Keys(const InputSettingManager& manager, const std::string& name)
    {
        const auto found = manager.Settings().find(name);
        return found == manager.Settings().end() ? std::vector<KeyCode>{} : found->second;
    }

    // Two settings with the same name become one list in this order: index 0 is Mouse0 and index 1
    // is LeftControl.
    const std::vector<InputSettingManager::InputSetting> fire{{"Fire", KeyCode::Mouse0},
                                                              {"Fire", KeyCode::LeftControl}};
};

TEST_F(KeyBindings, RebindingComesBackIntoItsEntryAfterARestart)
{
    Engine::Ref<InputSettingManager> manager = Make(fire);
    EXPECT_EQ(InputSettingManager::Singleton(), manager);
    EXPECT_EQ(Keys(*manager, "Fire"), (std::vector{KeyCode::Mouse0, KeyCode::LeftControl}));

    // Index 1 is the last valid one for Fire. The two calls after it must neither grow the list
    // nor create a name, and the reads below answer None for both.
    manager->SetKeySetting("Fire", 1, KeyCode::F);
    manager->SetKeySetting("Fire", 2, KeyCode::G);  // past the list: nothing
    manager->SetKeySetting("Walk", 0, KeyCode::G);  // no such name: nothing
    EXPECT_EQ(manager->GetKeySetting("Fire", 1), KeyCode::F);
    EXPECT_EQ(manager->GetKeySetting("Fire", 2), KeyCode::None);
    EXPECT_EQ(manager->GetKeySetting("Walk", 0), KeyCode::None);

    Restart(manager);
    EXPECT_FALSE(InputSettingManager::Singleton());
    // Fetched after the restart, since the reset replaces what was loaded before it.
    const Engine::Preferences& stored = Engine::Preferences::Shared();
    EXPECT_EQ(stored.GetInt("SETTING_KEY_BIND_Fire_1"), static_cast<int>(KeyCode::F)) << "written to disk at once";
    // Index 0 was not rebound, so it has no entry; the other two keys belong to the calls that
    // were ignored and must not reach the disk either.
    EXPECT_FALSE(stored.HasKey("SETTING_KEY_BIND_Fire_0"));
    EXPECT_FALSE(stored.HasKey("SETTING_KEY_BIND_Fire_2"));
    EXPECT_FALSE(stored.HasKey("SETTING_KEY_BIND_Walk_0"));

    // The same defaults are merged with the stored value: index 0 has none and stays Mouse0, index
    // 1 turns from LeftControl into F.
    manager = Make(fire);
    EXPECT_EQ(Keys(*manager, "Fire"), (std::vector{KeyCode::Mouse0, KeyCode::F}));
}

TEST_F(KeyBindings, ARebindingEqualToALaterDefaultTakesThatEntrysPlace)
{
    // Stored before the manager wakes, because Setup reads the preferences. Entry 0 becomes
    // LeftControl in place of Mouse0, which is also the default of entry 1.
    Engine::Preferences::Shared().SetInt("SETTING_KEY_BIND_Fire_0", static_cast<int>(KeyCode::LeftControl));
    Engine::Ref<InputSettingManager> manager = Make(fire);
    // The second default is skipped because the list holds its key, so Fire has one key.
    EXPECT_EQ(Keys(*manager, "Fire"), (std::vector{KeyCode::LeftControl}));
    // Same name and same default twice make one binding.
    Engine::Ref<InputSettingManager> other = manager;
    // Both references point to the same manager, so this replaces its defaults and runs Setup
    // again by hand. The rebuilt bindings hold Jump once, and Fire is gone although a stored value
    // for it still exists.
    other->settings = {{"Jump", KeyCode::Space}, {"Jump", KeyCode::Space}};
    other->Setup();
    EXPECT_EQ(Keys(*other, "Jump"), (std::vector{KeyCode::Space}));
    EXPECT_TRUE(Keys(*other, "Fire").empty()) << "rebuilt from the new defaults";
}

TEST_F(KeyBindings, ResetStoresEveryDefaultAndRestoresTheList)
{
    Engine::Ref<InputSettingManager> manager = Make(fire);
    // Stores Z for index 0, so the reset has to overwrite a stored value there and write a new one
    // for index 1.
    manager->SetKeySetting("Fire", 0, KeyCode::Z);
    manager->ResetSettings();
    EXPECT_EQ(Keys(*manager, "Fire"), (std::vector{KeyCode::Mouse0, KeyCode::LeftControl}));
    Restart(manager);
    const Engine::Preferences& stored = Engine::Preferences::Shared();
    // The fallback of -1 makes a missing entry fail the comparison. Index 1 was never rebound, so
    // its entry can come from the reset alone.
    EXPECT_EQ(stored.GetInt("SETTING_KEY_BIND_Fire_0", -1), static_cast<int>(KeyCode::Mouse0));
    EXPECT_EQ(stored.GetInt("SETTING_KEY_BIND_Fire_1", -1), static_cast<int>(KeyCode::LeftControl));
}

TEST_F(KeyBindings, NothingAuthoredLeavesTheBindingsAndALaterManagerGoes)
{
    Engine::Ref<InputSettingManager> first = Make(fire);
    // An empty list of defaults makes Setup leave the existing bindings alone, where the Jump list
    // in the earlier test replaced them.
    first->settings.clear();
    first->Setup();
    EXPECT_EQ(Keys(*first, "Fire").size(), 2u) << "nothing authored: left as it was";

    Engine::Ref<InputSettingManager> second = Make({{"Jump", KeyCode::Space}});
    // Gives the second manager's destruction a frame to take effect before its reference is
    // tested. The first one stays the singleton, and its bindings do not pick up Jump.
    StepFrame();
    EXPECT_FALSE(second) << "a later manager destroys its own object";
    EXPECT_EQ(InputSettingManager::Singleton(), first);
    EXPECT_EQ(Keys(*first, "Fire").size(), 2u);
}

TEST_F(KeyBindings, TheAuthoredSettingsDefineEveryNameTheControllersRead)
{
    const Engine::Ref<InputSettingManager> bindings = MakeKeyBindings();
    ASSERT_TRUE(bindings);
    EXPECT_TRUE(bindings->inputActionAsset) << "the action asset is authored";
    // Names read as buttons; a name missing from the authored settings would leave its action
    // without a key to rebind.
    const char* buttons[] = {"Activate",       "Attack", "CameraRotate", "Crawl",     "Crouch",
                             "Dash",           "Emote",  "ExitVehicle",  "FindEnemy", "Fire1",
                             "Fire2",          "Jump",   "PickUpItem",   "Reload",    "RotateLeft",
                             "RotateRight",    "Sprint", "SwimDown",     "SwimUp",    "SwitchEquipWeaponSet",
                             "SwitchViewMode", "Walk"};
    for (const char* name : buttons)
        EXPECT_TRUE(Korvane::InputManager::HasInputSetting(name)) << name << " has a rebindable key";
    // Axes are looked up in the engine's input and not among the key bindings.
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"})
        EXPECT_TRUE(Engine::Input::HasAxis(axis)) << axis;
    // The keys players of shooters expect.
    const struct {
        const char* name;
        KeyCode key;
    } expected[] = {{"Fire1", KeyCode::Mouse0},     {"Fire2", KeyCode::Mouse1},
                    {"Reload", KeyCode::R},         {"Jump", KeyCode::Space},
                    {"Sprint", KeyCode::LeftShift}, {"Crouch", KeyCode::C},
                    {"SwitchViewMode", KeyCode::V}, {"Activate", KeyCode::E},
                    {"PickUpItem", KeyCode::F},     {"SwitchEquipWeaponSet", KeyCode::Q}};
    for (const auto& entry : expected)
        EXPECT_EQ(bindings->GetKeySetting(entry.name, 0), entry.key) << entry.name;
    // Crouch has a second key at index 1; the loop above looks at index 0 alone.
    EXPECT_EQ(bindings->GetKeySetting("Crouch", 1), KeyCode::LeftControl);
}

}  // namespace key_binding_test
}  // namespace ControlInputTest
