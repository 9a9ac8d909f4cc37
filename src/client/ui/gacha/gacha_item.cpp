/*
 * Turns one reward record into what an entry displays: an amount, a rarity index and an icon. The
 * reading is done by free functions, so the odds list shares them with the reward entry here.
 * UIGachaItem runs them from UpdateData on its current record and switches on the effect whose
 * position equals the rarity.
 */
#include "client/ui/gacha/gacha_item.h"

#include "client/components/ui_sound_effect.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/raw_image.h"
#include "game/character/character_item.h"
#include "game/character/character_text_forms.h"
#include "game/character/unlockable_content.h"

#include <algorithm>
#include <cctype>

DESCRIBE_UI_SELECTION_ENTRY(Korvane::MMO::UIGachaItem,
                            FIELDS(rawImageIcon, imageIcon, noIconTexture, textAmount, fxRaritys),
                            METHODS(SetImageItem));
DESCRIBE_UI_SELECTION_MANAGER(Korvane::MMO::UIGachaSelectionItemManager);

namespace Korvane::MMO {

namespace gacha_item_cpp {

/// A reward's packed items; text that is not a packed list counts as none.
std::vector<CharacterItem> Items(const std::string& text)
{
    try {
        return CharacterDataExtensions::ReadItems(text);
    } catch (const ItemTextError&) {
        // With no items, GetAmount moves on to the unlockable contents instead of failing the
        // whole entry.
        return {};
    }
}

bool Blank(const std::string& text)
{
    // Empty text counts as blank too. The unsigned parameter matters, because std::isspace is
    // undefined for negative char values, which UTF-8 bytes can be.
    return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace gacha_item_cpp

std::int64_t GachaItem::GetAmount(const GachaRestClient::GachaItemDto& gachaItem)
{
    // The order decides when several are set: hardCurrency 50 with petShard 3 gives 50.
    for (const std::int64_t amount :
         {gachaItem.softCurrency, gachaItem.hardCurrency, gachaItem.friendCurrency, gachaItem.guildCurrency,
          gachaItem.equipmentShard, gachaItem.characterShard, gachaItem.petShard, gachaItem.skinShard})
        if (amount > 0)
            return amount;
    const std::vector<CharacterItem> items = gacha_item_cpp::Items(gachaItem.items);
    // A list that is not empty settles the amount, even when its first item's amount is 0.
    if (!items.empty())
        return items.front().amount;
    const std::vector<UnlockableContent> contents =
        UserDataExtensions::ReadUnlockableContents(gachaItem.unlockableContents);
    if (!contents.empty())
        return contents.front().progression;
    return 0;
}

std::uint8_t GachaItem::Rarity(const GachaRestClient::GachaItemDto& gachaItem)
{
    // 260 (0x104) gives 4. A negative number gives a high value, such as 255 for -1, so callers
    // must check the range before indexing.
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(gachaItem.rarity) & 0xFFu);
}

void GachaItemIcon::Set(const GachaRestClient::GachaItemDto& item, const Engine::Ref<Engine::ImageGraphic>& imageIcon,
                        const Engine::Ref<Engine::RawImage>& rawImageIcon,
                        const Engine::Ref<Engine::TextureAsset>& noTexture)
{
    // Undoes what a previous reward left: the item image stays off unless the branch without an
    // address uses it, and the raw image holds the placeholder meanwhile.
    if (imageIcon)
        imageIcon->Owner().SetActive(false);
    if (rawImageIcon)
        rawImageIcon->SetTexture(noTexture);
    // Without an item image to fall back on, even a blank address goes to the raw image, with
    // noTexture passed along.
    if (gacha_item_cpp::Blank(item.iconUrl) && imageIcon) {
        if (rawImageIcon)
            rawImageIcon->Owner().SetActive(false);
        UIComponentExtensions::SetImageItem(imageIcon, gacha_item_cpp::Items(item.items),
                                            UserDataExtensions::ReadUnlockableContents(item.unlockableContents), true);
    } else if (rawImageIcon)
        UIComponentExtensions::SetRawImageExternalTexture(rawImageIcon, item.iconUrl, noTexture, true);
}

void UIGachaItem::Awake()
{
    UISelectionEntry<GachaRestClient::GachaItemDto>::Awake();
    _soundPlayer = Owner().GetComponent<IUISoundEffect>();
}

Engine::Ref<IUISoundEffect> UIGachaItem::SoundPlayer()
{
    if (!_soundPlayer)
        _soundPlayer = Owner().GetComponent<IUISoundEffect>();
    return _soundPlayer;
}

void UIGachaItem::UpdateData()
{
    const std::int64_t amount = GachaItem::GetAmount(Data());
    // The label is written in either case, so a reused entry with amount 1 or 0 loses its old "X
    // 5".
    if (textAmount)
        textAmount->SetText(amount > 1 ? Engine::Strings::Format("X {0}", amount) : std::string());
    SetImageItem();
    const std::uint8_t rarity = GachaItem::Rarity(Data());
    // A rarity beyond the list matches no position and switches all effects off.
    for (std::size_t i = 0; i < fxRaritys.size(); ++i)
        if (fxRaritys[i])
            fxRaritys[i]->SetActive(i == rarity);
}

void UIGachaItem::SetImageItem()
{
    GachaItemIcon::Set(Data(), imageIcon, rawImageIcon, noIconTexture);
}

void UIGachaItem::OnDestroy()
{
    UISelectionEntry<GachaRestClient::GachaItemDto>::OnDestroy();
    rawImageIcon = nullptr;
    imageIcon = nullptr;
    noIconTexture = nullptr;
    textAmount = nullptr;
    fxRaritys.clear();
    _soundPlayer = nullptr;
}

}  // namespace Korvane::MMO
