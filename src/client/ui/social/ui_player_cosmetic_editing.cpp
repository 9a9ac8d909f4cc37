/*
 * Lets the player choose a frame, icon or title, with one template body serving all three kinds.
 * LoadAvailable asks the server for the unlocked ids, orders the registered content and passes the
 * id in use to Fill, which builds the entries and picks the one to highlight. A selection in the
 * manager comes back through OnSelect, which refreshes the previews and, if so configured, sends a
 * set request. Two ids stay apart throughout: the one in use, held in _selectedDataId, and the
 * highlighted one, which lives in the selection manager. The server's reply to a set request moves
 * the first to the id it returns.
 */
#include "client/ui/social/ui_player_cosmetic_editing.h"

#include "client/ui/framework/ui_list.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/player_character_data.h"
#include "game/character/unlockable_content.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/character_request_records.h"
#include "game/network/records/shop_request_records.h"

#include <algorithm>

namespace Korvane {

namespace ui_player_cosmetic_editing_cpp {

/// What differs between the three kinds: the content type asked for, the registry listed, the id in use, the set
/// request and the user handle field it sets.
template <class T>
struct Kind;
// Each specialisation supplies the same set of names, so the template body needs no branch on the
// kind. The primary template has no definition, so a new content type fails to compile until it
// gets a specialisation here.
template <>
struct Kind<PlayerFrame> {
    static constexpr UnlockableContentType content = UnlockableContentType::Frame;
    static const DataRegistry<PlayerFrame>& Registry() { return GameInstance::PlayerFrames(); }
    static std::int32_t InUse(const IPlayerCharacterData& character) { return character.FrameDataId(); }
    // A pointer to member, so that UpdateSelected can make this kind's call through the one shared
    // expression.
    static constexpr auto request = &IClientCharacterHandlers::RequestSetFrame;
    using Request = RequestSetFrameMessage;
    using Response = ResponseSetFrameMessage;
    static void SetOn(UserHandleData& handle, std::int32_t id) { handle.frameDataId = id; }
};
template <>
struct Kind<PlayerIcon> {
    static constexpr UnlockableContentType content = UnlockableContentType::Icon;
    static const DataRegistry<PlayerIcon>& Registry() { return GameInstance::PlayerIcons(); }
    static std::int32_t InUse(const IPlayerCharacterData& character) { return character.IconDataId(); }
    static constexpr auto request = &IClientCharacterHandlers::RequestSetIcon;
    using Request = RequestSetIconMessage;
    using Response = ResponseSetIconMessage;
    static void SetOn(UserHandleData& handle, std::int32_t id) { handle.iconDataId = id; }
};
template <>
struct Kind<PlayerTitle> {
    static constexpr UnlockableContentType content = UnlockableContentType::Title;
    static const DataRegistry<PlayerTitle>& Registry() { return GameInstance::PlayerTitles(); }
    static std::int32_t InUse(const IPlayerCharacterData& character) { return character.TitleDataId(); }
    static constexpr auto request = &IClientCharacterHandlers::RequestSetTitle;
    using Request = RequestSetTitleMessage;
    using Response = ResponseSetTitleMessage;
    static void SetOn(UserHandleData& handle, std::int32_t id) { handle.titleDataId = id; }
};

// Empty slots in the list are skipped.
void SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

// A linear search, run for each registered item on load and again for each entry while the list is
// filled.
bool Contains(const std::vector<std::int32_t>& ids, std::int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

/// Describes one kind's screen with its own field and operation names.
template <class Screen>
const Engine::TypeInfo& DescribeEditing(const char* selected, const char* onSelect, const char* load,
                                        const char* updateAll, const char* updateOne)
{
    using DescribedSelf = typename Screen::CosmeticEditingBase;
    Engine::Detail::Describer<DescribedSelf, UIBase> describer;
    FIELDS(listEmptyObject, uiPrefab, uiContainer, selectedSignObjects, notSelectedSignObjects)
    describer.Field(selected, &DescribedSelf::selectedEntries);
    // The strings are the per-kind names, while the members are the shared ones: "selectedFrames"
    // and "selectedIcons" both lead to selectedEntries of their own instantiation.
    describer.Field(onSelect, &DescribedSelf::updateSelectedOnSelect);
    describer.template Method<&DescribedSelf::LoadAvailable>(load);
    describer.template Method<&DescribedSelf::UpdateSelectedEntries>(updateAll);
    describer.template Method<&DescribedSelf::UpdateSelected>(updateOne);
    // UpdateData is overloaded, so the cast is needed to pick the version without arguments.
    describer.template Method<static_cast<void (DescribedSelf::*)()>(&DescribedSelf::UpdateData)>("UpdateData");
    return describer.Finish();
}

}  // namespace ui_player_cosmetic_editing_cpp

// Creates the list component on first use and copies the prefab and container into it then. Later
// changes to those two fields don't reach a list that already exists.
template <class T, class TUI, class TManager>
Engine::Ref<UIList> UIPlayerCosmeticEditing<T, TUI, TManager>::CacheList()
{
    if (!_cacheList) {
        Engine::SceneObject& owner = Owner();
        UIList& list = owner.AddComponent<UIList>();
        // The field refers to the entry component, but the list needs the scene object that
        // carries it.
        list.uiPrefab = uiPrefab ? Engine::Ref<Engine::SceneObject>(uiPrefab->Owner()) : nullptr;
        list.uiContainer = uiContainer;
        _cacheList = Engine::RefTo(list);
    }
    return _cacheList;
}

template <class T, class TUI, class TManager>
Engine::Ref<TManager> UIPlayerCosmeticEditing<T, TUI, TManager>::CacheSelectionManager()
{
    // A manager already on the owner is reused, and one is added only when there is none. The mode
    // is set outside this block, so it applies to either kind and again on later calls.
    if (!_cacheSelectionManager) {
        Engine::SceneObject& owner = Owner();
        _cacheSelectionManager = owner.GetComponent<TManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager = Engine::RefTo(owner.AddComponent<TManager>());
    }
    _cacheSelectionManager->selectionMode = UISelectionMode::Toggle;
    return _cacheSelectionManager;
}

template <class T, class TUI, class TManager>
void UIPlayerCosmeticEditing<T, TUI, TManager>::OnEnable()
{
    UIBase::OnEnable();
    const Engine::Ref<TManager> manager = CacheSelectionManager();
    // Removing first keeps a single registration when the screen is enabled repeatedly; otherwise
    // one selection would run OnSelect several times.
    manager->eventOnSelected.RemoveListener(*this, &UIPlayerCosmeticEditing::OnSelect);
    manager->eventOnSelected.AddListener(*this, &UIPlayerCosmeticEditing::OnSelect);
    LoadAvailable();
}

// Without a handler nothing happens and the present list stays. Otherwise the list changes only
// when the reply arrives, so callers can't count on new data when this returns.
template <class T, class TUI, class TManager>
void UIPlayerCosmeticEditing<T, TUI, TManager>::LoadAvailable()
{
    using Kind = ui_player_cosmetic_editing_cpp::Kind<T>;
    const Engine::Ref<IClientUserContentHandlers>& sender = GameInstance::ClientUserContentHandlers();
    if (!sender)
        return;
    RequestAvailableContentsMessage request;
    request.type = Kind::content;
    const Engine::Ref<UIPlayerCosmeticEditing> self = Engine::RefTo(*this);
    sender->RequestAvailableContents(request, [self](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                                     const ResponseAvailableContentsMessage& response) {
        // The dialog check comes first, so a failure is still reported when the screen has been
        // destroyed meanwhile. Only after it is self tested, before any member is touched.
        if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message) || !self)
            return;
        self->_availableIds.clear();
        // Only ids flagged as unlocked are kept, so a registered item that the reply doesn't
        // mention counts as locked.
        for (const UnlockableContent& content : response.contents)
            if (content.unlocked)
                self->_availableIds.push_back(content.dataId);
        std::vector<Engine::Ref<T>> unlocked;
        std::vector<Engine::Ref<T>> locked;
        // The conditional yields one of the two vectors itself, not a copy, so the item is
        // appended to the right one. Each half keeps registry order: with 1, 2, 3 registered and
        // only 2 unlocked, the list becomes 2, 1, 3.
        for (const auto& [id, data] : Kind::Registry())
            (ui_player_cosmetic_editing_cpp::Contains(self->_availableIds, id) ? unlocked : locked).push_back(data);
        self->_list = std::move(unlocked);
        self->_list.insert(self->_list.end(), locked.begin(), locked.end());
        const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
        // No playing character is treated like no id in use, which makes Fill highlight the first
        // unlocked entry.
        self->UpdateData(playing ? Kind::InUse(*playing) : 0);
    });
}

