/*
 * Turns a guild's options text into an icon id and back, shows what creating a guild costs, and
 * sends the requests that create a guild or change its icon. The icon picker fills a list from the
 * registered icons, and a selection flows through its selection manager to the previews and, when
 * so configured, to the icon updater. The updater reads the joined guild's current options,
 * replaces the icon id and sends the rewritten text. Nothing here writes to the joined guild
 * itself. The picker's filling flag must be set while entries are added, so that selections made
 * by the list are not sent.
 */
#include "client/ui/social/ui_guild_create.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_currency_amounts.h"
#include "client/ui/character/ui_item_amounts.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/social/social_request.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_value_records.h"
#include "game/data/faction.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/guild_request_records.h"
#include "game/rules/guild_data.h"
#include "game/rules/social_system_setting.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <memory>

DESCRIBE(Korvane::GuildIconEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::GuildIcon>>);
DESCRIBE(Korvane::UIGuildIconEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::UIGuildIcon>>);
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIGuildIconSelectionManager);
DESCRIBE(Korvane::UIGuildIconUpdater, Engine::Component, FIELDS(uiGuildIcon));
DESCRIBE(Korvane::UIGuildCreate, Korvane::UIBase,
         FIELDS(formatKeyRequireSoftCurrency, formatKeyRequireSoftCurrencyNotEnough, formatKeySimpleRequireSoftCurrency,
                formatKeyRequireHardCurrency, formatKeyRequireHardCurrencyNotEnough, formatKeySimpleRequireHardCurrency,
                inputFieldGuildName, uiRequireItemAmounts, uiRequireCurrencyAmounts, uiTextRequireSoftCurrency,
                uiTextSimpleRequireSoftCurrency, uiTextRequireHardCurrency, uiTextSimpleRequireHardCurrency,
                onGuildCreate),
         METHODS(OnClickCreate));
DESCRIBE(Korvane::UIGuildIconEditing, Korvane::UIBase,
         FIELDS(listEmptyObject, uiPrefab, uiContainer, selectedIcons, updateGuildOptionsOnSelect),
         METHODS(UpdateSelectedIcons, UpdateGuildOptions));

