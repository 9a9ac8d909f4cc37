/*
 * Redraws one currency amount when its type or value changes: it shows the matching decorations,
 * picks the icon and writes the number. The type's numeric value is the index into two parallel
 * arrays, and the last drawn type and amount are kept so that unchanged frames end early.
 */
#include "client/ui/character/ui_builtin_currency_amount.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/ui_sprite.h"
#include "game/character/player_value_records.h"

#include <iterator>

DESCRIBE_ENUM(Korvane::CurrencyType, SoftCurrency, HardCurrency, FriendCurrency, GuildCurrency, EquipmentShard,
              CharacterShard, PetShard, SkinShard, GuildFund, IAP);

DESCRIBE(Korvane::UIBuiltInCurrencyAmount, Engine::Component,
         FIELDS(type, amount, imageIcon, textAmount, spriteSoftCurrency, spriteHardCurrency, spriteFriendCurrency,
                spriteGuildCurrency, spriteEquipmentShard, spriteCharacterShard, spritePetShard, spriteSkinShard,
                objSoftCurrencySigns, objHardCurrencySigns, objFriendCurrencySigns, objGuildCurrencySigns,
                objEquipmentShardSigns, objCharacterShardSigns, objPetShardSigns, objSkinShardSigns, forceUpdate),
         METHODS(Refresh));

namespace Korvane {

void UIBuiltInCurrencyAmount::Refresh()
{
    // Both stored values start empty, and an empty optional equals no value, so the first call
    // redraws even for type 0 and amount 0.
    if (_type == type && _amount == amount && !forceUpdate)
        return;
    forceUpdate = false;
    _type = type;
    _amount = amount;

    // The order here and in sprites must follow the numeric values of CurrencyType: value 2 shows
    // objFriendCurrencySigns, hides the other seven lists and picks spriteFriendCurrency.
    const std::vector<Engine::Ref<Engine::SceneObject>>* signs[] = {
        &objSoftCurrencySigns,   &objHardCurrencySigns,   &objFriendCurrencySigns, &objGuildCurrencySigns,
        &objEquipmentShardSigns, &objCharacterShardSigns, &objPetShardSigns,       &objSkinShardSigns};
    const Engine::Ref<Engine::UISprite>* sprites[] = {
        &spriteSoftCurrency,   &spriteHardCurrency,   &spriteFriendCurrency, &spriteGuildCurrency,
        &spriteEquipmentShard, &spriteCharacterShard, &spritePetShard,       &spriteSkinShard};
    const auto shown = static_cast<std::size_t>(type);
    for (std::size_t i = 0; i < std::size(signs); ++i)
        for (const Engine::Ref<Engine::SceneObject>& object : *signs[i])
            if (object && object->ActiveSelf() != (i == shown))
                object->SetActive(i == shown);
    // A value of 8 or more is past both arrays: the loop above has then hidden every list, and the
    // icon gets an empty sprite.
    if (imageIcon)
        imageIcon->SetSprite(shown < std::size(sprites) ? *sprites[shown] : Engine::Ref<Engine::UISprite>());
    if (textAmount)
        textAmount->SetText(FormattedLabel::N0(amount));
}

}  // namespace Korvane
