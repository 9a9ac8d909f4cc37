#include "client/components/inline_sprite_set.h"

#include "engine/base/describe.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"
#include "engine/ui/text_graphic.h"

#include <algorithm>

DESCRIBE_RECORD(Korvane::InlineSpriteEntry, FIELDS(name, texture));
DESCRIBE(Korvane::InlineSpriteSet, Engine::Component, FIELDS(sprites, useAsDefault));

namespace Korvane {

namespace inline_sprite_set_cpp {

/// The default sets in the order they woke; the last one that lives serves.
std::vector<Engine::Ref<InlineSpriteSet>>& Defaults()
{
    static std::vector<Engine::Ref<InlineSpriteSet>> defaults;
    return defaults;
}

}  // namespace inline_sprite_set_cpp

std::optional<Engine::InlineSpriteImage> InlineSpriteSet::FindInlineSprite(std::string_view name)
{
    for (const InlineSpriteEntry& entry : sprites) {
        if (entry.name != name || !entry.texture || !entry.texture->Texture())
            continue;
        Engine::InlineSpriteImage image;
        image.texture = entry.texture->Texture();
        const float height = static_cast<float>(image.texture->Height());
        image.aspect = height > 0.0f ? static_cast<float>(image.texture->Width()) / height : 1.0f;
        return image;
    }
    return std::nullopt;
}

void InlineSpriteSet::Awake()
{
    if (!useAsDefault)
        return;
    inline_sprite_set_cpp::Defaults().push_back(Engine::RefTo(*this));
    Engine::TextGraphic::SetDefaultSpriteSource(Engine::Ref<Engine::IInlineSpriteSource>(*this, *this));
}

void InlineSpriteSet::OnDestroy()
{
    std::vector<Engine::Ref<InlineSpriteSet>>& defaults = inline_sprite_set_cpp::Defaults();
    const bool wasServing = !defaults.empty() && defaults.back().Get() == this;
    std::erase_if(defaults, [this](const Engine::Ref<InlineSpriteSet>& set) { return !set || set.Get() == this; });
    if (!wasServing)
        return;
    if (defaults.empty()) {
        Engine::TextGraphic::SetDefaultSpriteSource(nullptr);
        return;
    }
    InlineSpriteSet& previous = *defaults.back();
    Engine::TextGraphic::SetDefaultSpriteSource(Engine::Ref<Engine::IInlineSpriteSource>(previous, previous));
}

}  // namespace Korvane
