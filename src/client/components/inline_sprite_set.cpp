/*
 * Looks pictures up by name for rich text and, on waking, can register itself as the default
 * source for texts.
 */
#include "client/components/inline_sprite_set.h"

#include "engine/base/describe.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"
#include "engine/ui/text_graphic.h"

DESCRIBE_RECORD(Korvane::InlineSpriteEntry, FIELDS(name, texture));
DESCRIBE(Korvane::InlineSpriteSet, Engine::Component, FIELDS(sprites, useAsDefault));

namespace Korvane {

std::optional<Engine::InlineSpriteImage> InlineSpriteSet::FindInlineSprite(std::string_view name)
{
    for (const InlineSpriteEntry& entry : sprites) {
        // An entry without a usable texture is skipped, so a later one with the same name can
        // still answer.
        if (entry.name != name || !entry.texture || !entry.texture->Texture())
            continue;
        Engine::InlineSpriteImage image;
        image.texture = entry.texture->Texture();
        const float height = static_cast<float>(image.texture->Height());
        // A 64 by 32 picture gives 2; a height of 0 gives 1 instead of a division by zero.
        image.aspect = height > 0.0f ? static_cast<float>(image.texture->Width()) / height : 1.0f;
        return image;
    }
    return std::nullopt;
}

void InlineSpriteSet::Awake()
{
    if (useAsDefault)
        Engine::TextGraphic::SetDefaultSpriteSource(Engine::Ref<Engine::IInlineSpriteSource>(*this, *this));
}

}  // namespace Korvane
