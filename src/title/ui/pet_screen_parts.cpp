/*
 * Helpers for pet screens that tolerate missing widgets: text, visibility, gauge bars and icons
 * are set through functions that do nothing when the target is empty. Thresholds copies a table's
 * list, and At reads such a list within its bounds. Both ShowIcon overloads start the same
 * LoadIcon coroutine and do not wait for it, so the picture may appear after they return.
 */
#include "title/ui/pet_screen_parts.h"

#include "title/ui/ui_value_gauge.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/render/render_assets.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/ui_sprite.h"
#include "game/instance/exp_table.h"

#include <algorithm>

namespace Dravel::PetScreenParts {
namespace pet_screen_parts_cpp {

// Image and source are taken by value because the coroutine runs detached: references to the
// caller's objects could dangle once it suspends.
template <class T>
Engine::Task<> LoadIcon(Engine::Ref<Engine::ImageGraphic> image, T source, bool hideWithout)
{
    const Engine::Ref<Engine::TextureAsset> icon = co_await source.GetIcon();
    // The image may have gone while the icon was loading, so it is checked again after the wait.
    if (!image)
        co_return;
    Engine::Ref<Engine::UISprite> sprite;
    if (icon && icon->Texture())
        sprite = Engine::UISprite::Make(icon->Texture(), icon->DebugName());
    // Without a picture, hideWithout clears the sprite and hides the object; otherwise the earlier
    // sprite stays.
    if (sprite || hideWithout)
        image->SetSprite(sprite);
    if (hideWithout)
        image->Owner().SetActive(static_cast<bool>(sprite));
}

}  // namespace pet_screen_parts_cpp

void SetText(const Engine::Ref<Korvane::TextWrapper>& text, const std::string& value)
{
    if (text)
        text->SetText(value);
}

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active)
{
    if (object)
        object->SetActive(active);
}

std::vector<std::int32_t> Thresholds(const Engine::Ref<Korvane::ExpTable>& table)
{
    return table ? table->expTree : std::vector<std::int32_t>();
}

std::int32_t At(const std::vector<std::int32_t>& thresholds, std::int32_t index)
{
    if (thresholds.empty())
        return 0;
    const auto last = static_cast<std::int32_t>(thresholds.size()) - 1;
    // With {10, 20, 30}, index 5 gives 30 and index -1 gives 10.
    return thresholds[static_cast<std::size_t>(std::clamp<std::int32_t>(index, 0, last))];
}

void SetBars(const Engine::Ref<UIValueGauge>& gauge, float min, float max, std::optional<float> value)
{
    if (!gauge)
        return;
    for (int bar = 0; bar < 2; ++bar)
        gauge->SetCurrentMax(max, bar, min);
    if (value)
        for (int bar = 0; bar < 2; ++bar)
            gauge->SetGauge(*value, bar);
}

void SetBar(const Engine::Ref<UIValueGauge>& gauge, int bar, float value)
{
    if (gauge)
        gauge->SetGauge(value, bar);
}

void AnimateBar(const Engine::Ref<UIValueGauge>& gauge, int bar, float value)
{
    if (gauge && gauge->IsActiveAndEnabled())
        gauge->AnimateGauge(value, bar);
    else if (gauge)
        gauge->SetGauge(value, bar);
}

void ShowIcon(const Engine::Ref<Engine::ImageGraphic>& image, const PetSkin& skin, bool hideWithout)
{
    if (image)
        pet_screen_parts_cpp::LoadIcon(image, skin, hideWithout).Forget();
}

void ShowIcon(const Engine::Ref<Engine::ImageGraphic>& image, const PetAffinity& affinity, bool hideWithout)
{
    if (image)
        pet_screen_parts_cpp::LoadIcon(image, affinity, hideWithout).Forget();
}

}  // namespace Dravel::PetScreenParts
