#pragma once

#include "engine/scene/component.h"

#include <string>

namespace Korvane {

/// Put on an object made from a catalog template: when the object is destroyed, the catalog load that the template
/// was taken under (`runtimeKey`) is given back once. Nothing is given back for an empty key.
class AssetReferenceReleaser : public Engine::Component {
public:
    /// Set by whoever made the object; not authored.
    std::string runtimeKey;

protected:
    void OnDestroy() override;
};

}  // namespace Korvane
