#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "game/network/records/mail_request_records.h"

#include <functional>
#include <vector>

namespace Engine {
class ImageGraphic;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class TextWrapper;
class UIList;

/// One duplicate of claimed mail: shows the unlockable's icon, then after `delayTransition` seconds of game time
/// turns into the currency it was exchanged for. Each enabling starts the wait again.
class UIMailExchangeUnlockableEntry : public UISelectionEntry<MailExchangeUnlockable> {
public:
    Engine::Ref<TextWrapper> textCurrency;
    Engine::Ref<TextWrapper> textStack;
    Engine::Ref<Engine::ImageGraphic> imageIcon;
    Engine::Ref<Engine::SceneObject> uiFxTransition;
    float delayTransition = 0.0f;

    bool IsTransitionRunning() const { return _isTransitionRunning; }
    Engine::Task<> UITransition();
    void StopTransition();
    void ShowExchange();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void UpdateData() override;

private:
    bool _isTransitionRunning = false;
    Engine::Task<> _transition;
};

/// Lists what the duplicates of claimed mail became, entry by entry every half second, with the currencies in the
/// title and their sums. The first confirm skips the wait, the second closes; closing runs the caller's action.
class UIMailDialogExchangeUnlockable : public UIBase {
public:
    Engine::Ref<TextWrapper> textTitle;
    Engine::Ref<TextWrapper> textSummary;
    Engine::Ref<UIMailExchangeUnlockableEntry> uiPrefab;
    Engine::Ref<Engine::Transform> uiContainer;
    std::function<void()> EventComplete;

    using UIBase::Show;
    void Show(const std::vector<MailExchangeUnlockable>& exchangeUnlockables, std::function<void()> eventComplete);
    void OnClickConfirm();
    UIList& CacheList();
    const std::vector<Engine::Ref<UIMailExchangeUnlockableEntry>>& Entries() const { return _uiEntrys; }

protected:
    void OnHide() override;
    void OnDestroy() override;

private:
    std::vector<Engine::Ref<UIMailExchangeUnlockableEntry>> _uiEntrys;
    Engine::Ref<UIList> _cacheList;
};

}  // namespace Korvane