namespace Korvane {

namespace ui_guild_create_cpp {
/// The last unreadable text logged, so that a text read at every refresh is logged once.
std::string& LastUnreadableOptions()
{
    // One text shared by all callers. Only the latest bad text is remembered, so A, A, B, A logs
    // three times.
    static std::string text;
    return text;
}

// The result is false in every case, which lets TryRead log and fail in one return statement. Only
// the size of the text is logged, not its content.
bool Unreadable(const std::string& text)
{
    if (LastUnreadableOptions() != text) {
        LastUnreadableOptions() = text;
        Engine::Log::Warning("guild",
                             "guild options that are no JSON object with an integer icon id count as empty "
                             "({} bytes)",
                             text.size());
    }
    return false;
}

// Returns false only for text that counts as unreadable. The id is written solely when a valid one
// is found, so the caller's starting value stands in for a missing key.
bool TryRead(const std::string& text, std::int32_t& iconDataId)
{
    // The last argument turns parse exceptions off; malformed text comes back as a discarded
    // value, tested next.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return Unreadable(text);
    // An object without the key is valid: {} succeeds, logs nothing and leaves the id as the
    // caller set it.
    const auto found = parsed.find("iconDataId");
    if (found == parsed.end())
        return true;
    // The check is on the JSON type, so 5 passes while 5.0 and a quoted 5 do not.
    if (!found->is_number_integer())
        return Unreadable(text);
    // Read at 64 bits first, so that 3000000000 is rejected by the range check instead of being
    // cut to a wrong 32-bit id.
    const auto value = found->get<std::int64_t>();
    if (value < INT32_MIN || value > INT32_MAX)
        return Unreadable(text);
    iconDataId = static_cast<std::int32_t>(value);
    return true;
}
}  // namespace ui_guild_create_cpp

// Bad text does not reach the caller as an error: the result then keeps its default options. Empty
// text takes the same defaults but skips the parser, so it is not logged as unreadable.
GuildOptions GuildOptions::Read(const std::string& text)
{
    GuildOptions options;
    if (text.empty())
        return options;
    std::int32_t id = 0;
    if (ui_guild_create_cpp::TryRead(text, id))
        options.iconDataId = id;
    return options;
}

// Parses the guild's text anew on each call, so the result follows the guild's current options.
// Without a guild it gives the defaults.
GuildOptions GuildOptions::OfJoinedGuild()
{
    const std::shared_ptr<GuildData>& guild = GameInstance::JoinedGuild();
    return guild ? Read(guild->options) : GuildOptions{};
}

// An id of 7 gives {"iconDataId":7}. Only this key is written, so a new option has to be added
// both here and in the reading code to survive an icon change.
std::string GuildOptions::Write() const
{
    nlohmann::json json = nlohmann::json::object();
    json["iconDataId"] = iconDataId;
    return json.dump();
}

// Without a joined guild the icon keeps whatever it already shows.
void UIGuildIconUpdater::OnEnable()
{
    if (uiGuildIcon && GameInstance::JoinedGuild())
        uiGuildIcon->SetDataByDataId(GuildOptions::OfJoinedGuild().iconDataId);
}

void UIGuildIconUpdater::UpdateData()
{
    if (uiGuildIcon)
        UpdateData(uiGuildIcon->ShownIcon());
}

// Sends nothing without a joined guild or an icon.
void UIGuildIconUpdater::UpdateData(const Engine::Ref<GuildIcon>& icon)
{
    if (!GameInstance::JoinedGuild() || !icon)
        return;
    // Starts from the guild's present options and replaces just the icon id, because the request
    // carries the whole options text.
    GuildOptions options = GuildOptions::OfJoinedGuild();
    options.iconDataId = icon->DataId();
    RequestChangeGuildOptionsMessage request;
    request.options = options.Write();
    SocialRequest::Send(GameInstance::ClientGuildHandlers(), &IClientGuildHandlers::RequestChangeGuildOptions, request,
                        &ClientGuildActions::ResponseChangeGuildOptions, {}, false);
}

void UIGuildIconUpdater::OnDestroy()
{
    uiGuildIcon = nullptr;
}

// Balances and costs are read when the panel is enabled. Without social settings the labels and
// lists are left untouched.
void UIGuildCreate::OnEnable()
{
    UIBase::OnEnable();
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const Engine::Ref<SocialSystemSetting> settings = instance ? instance->SocialSystemSetting() : nullptr;
    if (!settings)
        return;
    // With no playing character both balances count as 0, so any positive cost picks the
    // not-enough format.
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    const std::int64_t soft = playing ? PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*playing) : 0;
    const std::int64_t hard = playing ? playing->UserCurrencies().hardCurrency : 0;
    const std::int32_t softCost = settings->CreateGuildRequiredSoftCurrency();
    const std::int32_t hardCost = settings->CreateGuildRequiredHardCurrency();
    // A balance equal to the cost is enough: 500 of 500 uses the normal format, 499 of 500 the
    // other. This chooses the label's format only and does not block the create command.
    FormattedLabel::Set(uiTextRequireSoftCurrency,
                        soft < softCost ? formatKeyRequireSoftCurrencyNotEnough : formatKeyRequireSoftCurrency,
                        FormattedLabel::N0(soft), FormattedLabel::N0(softCost));
    FormattedLabel::Set(uiTextSimpleRequireSoftCurrency, formatKeySimpleRequireSoftCurrency,
                        FormattedLabel::N0(softCost));
    FormattedLabel::Set(uiTextRequireHardCurrency,
                        hard < hardCost ? formatKeyRequireHardCurrencyNotEnough : formatKeyRequireHardCurrency,
                        FormattedLabel::N0(hard), FormattedLabel::N0(hardCost));
    FormattedLabel::Set(uiTextSimpleRequireHardCurrency, formatKeySimpleRequireHardCurrency,
                        FormattedLabel::N0(hardCost));
    if (uiRequireItemAmounts) {
        uiRequireItemAmounts->displayType = UIItemAmounts::DisplayType::Requirement;
        uiRequireItemAmounts->Show();
        uiRequireItemAmounts->SetData(settings->CreateGuildRequireItems());
    }
    if (uiRequireCurrencyAmounts) {
        uiRequireCurrencyAmounts->displayType = UICurrencyAmounts::DisplayType::Requirement;
        uiRequireCurrencyAmounts->Show();
        uiRequireCurrencyAmounts->SetData(settings->CreateGuildRequireCurrencies());
    }
}

