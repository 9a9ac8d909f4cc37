/*
 * Supplies the text tests with a font found relative to the running program and with solid-colour
 * sprites that need no image files.
 */
#include "text_fixture.h"

#include "engine/render/texture.h"

#include <filesystem>

namespace UiTextTest {

Engine::Ref<Engine::Font> GameFont()
{
    // The path starts from the executable, not the working directory: /x/bin/test looks in /x/art.
    const auto art = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art";
    return Engine::Font::Load((art / "fonts" / "DejaVuSans.ttf").string());
}

void TestSprites::Add(const std::string& name, const glm::vec4& colour, float aspect)
{
    Engine::InlineSpriteImage image;
    image.texture = std::make_shared<Engine::Texture>(8, 8, colour, false);
    image.aspect = aspect;
    _images[name] = image;
}

std::optional<Engine::InlineSpriteImage> TestSprites::FindInlineSprite(std::string_view name)
{
    ++lookups;
    auto found = _images.find(std::string(name));
    if (found == _images.end())
        return std::nullopt;
    return found->second;
}

}  // namespace UiTextTest
