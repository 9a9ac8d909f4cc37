#pragma once

#include "client/ui/framework/ui_selection_entry.h"
#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/authored_event.h"
#include "engine/base/describe.h"
#include "engine/base/ref.h"
#include "game/data/faction.h"
#include "game/data/player_cosmetics.h"
#include "game/instance/ui_locale_key_setting.h"

#include <cstdint>
#include <vector>

namespace Engine {
class ImageGraphic;
class SceneObject;
}  // namespace Engine

namespace Korvane {

class TextWrapper;

/// One authored definition shown by data id: its localized title, description and icon. What an unknown id or an
/// empty entry shows depends on the kind: a faction shows the unknown texts and no icon, a frame, icon or title
/// the first registered one (the data itself stays empty). Defined for the four kinds below only.
template <class T>
class UIGameDataEntry : public UISelectionEntry<Engine::Ref<T>> {
public:
    using GameDataEntryBase = UIGameDataEntry<T>;

    UILocaleKeySetting formatKeyTitle{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatKeyDescription{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDescription;
    Engine::Ref<Engine::ImageGraphic> imageIcon;

    /// The definition registered under the id, else the kind's fallback.
    void SetDataByDataId(std::int32_t dataId);
    /// What the entry draws now: the data, or the kind's fallback when the data is none.
    Engine::Ref<T> ShownData() const;

protected:
    UIGameDataEntry() = default;

    void UpdateData() override;
    void OnDestroy() override;
};

/// A player frame, icon or title: also marked locked or unlocked, and refreshed when enabled.
template <class T>
class UIUnlockableGameDataEntry : public UIGameDataEntry<T> {
public:
    using UnlockableEntryBase = UIUnlockableGameDataEntry<T>;

    std::vector<Engine::Ref<Engine::SceneObject>> lockedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> unlockedObjects;

    /// Only the signs: the title, description and icon stay.
    void SetIsLocked(bool isLocked);

protected:
    UIUnlockableGameDataEntry() = default;

    void OnEnable() override;
    void OnDestroy() override;
};

/// A faction of the game: its name, description and icon.
class UIFaction final : public UIGameDataEntry<Faction> {};
class UIPlayerFrame final : public UIUnlockableGameDataEntry<PlayerFrame> {};
class UIPlayerIcon final : public UIUnlockableGameDataEntry<PlayerIcon> {};
class UIPlayerTitle final : public UIUnlockableGameDataEntry<PlayerTitle> {};

/// Shows a player's icon, frame and title by data id on whichever of the three views is set.
void ShowPlayerCosmetics(const Engine::Ref<UIPlayerIcon>& icon, const Engine::Ref<UIPlayerFrame>& frame,
                         const Engine::Ref<UIPlayerTitle>& title, std::int32_t iconDataId, std::int32_t frameDataId,
                         std::int32_t titleDataId);

class FactionEvent : public Engine::AuthoredEvent<Engine::Ref<Faction>> {};
class UIFactionEvent : public Engine::AuthoredEvent<Engine::Ref<UIFaction>> {};
class PlayerFrameEvent : public Engine::AuthoredEvent<Engine::Ref<PlayerFrame>> {};
class UIPlayerFrameEvent : public Engine::AuthoredEvent<Engine::Ref<UIPlayerFrame>> {};
class PlayerIconEvent : public Engine::AuthoredEvent<Engine::Ref<PlayerIcon>> {};
class UIPlayerIconEvent : public Engine::AuthoredEvent<Engine::Ref<UIPlayerIcon>> {};
class PlayerTitleEvent : public Engine::AuthoredEvent<Engine::Ref<PlayerTitle>> {};
class UIPlayerTitleEvent : public Engine::AuthoredEvent<Engine::Ref<UIPlayerTitle>> {};

class UIFactionSelectionManager
    : public UISelectionManager<Engine::Ref<Faction>, UIFaction, FactionEvent, UIFactionEvent> {};
class UIPlayerFrameSelectionManager
    : public UISelectionManager<Engine::Ref<PlayerFrame>, UIPlayerFrame, PlayerFrameEvent, UIPlayerFrameEvent> {};
class UIPlayerIconSelectionManager
    : public UISelectionManager<Engine::Ref<PlayerIcon>, UIPlayerIcon, PlayerIconEvent, UIPlayerIconEvent> {};
class UIPlayerTitleSelectionManager
    : public UISelectionManager<Engine::Ref<PlayerTitle>, UIPlayerTitle, PlayerTitleEvent, UIPlayerTitleEvent> {};

}  // namespace Korvane
