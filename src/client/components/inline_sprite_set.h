#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/text_layout.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class TextureAsset;
}

namespace Korvane {

/// One picture of a rich-text sprite set, found by `<sprite name=...>`.
struct InlineSpriteEntry {
    std::string name;
    Engine::Ref<Engine::TextureAsset> texture;
};

/// The pictures that rich texts show inline (currency signs). While it lives and `useAsDefault` is set, it serves
/// every text without a sprite source of its own; the last one woken wins,
/// and a destroyed one reads as none.
class InlineSpriteSet : public Engine::Component, public Engine::IInlineSpriteSource {
public:
    std::vector<InlineSpriteEntry> sprites;
    bool useAsDefault = true;

    std::optional<Engine::InlineSpriteImage> FindInlineSprite(std::string_view name) override;

protected:
    void Awake() override;
};

}  // namespace Korvane
