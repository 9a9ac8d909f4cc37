#pragma once

#include "client/ui/character/ui_unlockable_contents.h"
#include "client/ui/items/ui_character_items.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"

namespace Engine {
class SceneObject;
}

namespace Korvane {
class UICharacterItem;
class UIUnlockableContent;
}  // namespace Korvane

namespace Korvane::MMO {

class UIExchangeItem;
class UIExchangeItemV2;
class UIExchangeUnlockable;

/// What the player owns of the items that the exchange tables take by string id, one entry per item with the
/// stacks added up (bound item kinds are left out); choosing one hands it to the exchange screen.
class UIExchangeItemSelection : public UICharacterItems {
public:
    Engine::Ref<UIExchangeItem> uiExchange;
    Engine::Ref<Engine::SceneObject> preloaderObject;
    bool hideOnSelect = true;

    void Refresh();
    void ShowPreloader(bool isLoading);

protected:
    void OnEnable() override;
    void OnSelect(Engine::Ref<UICharacterItem> ui) override;

private:
    Engine::Task<> Load();
};

/// The same for the tables by item category and rarity.
class UIExchangeItemV2Selection : public UICharacterItems {
public:
    Engine::Ref<UIExchangeItemV2> uiExchange;
    Engine::Ref<Engine::SceneObject> preloaderObject;
    bool hideOnSelect = true;

    void Refresh();
    void ShowPreloader(bool isLoading);

protected:
    void OnEnable() override;
    void OnSelect(Engine::Ref<UICharacterItem> ui) override;

private:
    Engine::Task<> Load();
};

/// One entry per row of the unlockable exchange table, with the user's progression of that content (none when the
/// user has none); choosing one hands its type and string id to the exchange screen, an empty id for a content
/// without game data.
class UIExchangeUnlockableSelection : public UIUnlockableContents {
public:
    Engine::Ref<UIExchangeUnlockable> uiExchange;
    Engine::Ref<Engine::SceneObject> preloaderObject;
    bool hideOnSelect = true;

    void Refresh();
    void ShowPreloader(bool isLoading);

protected:
    void OnEnable() override;
    void OnSelect(Engine::Ref<UIUnlockableContent> ui) override;

private:
    Engine::Task<> Load();
};

}  // namespace Korvane::MMO
