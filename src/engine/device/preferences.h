#pragma once

#include "engine/base/file_io.h"

#include <tsl/ordered_map.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

/// Small named settings (int, float, text) kept in one file. Changes live in memory until Save(), which
/// costs nothing when nothing changed; the destructor saves too. A getter of the wrong kind gives its
/// default. A file that cannot be read as preferences is kept beside it as "<name>.broken" and the
/// preferences start empty, so a later save does not destroy what a person might recover.
class Preferences {
public:
    explicit Preferences(std::filesystem::path file);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// The instance stored as "preferences.json" in the data folder, loaded on first use. Changing the data folder
    /// drops it, so a reference to it does not outlive DataFolder::SetPath with another folder.
    static Preferences& Shared();
    /// Saves and drops the shared instance; the next Shared() loads the file again.
    static void ResetShared();

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    FileIo::FileResult Save();
    bool HasUnsavedChanges() const;
    const std::filesystem::path& File() const { return _file; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void Put(std::string_view key, Value value);

    std::filesystem::path _file;
    mutable std::mutex _mutex;
    tsl::ordered_map<std::string, Value> _values;
    bool _dirty = false;
};

}  // namespace Engine
