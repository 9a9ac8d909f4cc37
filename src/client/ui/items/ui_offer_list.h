#pragma once

#include "engine/base/ref.h"
#include "engine/net/net_messages.h"

#include <cstdint>
#include <vector>

namespace Korvane {

class UIRewarding;
struct UIRewardingData;
enum class UITextKeys : std::uint16_t;

/// What the panels that list the game server's offers (the cash shop, the in-game gacha) share around their list:
/// the answer of a request reaching the panel only while it lives, the offer ids of an answer resolved in the game
/// data, the detail dialog following the selection, and what a purchase brought.
namespace UIOfferList {

/// A response callback that hands the answer to `handle` of the panel while the panel lives, and otherwise to the
/// plain response action alone (which still raises the response's messages and events).
template <class Panel, class Response>
auto Answer(Panel& panel, void (Panel::*handle)(Engine::ResponseHandlerData&, Engine::ResponseCode, const Response&),
            void (*action)(Engine::ResponseHandlerData&, Engine::ResponseCode, const Response&))
{
    return [self = Engine::RefTo(panel), handle, action](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                                         const Response& response) {
        if (self)
            ((*self).*handle)(data, code, response);
        else
            action(data, code, response);
    };
}

/// `loaded` becomes the entries of `table` that `ids` name, in their order; unknown ids are left out.
template <class Table, class T>
void Resolve(const std::vector<std::int32_t>& ids, const Table& table, std::vector<Engine::Ref<T>>& loaded)
{
    loaded.clear();
    for (const std::int32_t id : ids) {
        const auto found = table.find(id);
        if (found != table.end() && found->second)
            loaded.push_back(found->second);
    }
}

/// Binds the panel's select and deselect handlers to its manager, each once however often this runs.
template <class Panel, class Manager, class Entry>
void Subscribe(Panel& panel, Manager& manager, void (Panel::*onSelect)(Engine::Ref<Entry>),
               void (Panel::*onDeselect)(Engine::Ref<Entry>))
{
    manager.eventOnSelect.RemoveListener(panel, onSelect);
    manager.eventOnSelect.AddListener(panel, onSelect);
    manager.eventOnDeselect.RemoveListener(panel, onDeselect);
    manager.eventOnDeselect.AddListener(panel, onDeselect);
}

/// The dialog's hiding deselects the panel's entry, bound once however often this runs.
template <class Panel, class Dialog>
void ListenToDialog(Panel& panel, const Engine::Ref<Dialog>& dialog, void (Panel::*onDialogHide)())
{
    if (!dialog)
        return;
    dialog->onHide.RemoveListener(panel, onDialogHide);
    dialog->onHide.AddListener(panel, onDialogHide);
}

/// On disabling: the dialog's hiding no longer reaches the panel, and nothing stays selected.
template <class Panel, class Manager, class Dialog>
void Disable(Panel& panel, Manager& manager, const Engine::Ref<Dialog>& dialog, void (Panel::*onDialogHide)())
{
    if (dialog)
        dialog->onHide.RemoveListener(panel, onDialogHide);
    manager.DeselectSelectedUI();
}

/// The detail dialog shows `data` with the panel's manager, so that its own selection goes through the list's.
template <class Dialog, class Manager, class Data>
void ShowDetail(Dialog& dialog, Manager& manager, const Data& data)
{
    dialog.selectionManager = decltype(dialog.selectionManager)(manager);
    dialog.SetData(data);
    dialog.Show();
}

/// Hides the detail dialog without its hiding deselecting again.
template <class Panel, class Dialog>
void HideDetail(Panel& panel, Dialog& dialog, void (Panel::*onDialogHide)())
{
    dialog.onHide.RemoveListener(panel, onDialogHide);
    dialog.Hide();
    dialog.onHide.AddListener(panel, onDialogHide);
}

/// After a purchase: the reward view (the panel's, else the global scene's, which the panel then keeps) shows
/// `data`; without one the global message dialog says `success` with the Okay button only.
void ShowRewards(Engine::Ref<UIRewarding>& uiRewarding, const UIRewardingData& data, UITextKeys success);

}  // namespace UIOfferList

}  // namespace Korvane
