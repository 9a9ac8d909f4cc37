#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class SecretBackend {
    Automatic,  ///< The keyring when a session bus is there and answers, else the file.
    Keyring,    ///< Only the desktop keyring service.
    File,       ///< Only the owner-only (0600) file.
};

/// Keeps one secret (a login token) out of the preferences: in the desktop keyring where one runs, else
/// in an owner-only file in the data folder. The secret is never logged. Main thread only.
class SecretStore {
public:
    /// `key` tells this secret apart from others of the same application in the keyring; `fallbackFile`
    /// is where it goes when there is no keyring.
    SecretStore(std::string key, std::filesystem::path fallbackFile, SecretBackend backend = SecretBackend::Automatic);

    /// The "login" secret, falling back to "login.secret" in the data folder.
    static SecretStore& Shared();

    bool Store(std::string_view secret);
    std::optional<std::string> Load();
    bool Clear();  ///< True when nothing is stored afterwards.

    /// Where the last operation went: Keyring or File.
    SecretBackend ActiveBackend() const
    {
        return _keyringFailed || _backend == SecretBackend::File ? SecretBackend::File : SecretBackend::Keyring;
    }

private:
    bool KeyringUsable();
    bool StoreInKeyring(std::string_view secret);
    std::optional<std::string> LoadFromKeyring(bool& failed);
    bool ClearKeyring();
    bool StoreInFile(std::string_view secret);

    std::string _key;
    std::filesystem::path _file;
    SecretBackend _backend;
    bool _keyringFailed = false;
};

}  // namespace Engine
