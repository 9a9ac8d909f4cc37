#pragma once

#include <string>

namespace Engine {

/// Who the program is. Set once from main before anything reads it; the identifier names the data folder
/// and the keyring entry, so changing it later strands what was stored under the old one.
struct ApplicationIdentity {
    std::string name;  ///< For people: window titles, messages.
    std::string version;
    std::string company;
    std::string identifier;  ///< Reverse-domain style, e.g. "com.example.game"; also a folder name.
};

/// Defaults to the executable's name for name and identifier, the rest empty. An empty identifier is
/// taken from the name.
const ApplicationIdentity& GetApplicationIdentity();
void SetApplicationIdentity(ApplicationIdentity identity);
void ResetApplicationIdentity();

}  // namespace Engine