// Sends the name as typed and keeps the field locked while the answer is awaited. The panel closes
// only on success.
void UIGuildCreate::OnClickCreate()
{
    if (!inputFieldGuildName)
        return;
    RequestCreateGuildMessage request;
    request.guildName = inputFieldGuildName->Text();
    // The callback holds a reference it can test, since the answer may come after the panel is
    // gone.
    const Engine::Ref<UIGuildCreate> self = Engine::RefTo(*this);
    const bool sent =
        SocialRequest::Send(GameInstance::ClientGuildHandlers(), &IClientGuildHandlers::RequestCreateGuild, request,
                            &ClientGuildActions::ResponseCreateGuild, [self](bool succeeded) {
                                if (!self)
                                    return;
                                // Unlocked before the result is examined, so a refused request
                                // leaves the typed name in place for another try.
                                if (self->inputFieldGuildName)
                                    self->inputFieldGuildName->SetInteractable(true);
                                if (!succeeded)
                                    return;
                                if (self->inputFieldGuildName)
                                    self->inputFieldGuildName->SetText({});
                                // Listeners run arbitrary code that may destroy the panel, hence
                                // the second test of the reference before hiding.
                                self->onGuildCreate.Invoke();
                                if (self)
                                    self->Hide();
                            });
    // A request that was not sent leaves the field editable.
    if (sent && inputFieldGuildName)
        inputFieldGuildName->SetInteractable(false);
}

void UIGuildCreate::OnDestroy()
{
    UIBase::OnDestroy();
    inputFieldGuildName = nullptr;
    uiRequireItemAmounts = nullptr;
    uiRequireCurrencyAmounts = nullptr;
    uiTextRequireSoftCurrency = nullptr;
    uiTextSimpleRequireSoftCurrency = nullptr;
    uiTextRequireHardCurrency = nullptr;
    uiTextSimpleRequireHardCurrency = nullptr;
    onGuildCreate.RemoveAllListeners();
}

// Builds the list on first use. The prefab and container are copied at that moment, so changing
// them later does not affect a list already made.
Engine::Ref<UIList> UIGuildIconEditing::CacheList()
{
    if (!_cacheList) {
        UIList& list = Owner().AddComponent<UIList>();
        list.uiPrefab = uiPrefab ? Engine::Ref<Engine::SceneObject>(uiPrefab->Owner()) : nullptr;
        list.uiContainer = uiContainer;
        _cacheList = Engine::RefTo(list);
    }
    return _cacheList;
}

// Reuses a manager already on the object, else adds one. The mode is set on every call, so it
// overrides a mode configured on an existing component.
Engine::Ref<UIGuildIconSelectionManager> UIGuildIconEditing::CacheSelectionManager()
{
    if (!_cacheSelectionManager) {
        _cacheSelectionManager = Owner().GetComponent<UIGuildIconSelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager = Engine::RefTo(Owner().AddComponent<UIGuildIconSelectionManager>());
    }
    _cacheSelectionManager->selectionMode = UISelectionMode::Toggle;
    return _cacheSelectionManager;
}

// The picker hands the updater its icon as an argument, so an updater added here needs no icon
// view of its own.
Engine::Ref<UIGuildIconUpdater> UIGuildIconEditing::GuildIconUpdater()
{
    if (!_guildIconUpdater) {
        _guildIconUpdater = Owner().GetComponent<UIGuildIconUpdater>();
        if (!_guildIconUpdater)
            _guildIconUpdater = Engine::RefTo(Owner().AddComponent<UIGuildIconUpdater>());
    }
    return _guildIconUpdater;
}

