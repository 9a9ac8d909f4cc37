/*
 * Stores, loads and clears one secret, choosing on each operation between libsecret's keyring and
 * a plain file. The public methods first ask KeyringUsable, then call the keyring helpers, and in
 * Automatic mode go on to the file when the keyring fails or holds nothing. A failure is
 * remembered in _keyringFailed, which nothing here resets, so one bad answer moves an Automatic
 * store to the file for the rest of the object's life. The keyring calls find their item by schema
 * name and key, so both must stay the same between storing and loading.
 */
#include "engine/device/secret_store.h"
#include "engine/base/log.h"

#include "engine/base/file_io.h"
#include "engine/device/application.h"
#include "engine/device/data_folder.h"
#include "engine/device/environment.h"

#include <libsecret/secret.h>
#include <memory>

namespace Engine {

namespace secret_store {

// The schema is built from the application identifier, so it must outlive every call that uses it.
struct Schema {
    std::string name;
    SecretSchema schema{};

    explicit Schema(std::string schemaName) : name(std::move(schemaName))
    {
        // The C struct only borrows this pointer, so name must not change or move once the
        // constructor has run; a copied Schema would still point at the first one's text.
        schema.name = name.c_str();
        schema.flags = SECRET_SCHEMA_NONE;
        schema.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        // The null name ends the attribute list for libsecret.
        schema.attributes[1] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
    }
};

// Builds the schema on first use and again only when the identifier changes. A rebuild frees the
// old one, so a returned pointer holds only until a call with another identifier; callers here
// pass it straight on.
const SecretSchema* SchemaFor(const std::string& identifier)
{
    static std::unique_ptr<Schema> schema;
    std::string name = identifier + ".Secret";
    if (!schema || schema->name != name)
        schema = std::make_unique<Schema>(name);
    return &schema->schema;
}

// Takes over the error and frees it, so the caller must not touch it afterwards. The text is
// copied first, and a null error gives "unknown error".
std::string TakeMessage(GError* error)
{
    std::string message = error && error->message ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return message;
}

}  // namespace secret_store

SecretStore::SecretStore(std::string key, std::filesystem::path fallbackFile, SecretBackend backend)
    : _key(std::move(key)), _file(std::move(fallbackFile)), _backend(backend)
{}

SecretStore& SecretStore::Shared()
{
    static SecretStore shared("login", DataFolder::Path() / "login.secret");
    return shared;
}

bool SecretStore::KeyringUsable()
{
    // The two forced modes are settled before _keyringFailed is looked at, so an earlier failure
    // never turns a Keyring store to the file.
    if (_backend == SecretBackend::File)
        return false;
    if (_backend == SecretBackend::Keyring)
        return true;
    if (_keyringFailed)
        return false;
    // Without a session bus, asking would try to start one (and an X11 helper with it); take the file.
    if (ProcessEnvironment::GetOr("DBUS_SESSION_BUS_ADDRESS", "").empty()) {
        _keyringFailed = true;
        return false;
    }
    return true;
}

bool SecretStore::StoreInKeyring(std::string_view secret)
{
    GError* error = nullptr;
    std::string label = GetApplicationIdentity().name + " " + _key;
    std::string value(secret);
    // The attributes are a variable argument list of name and value pairs, and the closing nullptr
    // is what ends it.
    gboolean stored = secret_password_store_sync(secret_store::SchemaFor(GetApplicationIdentity().identifier),
                                                 SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr,
                                                 &error, "key", _key.c_str(), nullptr);
    if (!stored) {
        Engine::Log::Warning("SecretStore", "the keyring did not take the '{}' secret: {}", _key,
                             secret_store::TakeMessage(error));
        return false;
    }
    return true;
}

// Has three results: a secret, nothing with failed false when the keyring answered but holds no
// such item, and nothing with failed true when it gave an error. Load gives up on the keyring only
// in the last case.
std::optional<std::string> SecretStore::LoadFromKeyring(bool& failed)
{
    GError* error = nullptr;
    gchar* value = secret_password_lookup_sync(secret_store::SchemaFor(GetApplicationIdentity().identifier), nullptr,
                                               &error, "key", _key.c_str(), nullptr);
    if (error) {
        Engine::Log::Warning("SecretStore", "the keyring could not be read for the '{}' secret: {}", _key,
                             secret_store::TakeMessage(error));
        failed = true;
        return std::nullopt;
    }
    failed = false;
    if (!value)
        return std::nullopt;
    std::string secret(value);
    // The string from libsecret belongs to the caller and has its own free function, which also
    // wipes the memory; the copy above must come first.
    secret_password_free(value);
    return secret;
}

bool SecretStore::ClearKeyring()
{
    GError* error = nullptr;
    secret_password_clear_sync(secret_store::SchemaFor(GetApplicationIdentity().identifier), nullptr, &error, "key",
                               _key.c_str(), nullptr);
    if (error) {
        Engine::Log::Warning("SecretStore", "the keyring could not clear the '{}' secret: {}", _key,
                             secret_store::TakeMessage(error));
        return false;
    }
    return true;
}

bool SecretStore::StoreInFile(std::string_view secret)
{
    FileIo::FileResult result = FileIo::ReplaceFile(_file, secret, FileIo::FileAccess::OwnerOnly);
    if (!result)
        Engine::Log::Error("SecretStore", "the '{}' secret could not be stored: {}", _key, result.error);
    return result.ok;
}

bool SecretStore::Store(std::string_view secret)
{
    if (KeyringUsable()) {
        if (StoreInKeyring(secret)) {
            // A copy left in the file from a time without keyring would outlive this one.
            std::error_code code;
            // The error_code overload keeps a missing file, the usual case, from mattering and a
            // failed removal from throwing.
            std::filesystem::remove(_file, code);
            return true;
        }
        if (_backend == SecretBackend::Keyring)
            return false;
        // Set before the file is written, so that the next Load looks in the file rather than in
        // the keyring that refused.
        _keyringFailed = true;
    }
    return StoreInFile(secret);
}

std::optional<std::string> SecretStore::Load()
{
    if (KeyringUsable()) {
        bool failed = false;
        std::optional<std::string> secret = LoadFromKeyring(failed);
        // An empty keyring is a final answer only in Keyring mode. In Automatic mode the file is
        // tried too, since the secret may have been stored there while no keyring was usable.
        if (secret || _backend == SecretBackend::Keyring)
            return secret;
        if (failed)
            _keyringFailed = true;
    }
    std::error_code code;
    // No file simply means no secret, so it is not logged as an error.
    if (!std::filesystem::exists(_file, code))
        return std::nullopt;
    std::string error;
    std::optional<std::string> secret = FileIo::ReadWholeFile(_file, &error, 1024 * 1024);
    if (!secret)
        Engine::Log::Error("SecretStore", "the '{}' secret could not be read: {}", _key, error);
    return secret;
}

bool SecretStore::Clear()
{
    bool cleared = true;
    if (KeyringUsable() && !ClearKeyring()) {
        if (_backend == SecretBackend::Keyring)
            cleared = false;
        else
            _keyringFailed = true;
    }
    // Automatic mode removes the file even after the keyring was cleared, as either may hold a
    // copy. Removing a file that is not there leaves the code unset, so clearing twice still
    // succeeds.
    if (_backend != SecretBackend::Keyring) {
        std::error_code code;
        std::filesystem::remove(_file, code);
        if (code) {
            Engine::Log::Error("SecretStore", "the '{}' secret file could not be removed: {}", _key, code.message());
            cleared = false;
        }
    }
    return cleared;
}

}  // namespace Engine
