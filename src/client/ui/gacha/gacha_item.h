#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager_own_events.h"
#include "engine/base/ref.h"
#include "services/rest/gacha_rest_client.h"

#include <cstdint>
#include <vector>

namespace Engine {
class ImageGraphic;
class RawImage;
class SceneObject;
class TextureAsset;
}  // namespace Engine

namespace Korvane {
class IUISoundEffect;
class TextWrapper;
}  // namespace Korvane

namespace Korvane::MMO {

/// The amount a gacha reward shows: its first user currency above 0 (soft, hard, friend, guild, then the four
/// shards), else the first packed item's amount, else the first unlockable content's progression, else 0.
namespace GachaItem {
std::int64_t GetAmount(const GachaRestClient::GachaItemDto& gachaItem);
/// The rarity a reward's number means: its low byte.
std::uint8_t Rarity(const GachaRestClient::GachaItemDto& gachaItem);
}  // namespace GachaItem

/// Shows a reward's icon: the address's picture, else the first packed item's or unlockable content's icon.
namespace GachaItemIcon {
void Set(const GachaRestClient::GachaItemDto& item, const Engine::Ref<Engine::ImageGraphic>& imageIcon,
         const Engine::Ref<Engine::RawImage>& rawImageIcon, const Engine::Ref<Engine::TextureAsset>& noTexture);
}  // namespace GachaItemIcon

/// One reward of the reveal and of the guarantee panel: icon, "X {0}" above 1 and the effect of its rarity. The sound
/// player (optional) is the entry's own object's.
class UIGachaItem : public UISelectionEntry<GachaRestClient::GachaItemDto> {
public:
    Engine::Ref<Engine::RawImage> rawImageIcon;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::TextureAsset> noIconTexture;
    Engine::Ref<TextWrapper> textAmount;
    std::vector<Engine::Ref<Engine::SceneObject>> fxRaritys;

    void SetImageItem();
    /// Looked up again while missing.
    Engine::Ref<IUISoundEffect> SoundPlayer();

protected:
    void Awake() override;
    void OnDestroy() override;
    void UpdateData() override;

private:
    Engine::Ref<IUISoundEffect> _soundPlayer;
};

/// A selection over reward entries, for authored scenes that let the player pick one.
class UIGachaSelectionItemManager : public UISelectionManager<GachaRestClient::GachaItemDto, UIGachaItem> {};

}  // namespace Korvane::MMO
