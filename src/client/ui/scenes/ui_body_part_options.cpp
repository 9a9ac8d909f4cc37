#include "client/ui/scenes/ui_body_part_options.h"

#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/scenes/ui_blendshape_manager.h"
#include "client/ui/scenes/ui_body_part_manager.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/render/render_assets.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_sprite.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"

namespace Korvane {

namespace ui_body_part_options_cpp {

/// An entry always holds its option, so the option's own title is shown, an empty one too.
std::string TitleText(const UILocaleKeySetting& format, const std::string& title)
{
    return Engine::Strings::Format(format.ToFormat(), title);
}

/// Shows the icon once loaded, unless the entry has been given another option (or none with an icon) meanwhile: a
/// reused entry shows only its latest option's icon, whichever load ends first.
template <class Entry>
Engine::Task<> LoadIcon(Engine::Ref<Entry> entry, Engine::Ref<Engine::ImageGraphic> image, AssetReferenceSprite icon)
{
    const Engine::Ref<Engine::TextureAsset> texture =
        co_await RemoteAssetsManager::GetOrLoadObjectAsync<Engine::TextureAsset>(icon);
    if (!entry || !image || !image->Owner().ActiveSelf() || entry->Data().icon.RuntimeKey() != icon.RuntimeKey())
        co_return;
    const bool usable = texture && texture->Texture();
    UIComponentExtensions::SetImageSprite(
        image, usable ? Engine::UISprite::Make(texture->Texture(), texture->DebugName()) : nullptr);
}

/// The image shows exactly when the option has an icon.
template <class Entry>
void ShowIcon(Entry& entry)
{
    if (!entry.imageIcon)
        return;
    const AssetReferenceSprite& icon = entry.Data().icon;
    const bool hasIcon = AssetReferenceUtils::IsDataValid(icon);
    entry.imageIcon->Owner().SetActive(hasIcon);
    if (hasIcon)
        LoadIcon(Engine::RefTo(entry), entry.imageIcon, icon).Forget();
}

/// A destroyed entry lets go of its option, widgets, manager and component.
template <class Entry>
void DropReferences(Entry& entry)
{
    entry.uiTextTitle = nullptr;
    entry.imageIcon = nullptr;
    entry.Manager = nullptr;
    entry.Component = nullptr;
}

}  // namespace ui_body_part_options_cpp

void UIBodyPartModelOption::UpdateData()
{
    if (uiTextTitle)
        uiTextTitle->SetText(ui_body_part_options_cpp::TitleText(formatKeyTitle, _data.Title()));
    ui_body_part_options_cpp::ShowIcon(*this);
}

void UIBodyPartColorOption::UpdateData()
{
    if (uiTextTitle)
        uiTextTitle->SetText(ui_body_part_options_cpp::TitleText(formatKeyTitle, _data.Title()));
    ui_body_part_options_cpp::ShowIcon(*this);
    if (imageIcon)
        imageIcon->SetColor({_data.iconColor.r, _data.iconColor.g, _data.iconColor.b, _data.iconColor.a});
}

void UIBlendshapeOption::UpdateData()
{
    if (uiTextTitle)
        uiTextTitle->SetText(ui_body_part_options_cpp::TitleText(formatKeyTitle, _data.Title()));
    ui_body_part_options_cpp::ShowIcon(*this);
    if (!sliderValue)
        return;
    sliderValue->onValueChanged.RemoveListener(*this, &UIBlendshapeOption::OnSliderValueChanged);
    sliderValue->onValueChanged.AddListener(*this, &UIBlendshapeOption::OnSliderValueChanged);
    sliderValue->SetMinValue(_data.minValue);
    sliderValue->SetMaxValue(_data.maxValue);
    // Reported like a move of the player's when it differs from what the slider showed.
    sliderValue->SetValue(_data.defaultValue);
}

void UIBlendshapeOption::OnSliderValueChanged(float value)
{
    // A detail entry belongs to no manager or component: it has nothing to report to or shape.
    if (!Manager || !Component)
        return;
    if (Manager->onSetBlendshapeValue)
        Manager->onSetBlendshapeValue(HashedSettingId, value);
    Component->SetData(Index, value);
}

void UIBlendshapeOption::OnDestroy()
{
    if (sliderValue)
        sliderValue->onValueChanged.RemoveListener(*this, &UIBlendshapeOption::OnSliderValueChanged);
    sliderValue = nullptr;
    ui_body_part_options_cpp::DropReferences(*this);
    _data = {};
    UISelectionEntry::OnDestroy();
}

void UIBodyPartModelOption::OnDestroy()
{
    ui_body_part_options_cpp::DropReferences(*this);
    _data = {};
    UISelectionEntry::OnDestroy();
}

void UIBodyPartColorOption::OnDestroy()
{
    ui_body_part_options_cpp::DropReferences(*this);
    _data = {};
    UISelectionEntry::OnDestroy();
}

DESCRIBE_UI_SELECTION_ENTRY(UIBodyPartModelOption, FIELDS(formatKeyTitle, uiTextTitle, imageIcon));
DESCRIBE_UI_SELECTION_ENTRY(UIBodyPartColorOption, FIELDS(formatKeyTitle, uiTextTitle, imageIcon));
DESCRIBE_UI_SELECTION_ENTRY(UIBlendshapeOption, FIELDS(formatKeyTitle, uiTextTitle, imageIcon, sliderValue),
                            METHODS(OnSliderValueChanged));
DESCRIBE_UI_SELECTION_MANAGER(UIBodyPartModelListSelectionManager);
DESCRIBE_UI_SELECTION_MANAGER(UIBodyPartColorListSelectionManager);
DESCRIBE_UI_SELECTION_MANAGER(UIBlendshapeListSelectionManager);

}  // namespace Korvane
