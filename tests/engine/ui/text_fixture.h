#pragma once

#include "engine/base/ref.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace UiTextTest {

/// The game's font, as the art scripts copy it beside the test programs.
Engine::Ref<Engine::Font> GameFont();

/// Hands out one-colour square pictures under the names it was given.
class TestSprites final : public Engine::Object, public Engine::IInlineSpriteSource {
public:
    void Add(const std::string& name, const glm::vec4& colour, float aspect = 1);
    std::optional<Engine::InlineSpriteImage> FindInlineSprite(std::string_view name) override;
    int lookups = 0;

private:
    std::unordered_map<std::string, Engine::InlineSpriteImage> _images;
};

}  // namespace UiTextTest
