#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

/// A model, picture or other render asset that cannot be read. what() names the file and the reason;
/// nothing half-read is ever handed out.
class AssetLoadError : public std::runtime_error {
public:
    AssetLoadError(std::string path, std::string reason);

    const std::string& Path() const { return _path; }
    const std::string& Reason() const { return _reason; }

private:
    std::string _path;
    std::string _reason;
};

/// The graphics device or a GPU object could not be made.
class GraphicsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Engine
