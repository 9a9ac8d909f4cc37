#pragma once

#include <filesystem>

// Where the program keeps what it writes: preferences, saves, caches. Main sets it from --data-dir;
// otherwise it is the XDG data folder ($XDG_DATA_HOME, else ~/.local/share) plus the application
// identifier. It is not created here; the file writers create it on first write.
namespace Engine::DataFolder {

std::filesystem::path Path();
/// An empty path goes back to the default. When the folder changes, the shared preferences are saved into the old
/// one and dropped; the next Preferences::Shared() reads those of the new folder.
void SetPath(std::filesystem::path path);
std::filesystem::path DefaultPath();

}  // namespace Engine::DataFolder