// Rebuilds the list and then selects the entry for the given id, or the first entry if no icon has
// that id.
void UIGuildIconEditing::UpdateData(std::int32_t selectedDataId)
{
    const Engine::Ref<UIGuildIconSelectionManager> manager = CacheSelectionManager();
    // Entries of the previous fill are dropped before the new ones are added.
    manager->Clear();
    const DataRegistry<GuildIcon>& registered = GameInstance::GuildIcons();
    if (registered.empty()) {
        manager->DeselectSelectedUI();
        CacheList()->HideAll();
        if (listEmptyObject)
            listEmptyObject->SetActive(true);
        return;
    }
    if (listEmptyObject)
        listEmptyObject->SetActive(false);
    std::vector<Engine::Ref<GuildIcon>> icons;
    for (const auto& [id, icon] : registered)
        icons.push_back(icon);
    Engine::Ref<UIGuildIcon> toSelect;
    // Adding the first entry selects it at once; that selection is the list's, not the player's.
    _filling = true;
    // The flag must be reset even when filling throws; left set, it would keep later picks by the
    // player from being sent.
    try {
        CacheList()->Generate(
            icons, [&](int, const Engine::Ref<GuildIcon>& icon, const Engine::Ref<Engine::SceneObject>& object) {
                const Engine::Ref<UIGuildIcon> entry = object ? object->GetComponent<UIGuildIcon>() : nullptr;
                if (!entry)
                    return;
                entry->SetData(icon);
                entry->Show();
                manager->Add(entry);
                // The first entry is the fallback and a matching id replaces it. With icons 3, 5,
                // 8 in that order, id 5 ends on the second entry and id 9 stays on the first.
                if (!toSelect || (icon && icon->DataId() == selectedDataId))
                    toSelect = entry;
            });
    } catch (...) {
        _filling = false;
        throw;
    }
    _filling = false;
    if (toSelect)
        manager->Select(Engine::Ref<Engine::Object>(toSelect));
}

// Keeps the current selection across a rebuild. Its id is read before the other overload clears
// the manager; with nothing selected, 0 is passed.
void UIGuildIconEditing::UpdateData()
{
    const Engine::Ref<UIGuildIcon> selected = CacheSelectionManager()->SelectedUI();
    UpdateData(selected && selected->Data() ? selected->Data()->DataId() : 0);
}

// With no selection the previews receive a null icon.
void UIGuildIconEditing::UpdateSelectedIcons()
{
    const Engine::Ref<UIGuildIcon> selected = CacheSelectionManager()->SelectedUI();
    for (const Engine::Ref<UIGuildIcon>& preview : selectedIcons)
        if (preview)
            preview->SetData(selected ? selected->Data() : Engine::Ref<GuildIcon>());
}

// Before a guild is joined a pick reaches the previews only, and no request is sent.
void UIGuildIconEditing::UpdateGuildOptions()
{
    const Engine::Ref<UIGuildIcon> selected = CacheSelectionManager()->SelectedUI();
    if (!GameInstance::JoinedGuild() || !selected)
        return;
    GuildIconUpdater()->UpdateData(selected->Data());
}

void UIGuildIconEditing::OnEnable()
{
    UIBase::OnEnable();
    const Engine::Ref<UIGuildIconSelectionManager> manager = CacheSelectionManager();
    // Removed first so that enabling the panel again does not register the handler twice. It is
    // registered before the fill below, so the previews also follow selections made while filling.
    manager->eventOnSelected.RemoveListener(*this, &UIGuildIconEditing::OnSelect);
    manager->eventOnSelected.AddListener(*this, &UIGuildIconEditing::OnSelect);
    // Without a guild the player's earlier pick is kept; with one, the guild's saved icon is
    // selected instead.
    if (!GameInstance::JoinedGuild())
        UpdateData();
    else
        UpdateData(GuildOptions::OfJoinedGuild().iconDataId);
}

// Takes the selection from the manager rather than from the argument. Previews refresh during a
// fill too; only the request is held back.
void UIGuildIconEditing::OnSelect(Engine::Ref<UIGuildIcon>)
{
    UpdateSelectedIcons();
    if (updateGuildOptionsOnSelect && !_filling)
        UpdateGuildOptions();
}

void UIGuildIconEditing::OnDestroy()
{
    UIBase::OnDestroy();
    listEmptyObject = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    for (Engine::Ref<UIGuildIcon>& preview : selectedIcons)
        preview = nullptr;
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
    _guildIconUpdater = nullptr;
}

}  // namespace Korvane
