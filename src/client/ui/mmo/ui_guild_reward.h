#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "game/instance/ui_locale_key_setting.h"
#include "services/rest/guild_rest_clients.h"

#include <string>
#include <vector>

namespace Engine {
class ImageGraphic;
class RawImage;
class SceneObject;
class TextureAsset;
class Transform;
}  // namespace Engine

namespace Korvane {
class TextWrapper;
class UIList;
class UIRewarding;
}  // namespace Korvane

namespace Korvane::MMO {

class UIClaimableGuildRewards;

/// One row of a guild reward table: title, description, guild level, its picture (or the icon of its first item or
/// unlockable) and its reward.
class UIGuildReward : public UISelectionEntry<GuildRewardingRestClient::GuildRewardDto> {
public:
    UILocaleKeySetting formatKeyTitle{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyDescription{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyRewardLevel{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDescription;
    Engine::Ref<TextWrapper> uiTextRewardLevel;
    Engine::Ref<Engine::RawImage> rawImageIcon;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::TextureAsset> noIconTexture;
    Engine::Ref<UIRewarding> uiRewards;

    void SetImageItem();

protected:
    void UpdateData() override;
};

/// A row for the playing character: whether it was claimed, whether it may be claimed now, and the claim button
/// (no confirmation; the service decides).
class UIClaimableGuildReward : public UISelectionEntry<GuildRewardingRestClient::ClaimableGuildRewardDto> {
public:
    Engine::Ref<UIGuildReward> uiGuildReward;
    std::vector<Engine::Ref<Engine::SceneObject>> claimedSigns;
    std::vector<Engine::Ref<Engine::SceneObject>> notClaimedSigns;
    std::vector<Engine::Ref<Engine::SceneObject>> canClaimSigns;
    std::vector<Engine::Ref<Engine::SceneObject>> cannotClaimSigns;
    /// Set by the panel on the entries it fills; reloaded after a claim.
    Engine::Ref<UIClaimableGuildRewards> uiClaimableGuildRewards;

    void OnClickClaim();
    /// Sends the claim at once; the answer is handled when it arrives.
    void OnConfirmClaim();

protected:
    void UpdateData() override;

private:
    Engine::Task<> Claim(GuildRewardingRestClient::ClaimGuildRewardDto claim);
};

class ClaimableGuildRewardDataEvent : public Engine::AuthoredEvent<GuildRewardingRestClient::ClaimableGuildRewardDto> {
};
class UIClaimableGuildRewardEvent : public Engine::AuthoredEvent<Engine::Ref<UIClaimableGuildReward>> {};
class UIClaimableGuildRewardSelectionManager
    : public UISelectionManager<GuildRewardingRestClient::ClaimableGuildRewardDto, UIClaimableGuildReward,
                                ClaimableGuildRewardDataEvent, UIClaimableGuildRewardEvent> {};

/// The rows of one guild reward table for the playing character. The list is filled only once every row picture has
/// loaded; the busy indicator shows meanwhile. Reloads when enabled and after each claim made from its entries.
class UIClaimableGuildRewards : public UIBase {
public:
    std::string tableId;
    Engine::Ref<Engine::SceneObject> listEmptyObject;
    Engine::Ref<UIClaimableGuildReward> uiDialog;
    Engine::Ref<UIClaimableGuildReward> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    Engine::Ref<Engine::SceneObject> preloaderObject;

    Engine::Ref<UIList> CacheList();
    Engine::Ref<UIClaimableGuildRewardSelectionManager> CacheSelectionManager();
    /// Starts the reload and returns.
    void Refresh();
    void OnClickClaim();

    void OnSelect(Engine::Ref<UIClaimableGuildReward> entry);
    void OnDeselect(Engine::Ref<UIClaimableGuildReward> entry);
    void OnDialogHide();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task<> Load();

    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIClaimableGuildRewardSelectionManager> _cacheSelectionManager;
};

}  // namespace Korvane::MMO
