#include "client/components/inline_sprite_set.h"

#include "engine/base/describe.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"
#include "engine/ui/text_graphic.h"

DESCRIBE_RECORD(Korvane::InlineSpriteEntry, FIELDS(name, texture));
DESCRIBE(Korvane::InlineSpriteSet, Engine::Component, FIELDS(sprites, useAsDefault));

namespace inline_sprite_set_cpp {

/// The default sets woken and not yet destroyed, oldest first.
std::vector<Engine::Ref<Korvane::InlineSpriteSet>>& Woken()
{
    static std::vector<Engine::Ref<Korvane::InlineSpriteSet>> sets;
    return sets;
}

void ServeAsDefault(Korvane::InlineSpriteSet* set)
{
    if (set)
        Engine::TextGraphic::SetDefaultSpriteSource(Engine::Ref<Engine::IInlineSpriteSource>(*set, *set));
    else
        Engine::TextGraphic::SetDefaultSpriteSource(nullptr);
}

}  // namespace inline_sprite_set_cpp

namespace Korvane {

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
    inline_sprite_set_cpp::Woken().push_back(Engine::RefTo(*this));
    inline_sprite_set_cpp::ServeAsDefault(this);
}

void InlineSpriteSet::OnDestroy()
{
    std::vector<Engine::Ref<InlineSpriteSet>>& woken = inline_sprite_set_cpp::Woken();
    const bool serving = !woken.empty() && (!woken.back() || woken.back().Get() == this);
    std::erase_if(woken, [this](const Engine::Ref<InlineSpriteSet>& set) { return !set || set.Get() == this; });
    if (serving)
        inline_sprite_set_cpp::ServeAsDefault(woken.empty() ? nullptr : woken.back().Get());
}

}  // namespace Korvane
