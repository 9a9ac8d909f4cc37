#pragma once

#include "engine/base/ref.h"
#include "services/rest/rest_result.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {
class SceneObject;
}

namespace Korvane {
enum class UITextKeys : std::uint16_t;
enum class CurrencyType : std::uint8_t;
}  // namespace Korvane

// What the account screens share: the error dialog of a web call, the busy indicator and the two dialog forms.
namespace Korvane::MMO::MmoUI {

/// Shows the error dialog of a failed call and answers true; false for a success. A success whose body is not
/// the record asked for is a failure too: its record would be empty, and it shows the server-error dialog.
bool ShowUnhandled(const RestRecords::IResult& result, bool unreadable);
template <class T>
bool ShowUnhandled(const RestRecords::Result<T>& result)
{
    if constexpr (std::is_void_v<T>)
        return ShowUnhandled(result, false);
    else
        return ShowUnhandled(result, !result.HasContent());
}
/// True for a failed call, or a success without its record; shows nothing.
template <class T>
bool Failed(const RestRecords::Result<T>& result)
{
    if constexpr (std::is_void_v<T>)
        return RestRecords::IsError(result);
    else
        return RestRecords::IsError(result) || !result.HasContent();
}

void SetBusy(const Engine::Ref<Engine::SceneObject>& preloader, bool busy);
/// Whether the playing character's user currency of `currency` covers `price`; a currency type past the skin
/// shards never does. The online lobby holds no playing character before one enters the game: the balance is then
/// left to the service, which refuses what the user cannot pay for.
bool CanPay(CurrencyType currency, std::int64_t price);
std::string Text(UITextKeys key);
/// The global message dialog with OK only, titled "Error".
void ShowError(const std::string& description);
/// The global message dialog with OK only, with the texts of the two keys.
void ShowMessage(UITextKeys title, UITextKeys description);
/// The global message dialog with Yes and No only; Yes runs `onYes`.
void ShowConfirm(UITextKeys title, UITextKeys description, std::function<void()> onYes);

}  // namespace Korvane::MMO::MmoUI