template <class T, class TUI, class TManager>
void UIPlayerCosmeticEditing<T, TUI, TManager>::UpdateData(std::int32_t selectedDataId)
{
    Fill(selectedDataId, selectedDataId);
}

template <class T, class TUI, class TManager>
void UIPlayerCosmeticEditing<T, TUI, TManager>::UpdateData()
{
    // The highlight has to be read before Fill, which clears the manager. With nothing
    // highlighted, 0 is passed and the first unlocked entry is taken.
    const Engine::Ref<TUI> selected = CacheSelectionManager()->SelectedUI();
    Fill(_selectedDataId, selected && selected->Data() ? selected->Data()->DataId() : 0);
}

// Rebuilds all entries from _list. The first argument becomes the id in use; the second only
// decides which entry ends up highlighted.
template <class T, class TUI, class TManager>
void UIPlayerCosmeticEditing<T, TUI, TManager>::Fill(std::int32_t selectedDataId, std::int32_t highlightDataId)
{
    _selectedDataId = selectedDataId;
    const Engine::Ref<TManager> manager = CacheSelectionManager();
    // Drops the entries registered by the previous fill before new ones are added.
    manager->Clear();
    if (_list.empty()) {
        manager->DeselectSelectedUI();
        CacheList()->HideAll();
        if (listEmptyObject)
            listEmptyObject->SetActive(true);
        return;
    }
    if (listEmptyObject)
        listEmptyObject->SetActive(false);
    // A working copy, because a 0 is replaced by the first unlocked id during the pass.
    // _selectedDataId isn't touched by that, so a mere default highlight doesn't count as in use.
    std::int32_t wanted = highlightDataId;
    Engine::Ref<TUI> toHighlight;
    // Adding the first entry selects it at once (Toggle); that selection is the list's, not the player's.
    _filling = true;
    try {
        CacheList()->Generate(
            _list, [&](int, const Engine::Ref<T>& data, const Engine::Ref<Engine::SceneObject>& object) {
                const Engine::Ref<TUI> entry = object ? object->GetComponent<TUI>() : nullptr;
                // Leaves only this one entry out; the rest of the list is still generated.
                if (!entry || !data)
                    return;
                const bool isUnlocked = ui_player_cosmetic_editing_cpp::Contains(_availableIds, data->DataId());
                entry->SetData(data);
                entry->SetIsLocked(!isUnlocked);
                entry->Show();
                manager->Add(entry);
                // With the list 2, 1, 3, only 2 unlocked and wanted 0, the entry for 2 is taken
                // and wanted becomes 2, so later entries no longer qualify. With wanted 3, the
                // other branch takes the entry for 3 although it is locked.
                if (wanted == 0 && isUnlocked) {
                    wanted = data->DataId();
                    toHighlight = entry;
                } else if (data->DataId() == wanted) {
                    toHighlight = entry;
                }
            });
    } catch (...) {
        // Without this reset an exception would leave the flag set, and OnSelect would then send
        // nothing until another fill completed.
        _filling = false;
        throw;
    }
    // Must be cleared before the selection below, or OnSelect would treat the final highlight as
    // part of the filling.
    _filling = false;
    // An id that is not in the list leaves toHighlight empty, and the selection made while adding
    // entries is then removed.
    if (toHighlight)
        toHighlight->SelectByManager();
    else
        manager->DeselectSelectedUI();
}

