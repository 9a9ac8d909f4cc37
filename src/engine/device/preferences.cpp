/*
 * Loads a JSON object into an ordered map of typed values, serves and changes that map under a
 * mutex, and writes it back whole when it has changed. Setters share one function that marks a
 * change only when the value differs, and a save clears the mark only on success. The shared
 * instance has a separate lock, held while it is loaded or saved and dropped.
 */
#include "engine/device/preferences.h"
#include "engine/base/log.h"

#include "engine/device/data_folder.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace Engine {

namespace preferences {

std::unique_ptr<Preferences>& SharedSlot()
{
    static std::unique_ptr<Preferences> shared;
    return shared;
}

std::mutex& SharedLock()
{
    static std::mutex mutex;
    return mutex;
}

}  // namespace preferences

Preferences::Preferences(std::filesystem::path file) : _file(std::move(file))
{
    Load();
}

Preferences::~Preferences()
{
    // A failure can only be logged here; a caller that must know the outcome calls Save() itself
    // first.
    FileIo::FileResult result = Save();
    if (!result)
        Engine::Log::Error("Preferences", "preferences were not saved: {}", result.error);
}

Preferences& Preferences::Shared()
{
    std::lock_guard lock(preferences::SharedLock());
    auto& slot = preferences::SharedSlot();
    // Path() takes the data folder's lock while this one is held. Code holding that lock must not
    // call here or ResetShared, as the opposite order could deadlock.
    if (!slot)
        slot = std::make_unique<Preferences>(DataFolder::Path() / "preferences.json");
    return *slot;
}

void Preferences::ResetShared()
{
    std::lock_guard lock(preferences::SharedLock());
    // The destructor saves under the lock, so a Shared() on another thread waits for the write
    // before it loads.
    preferences::SharedSlot().reset();
}

// Takes no lock, as it runs only from the constructor, before another thread can use the object.
void Preferences::Load()
{
    std::error_code code;
    if (!std::filesystem::exists(_file, code))
        return;
    std::string error;
    std::optional<std::string> text = FileIo::ReadWholeFile(_file, &error, 16u * 1024 * 1024);
    nlohmann::ordered_json document;
    if (text)
        document = nlohmann::ordered_json::parse(*text, nullptr, false);
    // Parsing was told not to throw, so malformed text arrives here as a discarded document.
    if (!text || document.is_discarded() || !document.is_object()) {
        std::filesystem::path broken = _file;
        broken += ".broken";
        // Moved aside before any save can replace it: "a.json" becomes "a.json.broken", taking the
        // place of an older file of that name.
        std::filesystem::rename(_file, broken, code);
        Engine::Log::Warning("Preferences",
                             "preferences in '{}' could not be read ({}); starting empty, the file is kept as '{}'",
                             _file.string(), text ? "not a preferences file" : error, broken.string());
        return;
    }
    for (auto& [key, value] : document.items()) {
        // The range is checked in 64 bits before narrowing, so 3000000000 is dropped instead of
        // wrapping to a negative int.
        if (value.is_number_integer() && value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX)
            _values[key] = static_cast<int>(value.get<int64_t>());
        else if (value.is_number_float())
            _values[key] = static_cast<float>(value.get<double>());
        else if (value.is_string())
            _values[key] = value.get<std::string>();
        // Anything else was not written by us; it is dropped on the next save.
    }
}

FileIo::FileResult Preferences::Save()
{
    std::lock_guard lock(_mutex);
    if (!_dirty)
        return {true, {}};
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    // Widening a float to double is exact, so Load gets the same float back. A whole 2.0f is
    // written as 2.0 and therefore stays a float.
    for (const auto& [key, value] : _values) {
        if (const int* i = std::get_if<int>(&value))
            document[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            document[key] = static_cast<double>(*f);
        else
            document[key] = std::get<std::string>(value);
    }
    // Texts are stored as given; replacing bad UTF-8 keeps the file readable.
    std::string text = document.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace);
    FileIo::FileResult result = FileIo::ReplaceFile(_file, text);
    // After a failed write the mark stays, so a later Save() or the destructor tries again.
    if (result)
        _dirty = false;
    return result;
}

bool Preferences::HasUnsavedChanges() const
{
    std::lock_guard lock(_mutex);
    return _dirty;
}

void Preferences::Put(std::string_view key, Value value)
{
    std::lock_guard lock(_mutex);
    auto found = _values.find(std::string(key));
    // The comparison covers the kind too: the int 1 and the float 1.0 differ, so storing one over
    // the other counts as a change.
    if (found != _values.end() && found->second == value)
        return;
    _values[std::string(key)] = std::move(value);
    _dirty = true;
}

int Preferences::GetInt(std::string_view key, int fallback) const
{
    std::lock_guard lock(_mutex);
    auto found = _values.find(std::string(key));
    if (found == _values.end())
        return fallback;
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const
{
    std::lock_guard lock(_mutex);
    auto found = _values.find(std::string(key));
    if (found == _values.end())
        return fallback;
    // Nothing is converted: a key holding the int 5 gives the fallback here, not 5.0.
    const float* value = std::get_if<float>(&found->second);
    return value ? *value : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const
{
    std::lock_guard lock(_mutex);
    auto found = _values.find(std::string(key));
    if (found == _values.end())
        return std::string(fallback);
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(fallback);
}

void Preferences::SetInt(std::string_view key, int value)
{
    Put(key, value);
}

void Preferences::SetFloat(std::string_view key, float value)
{
    Put(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value)
{
    Put(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) const
{
    std::lock_guard lock(_mutex);
    return _values.find(std::string(key)) != _values.end();
}

void Preferences::DeleteKey(std::string_view key)
{
    std::lock_guard lock(_mutex);
    // Removing an absent key leaves the mark alone, so it causes no write.
    if (_values.erase(std::string(key)) > 0)
        _dirty = true;
}

void Preferences::DeleteAll()
{
    std::lock_guard lock(_mutex);
    // Tested before clear(), after which the map would look as if there had been nothing to
    // remove.
    if (!_values.empty())
        _dirty = true;
    _values.clear();
}

}  // namespace Engine
