#include "engine/device/data_folder.h"

#include "engine/device/application.h"
#include "engine/device/environment.h"
#include "engine/device/preferences.h"

#include <pwd.h>
#include <unistd.h>
#include <mutex>

namespace Engine::DataFolder {

namespace data_folder {

struct State {
    std::mutex mutex;
    std::filesystem::path chosen;
};

State& Current()
{
    static State state;
    return state;
}

std::filesystem::path Home()
{
    std::string home = ProcessEnvironment::GetOr("HOME", "");
    if (!home.empty())
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return std::filesystem::temp_directory_path();
}

// The identifier becomes one folder name; anything that would climb or split the path is replaced.
std::string FolderName(std::string name)
{
    for (char& c : name)
        if (c == '/' || c == '\\' || c == '\0')
            c = '_';
    if (name.empty() || name == "." || name == "..")
        name = "application";
    return name;
}

}  // namespace data_folder

std::filesystem::path DefaultPath()
{
    std::filesystem::path base;
    std::string xdg = ProcessEnvironment::GetOr("XDG_DATA_HOME", "");
    // The XDG rules ignore a relative value.
    if (!xdg.empty() && std::filesystem::path(xdg).is_absolute())
        base = xdg;
    else
        base = data_folder::Home() / ".local" / "share";
    return base / data_folder::FolderName(GetApplicationIdentity().identifier);
}

std::filesystem::path Path()
{
    data_folder::State& state = data_folder::Current();
    std::lock_guard lock(state.mutex);
    return state.chosen.empty() ? DefaultPath() : state.chosen;
}

void SetPath(std::filesystem::path path)
{
    data_folder::State& state = data_folder::Current();
    bool moved = false;
    {
        std::lock_guard lock(state.mutex);
        const std::filesystem::path before = state.chosen.empty() ? DefaultPath() : state.chosen;
        state.chosen = std::move(path);
        moved = (state.chosen.empty() ? DefaultPath() : state.chosen) != before;
    }
    // The shared preferences belong to the folder they were read from. They are saved there now and let go, so the
    // next use reads those of the new folder, and the old folder is not written again when the program ends.
    if (moved)
        Preferences::ResetShared();
}

}  // namespace Engine::DataFolder
