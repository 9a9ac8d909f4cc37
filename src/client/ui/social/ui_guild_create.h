#pragma once

#include "client/ui/character/ui_guild_icon.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class GuildIcon;
class InputFieldWrapper;
class TextWrapper;
class UICurrencyAmounts;
class UIItemAmounts;
class UIList;

/// A guild's options, JSON text in the guild record with the one field `iconDataId`. The text comes from another
/// player: an empty or unreadable text reads as no icon (id 0), and an unreadable one is logged once.
struct GuildOptions {
    std::int32_t iconDataId = 0;

    static GuildOptions Read(const std::string& text);
    /// The joined guild's options; none without a guild.
    static GuildOptions OfJoinedGuild();
    std::string Write() const;
};

class GuildIconEvent : public Engine::AuthoredEvent<Engine::Ref<GuildIcon>> {};
class UIGuildIconEvent : public Engine::AuthoredEvent<Engine::Ref<UIGuildIcon>> {};
class UIGuildIconSelectionManager
    : public UISelectionManager<Engine::Ref<GuildIcon>, UIGuildIcon, GuildIconEvent, UIGuildIconEvent> {};

/// Shows the joined guild's icon and sends a new one as the guild's options; the answer's key goes only to the
/// game-message display.
class UIGuildIconUpdater : public Engine::Component {
public:
    Engine::Ref<UIGuildIcon> uiGuildIcon;

    /// Sends the icon its entry shows; nothing without an entry.
    void UpdateData();
    /// Sends the given icon; needs a joined guild and an icon.
    void UpdateData(const Engine::Ref<GuildIcon>& icon);

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

/// The cost of founding a guild, and the request with the typed name. It checks nothing: the server decides.
class UIGuildCreate : public UIBase {
public:
    UILocaleKeySetting formatKeyRequireSoftCurrency{UIFormatKeys::UI_FORMAT_REQUIRE_SOFT_CURRENCY};
    UILocaleKeySetting formatKeyRequireSoftCurrencyNotEnough{UIFormatKeys::UI_FORMAT_REQUIRE_SOFT_CURRENCY_NOT_ENOUGH};
    UILocaleKeySetting formatKeySimpleRequireSoftCurrency{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyRequireHardCurrency{UIFormatKeys::UI_FORMAT_REQUIRE_HARD_CURRENCY};
    UILocaleKeySetting formatKeyRequireHardCurrencyNotEnough{UIFormatKeys::UI_FORMAT_REQUIRE_HARD_CURRENCY_NOT_ENOUGH};
    UILocaleKeySetting formatKeySimpleRequireHardCurrency{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<InputFieldWrapper> inputFieldGuildName;
    Engine::Ref<UIItemAmounts> uiRequireItemAmounts;
    Engine::Ref<UICurrencyAmounts> uiRequireCurrencyAmounts;
    Engine::Ref<TextWrapper> uiTextRequireSoftCurrency;
    Engine::Ref<TextWrapper> uiTextSimpleRequireSoftCurrency;
    Engine::Ref<TextWrapper> uiTextRequireHardCurrency;
    Engine::Ref<TextWrapper> uiTextSimpleRequireHardCurrency;
    Engine::AuthoredEvent<> onGuildCreate;

    /// The name field is locked until any answer; a success empties it, raises onGuildCreate and hides the dialog.
    void OnClickCreate();

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

/// Every registered guild icon, the guild's own one selected. The selection made by filling the list sends
/// nothing; with `updateGuildOptionsOnSelect` the player's later choices are sent at once.
class UIGuildIconEditing : public UIBase {
public:
    Engine::Ref<Engine::SceneObject> listEmptyObject;
    Engine::Ref<UIGuildIcon> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    std::vector<Engine::Ref<UIGuildIcon>> selectedIcons;
    bool updateGuildOptionsOnSelect = false;

    Engine::Ref<UIList> CacheList();
    /// Every read puts it in Toggle mode.
    Engine::Ref<UIGuildIconSelectionManager> CacheSelectionManager();
    Engine::Ref<UIGuildIconUpdater> GuildIconUpdater();
    void UpdateData(std::int32_t selectedDataId);
    /// Keeps the current selection (its id, or 0).
    void UpdateData();
    void UpdateSelectedIcons();
    /// Sends the selected icon; nothing without a guild or a selection.
    void UpdateGuildOptions();

protected:
    void OnEnable() override;
    void OnDestroy() override;
    virtual void OnSelect(Engine::Ref<UIGuildIcon> ui);

private:
    Engine::Ref<UIList> _cacheList;
    Engine::Ref<UIGuildIconSelectionManager> _cacheSelectionManager;
    Engine::Ref<UIGuildIconUpdater> _guildIconUpdater;
    bool _filling = false;
};

}  // namespace Korvane