// The argument is ignored; both calls read the current selection from the manager. Previews are
// refreshed even during filling, and only the request is held back.
template <class T, class TUI, class TManager>
void UIPlayerCosmeticEditing<T, TUI, TManager>::OnSelect(Engine::Ref<TUI>)
{
    UpdateSelectedEntries();
    if (updateSelectedOnSelect && !_filling)
        UpdateSelected();
}

template <class T, class TUI, class TManager>
void UIPlayerCosmeticEditing<T, TUI, TManager>::UpdateSelectedEntries()
{
    const Engine::Ref<TUI> selected = CacheSelectionManager()->SelectedUI();
    const Engine::Ref<T> highlighted = selected ? selected->Data() : Engine::Ref<T>();
    for (const Engine::Ref<TUI>& preview : selectedEntries)
        if (preview)
            preview->SetData(highlighted);
    // With 3 in use and 5 highlighted, the "not selected" signs show. They also show when nothing
    // is highlighted.
    const bool inUse = highlighted && highlighted->DataId() == _selectedDataId;
    ui_player_cosmetic_editing_cpp::SetAll(selectedSignObjects, inUse);
    ui_player_cosmetic_editing_cpp::SetAll(notSelectedSignObjects, !inUse);
}

template <class T, class TUI, class TManager>
void UIPlayerCosmeticEditing<T, TUI, TManager>::UpdateSelected()
{
    using Kind = ui_player_cosmetic_editing_cpp::Kind<T>;
    const Engine::Ref<TUI> selected = CacheSelectionManager()->SelectedUI();
    const Engine::Ref<IClientCharacterHandlers>& sender = GameInstance::ClientCharacterHandlers();
    if (!selected || !selected->Data() || !sender)
        return;
    typename Kind::Request request;
    request.dataId = selected->Data()->DataId();
    const Engine::Ref<UIPlayerCosmeticEditing> self = Engine::RefTo(*this);
    (sender.Get()->*Kind::request)(request, [self](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                                   const typename Kind::Response& response) {
        if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message))
            return;
        // The whole handle is copied, one field changed and the result stored, so its other fields
        // keep their values. This comes before the self test because the handle must be updated
        // even if the screen is gone.
        UserHandleData handle = GameInstance::UserHandle();
        Kind::SetOn(handle, response.dataId);
        GameInstance::SetUserHandle(std::move(handle));
        if (!self)
            return;
        // The id is taken from the reply, not from the request, and the signs are then recomputed
        // against it.
        self->_selectedDataId = response.dataId;
        self->UpdateSelectedEntries();
    });
}

