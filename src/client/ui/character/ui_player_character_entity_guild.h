#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <string>

namespace Korvane {

class BaseCharacterEntity;
class TextWrapper;
class UICharacterEntity;
class UIGuildIcon;
struct GuildListEntry;

/// The icon id in a guild's Options text (a JSON object with "iconDataId"); 0 when the text is empty, does not
/// parse, or holds no whole number there.
std::int32_t GuildIconDataId(const std::string& options);

/// The guild name (and icon) beside a nameplate, for player characters in a guild. It keeps only the id of the
/// guild it awaits; entries of other guilds are ignored. It refreshes every 5 s from its first enabling and on
/// every data change of its nameplate.
class UIPlayerCharacterEntityGuild final : public Engine::Component {
public:
    UILocaleKeySetting formatKeyTitle{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<UICharacterEntity> uiCharacterEntity;
    Engine::Ref<TextWrapper> textGuildName;
    Engine::Ref<UIGuildIcon> uiGuildIcon;
    std::int32_t guildId = 0;

    /// The icon id of the last accepted entry (0 for none), as given to the icon view.
    std::int32_t ShownIconDataId() const { return _iconDataId; }
    void UpdateData();
    void OnUpdateData(const Engine::Ref<BaseCharacterEntity>& entity);
    void OnSetGuildInfo(const GuildListEntry& entry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetIcon(std::int32_t iconDataId);

    std::int32_t _iconDataId = 0;
};

}  // namespace Korvane
