#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

/// An asset that could not be loaded. The message starts with the file (or the key, when no file was found).
class AssetError : public std::runtime_error {
public:
    AssetError(std::string key, std::string file, const std::string& message)
        : std::runtime_error(message), _key(std::move(key)), _file(std::move(file))
    {}
    const std::string& Key() const noexcept { return _key; }
    /// Empty when no content root holds the key.
    const std::string& File() const noexcept { return _file; }

private:
    std::string _key;
    std::string _file;
};

}  // namespace Engine