template <class T, class TUI, class TManager>
void UIPlayerCosmeticEditing<T, TUI, TManager>::OnDestroy()
{
    UIBase::OnDestroy();
    listEmptyObject = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    selectedEntries.clear();
    selectedSignObjects.clear();
    notSelectedSignObjects.clear();
    _list.clear();
    _availableIds.clear();
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
}

// The member bodies are defined only in this source file, so other code can link against just
// these instantiations. They must follow the definitions above.
template class UIPlayerCosmeticEditing<PlayerFrame, UIPlayerFrame, UIPlayerFrameSelectionManager>;
template class UIPlayerCosmeticEditing<PlayerIcon, UIPlayerIcon, UIPlayerIconSelectionManager>;
template class UIPlayerCosmeticEditing<PlayerTitle, UIPlayerTitle, UIPlayerTitleSelectionManager>;

}  // namespace Korvane

// Initialising the reference is what runs DescribeEditing; the name itself isn't needed
// afterwards. The base descriptions stand ahead of the DESCRIBE lines that name those bases.
[[maybe_unused]] static const Engine::TypeInfo& dravelFrameEditingBase =
    Korvane::ui_player_cosmetic_editing_cpp::DescribeEditing<Korvane::UIPlayerFrameEditing>(
        "selectedFrames", "updateSelectedFrameOnSelect", "LoadAvailableFrames", "UpdateSelectedFrames",
        "UpdateSelectedFrame");
[[maybe_unused]] static const Engine::TypeInfo& dravelIconEditingBase =
    Korvane::ui_player_cosmetic_editing_cpp::DescribeEditing<Korvane::UIPlayerIconEditing>(
        "selectedIcons", "updateSelectedIconOnSelect", "LoadAvailableIcons", "UpdateSelectedIcons",
        "UpdateSelectedIcon");
[[maybe_unused]] static const Engine::TypeInfo& dravelTitleEditingBase =
    Korvane::ui_player_cosmetic_editing_cpp::DescribeEditing<Korvane::UIPlayerTitleEditing>(
        "selectedTitles", "updateSelectedTitleOnSelect", "LoadAvailableTitles", "UpdateSelectedTitles",
        "UpdateSelectedTitle");
DESCRIBE(Korvane::UIPlayerFrameEditing, Korvane::UIPlayerFrameEditing::CosmeticEditingBase);
DESCRIBE(Korvane::UIPlayerIconEditing, Korvane::UIPlayerIconEditing::CosmeticEditingBase);
DESCRIBE(Korvane::UIPlayerTitleEditing, Korvane::UIPlayerTitleEditing::CosmeticEditingBase);
