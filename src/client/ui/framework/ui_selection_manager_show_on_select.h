#pragma once

#include "client/ui/framework/ui_selection_manager_own_events.h"
#include "engine/base/object.h"
#include "engine/base/ref.h"

namespace Korvane {

/// Ties one selection manager to one detail view (an entry of the same type that is also a panel): selecting an
/// entry fills the view with its data and shows it, deselecting hides it, and hiding the view any other way
/// deselects the selected entry. A plain object held by the owning panel, which calls Enable from its own enable
/// handling and Disable from its disable handling. It holds references only and owns nothing; an absent manager
/// or view makes it skip the steps that need it.
template <class TData, class TUI>
class UISelectionManagerShowOnSelectEventManager : public Engine::Object {
public:
    using Manager = UISelectionManager<TData, TUI>;

    /// Binds (replacing the references): one select and one deselect listener on the manager however often this
    /// runs, and the hide listener on the view.
    void Enable(const Engine::Ref<Manager>& selectionManager, const Engine::Ref<TUI>& showingUI)
    {
        _selectionManager = selectionManager;
        _showingUI = showingUI;
        if (_selectionManager) {
            _selectionManager->eventOnSelect.RemoveListener(*this,
                                                            &UISelectionManagerShowOnSelectEventManager::OnSelect);
            _selectionManager->eventOnSelect.AddListener(*this, &UISelectionManagerShowOnSelectEventManager::OnSelect);
            _selectionManager->eventOnDeselect.RemoveListener(*this,
                                                              &UISelectionManagerShowOnSelectEventManager::OnDeselect);
            _selectionManager->eventOnDeselect.AddListener(*this,
                                                           &UISelectionManagerShowOnSelectEventManager::OnDeselect);
        }
        if (_showingUI)
            _showingUI->onHide.AddListener(*this, &UISelectionManagerShowOnSelectEventManager::OnHide);
    }

    /// Drops the view's hide listener and deselects the selected entry (which hides the view). The manager keeps
    /// its listeners and both references stay.
    void Disable()
    {
        if (_showingUI)
            _showingUI->onHide.RemoveListener(*this, &UISelectionManagerShowOnSelectEventManager::OnHide);
        if (_selectionManager)
            _selectionManager->DeselectSelectedUI();
    }

private:
    void OnSelect(Engine::Ref<TUI> ui)
    {
        if (!_showingUI || !ui)
            return;
        _showingUI->selectionManager = _selectionManager ? Engine::Ref<UISelectionManager<>>(*_selectionManager)
                                                         : Engine::Ref<UISelectionManager<>>();
        _showingUI->SetData(ui->Data());
        _showingUI->Show();
    }

    void OnDeselect(Engine::Ref<TUI> ui)
    {
        if (!_showingUI)
            return;
        // The hide that a deselection causes must not come back as a deselection.
        _showingUI->onHide.RemoveListener(*this, &UISelectionManagerShowOnSelectEventManager::OnHide);
        _showingUI->Hide();
        if (_showingUI)
            _showingUI->onHide.AddListener(*this, &UISelectionManagerShowOnSelectEventManager::OnHide);
    }

    void OnHide()
    {
        if (_selectionManager)
            _selectionManager->DeselectSelectedUI();
    }

    Engine::Ref<Manager> _selectionManager;
    Engine::Ref<TUI> _showingUI;
};

}  // namespace Korvane
