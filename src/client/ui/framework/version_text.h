#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string>

namespace Korvane {

class TextWrapper;

/// Shows the application's version in a label when it starts: `format` with "{0}" replaced by the version.
class VersionText : public Engine::Component {
public:
    Engine::Ref<TextWrapper> uiText;
    std::string format = "Ver.{0}";

    /// `format` with every "{0}" replaced by `version`.
    static std::string Format(const std::string& format, const std::string& version);
    /// The version given to the build.
    static std::string ApplicationVersion();

protected:
    void Start() override;
};

}  // namespace Korvane
