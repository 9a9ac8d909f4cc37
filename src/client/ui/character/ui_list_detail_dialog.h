#pragma once

#include "client/ui/framework/ui_selection_manager.h"
#include "engine/base/ref.h"

namespace Korvane {

/// How the character lists (buffs, currencies, summons) tie their selection to the one detail dialog: selecting an
/// entry shows the dialog on the entry's data, deselecting hides it, and hiding the dialog deselects the entry. The
/// list passes its own handlers; the dialog's hide handler is kept off while a deselection hides the dialog, so
/// that the two do not call each other.
namespace UIListDetailDialog {

/// Listens, once, to the manager's select and deselect events and to the dialog's hide.
template <class Owner, class SelectEvent, class SelectHandler, class DeselectEvent, class DeselectHandler, class Dialog>
void Listen(Owner& owner, SelectEvent& onSelect, SelectHandler selectHandler, DeselectEvent& onDeselect,
            DeselectHandler deselectHandler, const Engine::Ref<Dialog>& dialog, void (Owner::*dialogHideHandler)())
{
    onSelect.RemoveListener(owner, selectHandler);
    onSelect.AddListener(owner, selectHandler);
    onDeselect.RemoveListener(owner, deselectHandler);
    onDeselect.AddListener(owner, deselectHandler);
    if (dialog) {
        dialog->onHide.RemoveListener(owner, dialogHideHandler);
        dialog->onHide.AddListener(owner, dialogHideHandler);
    }
}

/// Shows the dialog on the selected entry's data, with the list's manager.
template <class Dialog, class Entry, class Manager, class Character>
void ShowSelected(const Engine::Ref<Dialog>& dialog, const Engine::Ref<Entry>& entry,
                  const Engine::Ref<Manager>& manager, const Character& character)
{
    if (!dialog || !entry)
        return;
    dialog->selectionManager = Engine::Ref<UISelectionManager<>>(*manager);
    dialog->Setup(entry->Data(), character, entry->IndexOfData());
    dialog->Show();
}

/// Hides the dialog without its hide handler running.
template <class Owner, class Dialog>
void HideDeselected(Owner& owner, const Engine::Ref<Dialog>& dialog, void (Owner::*dialogHideHandler)())
{
    if (!dialog)
        return;
    dialog->onHide.RemoveListener(owner, dialogHideHandler);
    dialog->Hide();
    if (dialog)
        dialog->onHide.AddListener(owner, dialogHideHandler);
}

}  // namespace UIListDetailDialog

}  // namespace Korvane
