/*
 * Displays guild skills with their bonuses, cool down and controls, in a list with a detail
 * dialog, in hotkey slots and in the hotkey assigner. The list pairs the joined guild's skill ids
 * with levels and is rebuilt on guild updates while enabled. In an entry, UpdateData writes the
 * texts, UpdateUI raises the able and unable events, and Update counts down a time read from the
 * playing character. Levelling goes out as a request, use as a command on the player entity. The
 * drag handler remembers whether a drag starts from a skill view or a hotkey slot.
 */
#include "client/ui/social/ui_guild_skill.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_buff.h"
#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/character/ui_list_detail_dialog.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_character_hotkey.h"
#include "client/ui/items/ui_character_hotkey_assigner.h"
#include "client/ui/social/social_request.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image_graphic.h"
#include "game/character/character_buff.h"
#include "game/character/character_data_queries.h"
#include "game/character/player_character_data.h"
#include "game/core/generic_utils_scene.h"
#include "game/data/skills/guild_skill.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/guild_request_records.h"
#include "game/rules/guild_data.h"

#include <cmath>
#include <memory>

DESCRIBE(Korvane::GuildSkillEvent, Engine::AuthoredEvent<Korvane::UIGuildSkillData>);
DESCRIBE(Korvane::UIGuildSkillEvent, Engine::AuthoredEvent<Engine::Ref<Korvane::UIGuildSkill>>);
DESCRIBE_UI_SELECTION_MANAGER(Korvane::UIGuildSkillSelectionManager);
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIGuildSkill,
                            FIELDS(formatKeyTitle, formatKeyDescription, formatKeyLevel, formatKeyCoolDownDuration,
                                   formatKeyCoolDownRemainsDuration, formatKeySkillType, uiTextTitle, uiTextDescription,
                                   uiTextLevel, uiTextSkillType, uiTextCoolDownDuration, uiTextCoolDownRemainsDuration,
                                   imageIcon, imageCoolDownGage, countDownObjects, noCountDownObjects,
                                   uiTextIncreaseMaxMember, uiTextIncreaseExpGainPercentage,
                                   uiTextIncreaseSoftCurrencyGainPercentage, uiTextIncreaseShareExpGainPercentage,
                                   uiTextIncreaseShareSoftCurrencyGainPercentage, uiTextDecreaseExpLostPercentage,
                                   uiSkillBuff, showBuff, onSetLevelZeroData, onSetNonLevelZeroData, onAbleToLevelUp,
                                   onUnableToLevelUp, onAbleToUse, onUnableToUse, onMaxedLevel, onNotMaxedLevel,
                                   uiNextLevelSkill),
                            METHODS(OnClickAdd, OnClickUse));
DESCRIBE(Korvane::UIGuildSkills, Korvane::UIBase, FIELDS(listEmptyObject, uiDialog, uiPrefab, uiContainer));
DESCRIBE(Korvane::UIGuildSkillDragHandler, Korvane::UIDragHandler, FIELDS(requireDropArea, enableUnassignHotkeyAction));

namespace Korvane {

namespace ui_guild_skill_cpp {

void SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

/// A bonus label shows only a value that is not 0.
template <class Value>
void Bonus(const Engine::Ref<TextWrapper>& label, UIFormatKeys key, Value value, bool whole)
{
    const UILocaleKeySetting format{key};
    // The flag picks the number format: true prints a whole number, as for the member count, and
    // false prints through N2, as for the percentages. Callers pass 0 when there is no skill, so
    // such an entry shows no bonus labels.
    FormattedLabel::Show(
        label, value != 0, format,
        whole ? FormattedLabel::N0(static_cast<std::int32_t>(value)) : FormattedLabel::N2(static_cast<double>(value)));
}

// False when no character is being played; otherwise the character's id is compared through the
// guild.
bool IsPlayingCharacterGuildLeader(const GuildData& guild)
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    return playing && guild.IsLeader(playing->Id());
}

}  // namespace ui_guild_skill_cpp

// Takes the remaining time from the playing character's skill usages once the local countdown has
// run out. While it is positive, Update does the counting and the stored value is not read, so
// refreshes do not make the display jump.
void UIGuildSkill::UpdateCoolDownRemainsDuration(float diffToChangeRemainsDuration)
{
    if (_coolDownRemainsDuration > 0)
        return;
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    if (!playing || !GuildSkill())
        return;
    const std::int32_t index =
        CharacterDataExtensions::IndexOfSkillUsage(*playing, SkillUsageType::GuildSkill, GuildSkill()->DataId());
    if (index >= 0) {
        const float remains = playing->SkillUsages().Get(index).coolDownRemainsDuration;
        // With a local value of 0, the threshold is the shortest remaining time worth taking over.
        // If 0.6 seconds are left, the 1.0 passed by UpdateData leaves the countdown at 0, while
        // the 0.0 passed by UpdateUI starts it at 0.6.
        if (std::fabs(remains - _coolDownRemainsDuration) > diffToChangeRemainsDuration) {
            _coolDownRemainsDuration = remains;
            return;
        }
    }
    // Reached when the character has no usage record for this skill or the difference is within
    // the threshold.
    _coolDownRemainsDuration = 0;
}

// Rewrites what depends on the skill and level. The skill can be null, as for a listed id that is
// not among the known guild skills; then the unknown texts are used, the bonuses are 0, and the
// buff and next-level views are hidden.
void UIGuildSkill::UpdateData()
{
    using namespace ui_guild_skill_cpp;
    UpdateCoolDownRemainsDuration(1.0f);
    const Engine::Ref<Korvane::GuildSkill>& skill = GuildSkill();
    const std::int32_t level = Level();
    // One of the two events fires on every data refresh, even when the level has not changed, so
    // listeners have to tolerate repeats.
    if (level < 1)
        onSetLevelZeroData.Invoke();
    else
        onSetNonLevelZeroData.Invoke();
    FormattedLabel::Set(uiTextTitle, formatKeyTitle, skill ? skill->Title() : LanguageManager::GetUnknowTitle());
    FormattedLabel::Set(uiTextDescription, formatKeyDescription,
                        skill ? skill->Description() : LanguageManager::GetUnknowDescription());
    FormattedLabel::Set(uiTextLevel, formatKeyLevel, FormattedLabel::N0(level));
    UIComponentExtensions::SetImageGameDataIcon(imageIcon, Engine::Ref<BaseGameData>(skill));
    // Without a skill there is no type to name, so the label is switched off instead of keeping an
    // earlier text.
    FormattedLabel::SetActive(uiTextSkillType, static_cast<bool>(skill));
    if (skill)
        FormattedLabel::Set(
            uiTextSkillType, formatKeySkillType,
            LanguageManager::GetText(KeyName(skill->IsActive() ? UISkillTypeKeys::UI_SKILL_TYPE_ACTIVE
                                                               : UISkillTypeKeys::UI_SKILL_TYPE_PASSIVE)));
    Bonus(uiTextIncreaseMaxMember, UIFormatKeys::UI_FORMAT_INCREASE_MAX_MEMBER,
          skill ? skill->GetIncreaseMaxMember(level) : 0, true);
    Bonus(uiTextIncreaseExpGainPercentage, UIFormatKeys::UI_FORMAT_INCREASE_EXP_GAIN_PERCENTAGE,
          skill ? skill->GetIncreaseExpGainPercentage(level) : 0.0f, false);
    Bonus(uiTextIncreaseSoftCurrencyGainPercentage, UIFormatKeys::UI_FORMAT_INCREASE_SOFT_CURRENCY_GAIN_PERCENTAGE,
          skill ? skill->GetIncreaseSoftCurrencyGainPercentage(level) : 0.0f, false);
    Bonus(uiTextIncreaseShareExpGainPercentage, UIFormatKeys::UI_FORMAT_INCREASE_SHARE_EXP_GAIN_PERCENTAGE,
          skill ? skill->GetIncreaseShareExpGainPercentage(level) : 0.0f, false);
    Bonus(uiTextIncreaseShareSoftCurrencyGainPercentage,
          UIFormatKeys::UI_FORMAT_INCREASE_SHARE_SOFT_CURRENCY_GAIN_PERCENTAGE,
          skill ? skill->GetIncreaseShareSoftCurrencyGainPercentage(level) : 0.0f, false);
    Bonus(uiTextDecreaseExpLostPercentage, UIFormatKeys::UI_FORMAT_DECREASE_EXP_PENALTY_PERCENTAGE,
          skill ? skill->GetDecreaseExpLostPercentage(level) : 0.0f, false);
    if (uiSkillBuff) {
        // An active skill shows its buff in any case, a passive one only with showBuff set.
        if (skill && (skill->IsActive() || showBuff)) {
            uiSkillBuff->Show();
            uiSkillBuff->SetData(UIBuffData(&skill->buff, level));
        } else {
            uiSkillBuff->Hide();
        }
    }
    // The nested view is another UIGuildSkill that gets the same skill one level higher, so it
    // shows the bonuses of that level. At level 3 of 5 it shows level 4; at level 5 the test 6 <=
    // 5 fails and it is hidden.
    if (uiNextLevelSkill) {
        if (skill && level + 1 <= skill->maxLevel) {
            uiNextLevelSkill->SetData(UIGuildSkillData{skill, level + 1});
            uiNextLevelSkill->Show();
        } else {
            uiNextLevelSkill->Hide();
        }
    }
}

// Raises one event from each of three pairs on every run and does not remember the last state, so
// a listener may hear the same event many times in a row.
void UIGuildSkill::UpdateUI()
{
    UpdateCoolDownRemainsDuration(0.0f);
    const Engine::Ref<Korvane::GuildSkill>& skill = GuildSkill();
    const bool hasCharacter = static_cast<bool>(GameInstance::PlayingCharacter());
    const std::shared_ptr<GuildData>& guild = GameInstance::JoinedGuild();
    // All conditions have to hold together: a character, a skill below its maximum, a joined guild
    // led by that character, and at least one skill point. Level 0 passes, so a skill can get its
    // first level, while level 5 of 5 fails even with points left.
    const bool canLevelUp = hasCharacter && skill && Level() < skill->maxLevel && guild &&
                            ui_guild_skill_cpp::IsPlayingCharacterGuildLeader(*guild) && guild->skillPoint > 0;
    (canLevelUp ? onAbleToLevelUp : onUnableToLevelUp).Invoke();
    // A running cool down plays no part in this test; it is shown by the labels, gauge and objects
    // that Update drives.
    const bool canUse = hasCharacter && skill && skill->IsActive() && Level() > 0;
    (canUse ? onAbleToUse : onUnableToUse).Invoke();
    // Without a skill this is false, so onNotMaxedLevel fires for an empty entry.
    const bool maxed = skill && Level() >= skill->maxLevel;
    (maxed ? onMaxedLevel : onNotMaxedLevel).Invoke();
}

void UIGuildSkill::Update()
{
    SelectionEntryBase::Update();
    // Stops at exactly 0, so the labels and gauge do not see a negative time. Reaching 0 also lets
    // UpdateCoolDownRemainsDuration read the character's value again.
    if (_coolDownRemainsDuration > 0) {
        _coolDownRemainsDuration -= Engine::Time::DeltaTime();
        if (_coolDownRemainsDuration < 0)
            _coolDownRemainsDuration = 0;
    }
    const Engine::Ref<Korvane::GuildSkill>& skill = GuildSkill();
    const bool isActive = skill && skill->IsActive();
    const float duration = skill ? skill->GetCoolDownDuration(Level()) : 0.0f;
    // Both cool down labels need an active skill, so a passive one shows neither, whatever
    // duration its data gives.
    FormattedLabel::Show(uiTextCoolDownDuration, isActive && duration > 0, formatKeyCoolDownDuration,
                         FormattedLabel::N0(static_cast<double>(duration)));
    FormattedLabel::Show(uiTextCoolDownRemainsDuration, isActive && _coolDownRemainsDuration > 0,
                         formatKeyCoolDownRemainsDuration,
                         FormattedLabel::N0(static_cast<double>(_coolDownRemainsDuration)));
    if (imageCoolDownGage) {
        // The duration test prevents a division by zero. With 3 of 12 seconds left the gauge is
        // filled to 0.25, and at 0 its object is switched off.
        const float fill = skill && duration > 0 ? _coolDownRemainsDuration / duration : 0.0f;
        imageCoolDownGage->SetFillAmount(fill);
        imageCoolDownGage->Owner().SetActive(fill > 0);
    }
    // The two conditions are opposites, so one group is switched on and the other off in each
    // frame.
    ui_guild_skill_cpp::SetAll(countDownObjects, _coolDownRemainsDuration > 0);
    ui_guild_skill_cpp::SetAll(noCountDownObjects, _coolDownRemainsDuration <= 0);
}

// Sends just the skill's id; the level shown here is not changed. UIGuildSkills rebuilds its
// entries on a guild update, which is how a new level reaches a listed view.
void UIGuildSkill::OnClickAdd()
{
    if (!GameInstance::JoinedGuild() || !GuildSkill())
        return;
    RequestIncreaseGuildSkillLevelMessage request;
    request.dataId = GuildSkill()->DataId();
    // The empty callback means that this view takes no step of its own on the answer.
    SocialRequest::Send(GameInstance::ClientGuildHandlers(), &IClientGuildHandlers::RequestIncreaseGuildSkillLevel,
                        request, &ClientGuildActions::ResponseIncreaseGuildSkillLevel, {}, false);
}

// Does nothing without a guild, a skill or a player entity. The countdown is not started here; a
// later refresh picks it up from the character's skill usages.
void UIGuildSkill::OnClickUse()
{
    if (!GameInstance::JoinedGuild() || !GuildSkill())
        return;
    if (const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity())
        entity->CallCmdUseGuildSkill(GuildSkill()->DataId());
}

// A null skill hides the view and leaves its data and drag handler as they were. Otherwise the
// data is set before showing, so the view does not appear with the previous skill.
void UIGuildSkill::ShowForHotkey(const Engine::Ref<Korvane::GuildSkill>& guildSkill, std::int32_t level,
                                 const Engine::Ref<UICharacterHotkey>& slot)
{
    if (!guildSkill) {
        Hide();
        return;
    }
    SetData(UIGuildSkillData{guildSkill, level});
    Show();
    // Tells the handler which slot the skill sits in. A drag then counts as coming from a hotkey,
    // and OnEndDrag can clear that slot.
    if (const Engine::Ref<UIGuildSkillDragHandler> drag = Owner().GetComponentInChildren<UIGuildSkillDragHandler>(true))
        drag->SetupForHotkey(slot);
}

// Offers the skill as a choice in the assigner. The selection manager lives on the assigner's
// object and is added if missing, so all views shown for one assigner share it and its single
// selection.
void UIGuildSkill::ShowForAssigner(const Engine::Ref<Korvane::GuildSkill>& guildSkill, std::int32_t level,
                                   const Engine::Ref<UICharacterHotkeyAssigner>& assigner)
{
    if (!guildSkill || !assigner) {
        Hide();
        return;
    }
    _hotkeyAssigner = assigner;
    const Engine::Ref<UIGuildSkillSelectionManager> selection =
        GenericUtils::GetOrAddComponent<UIGuildSkillSelectionManager>(&assigner->Owner());
    selection->selectionMode = UISelectionMode::SelectSingle;
    // Removed before it is added because the view can be shown again for the same assigner; a
    // second subscription would report one choice twice.
    selection->eventOnSelect.RemoveListener(*this, &UIGuildSkill::OnChosenForHotkey);
    selection->eventOnSelect.AddListener(*this, &UIGuildSkill::OnChosenForHotkey);
    SetData(UIGuildSkillData{guildSkill, level});
    Show();
    const Engine::Ref<UIGuildSkill> self(*this);
    // The manager outlives a single showing, so a view that is already registered is not added
    // again.
    if (!selection->Contains(self))
        selection->Add(self);
}

// Every view in the assigner listens to the same manager and also hears of the others' choices.
// Comparing with this lets only the chosen view pass its skill on.
void UIGuildSkill::OnChosenForHotkey(Engine::Ref<UIGuildSkill> ui)
{
    if (ui.Get() == this && _hotkeyAssigner)
        _hotkeyAssigner->OnSelectGuildSkill(GuildSkill());
}

// A positive leftover would keep UpdateCoolDownRemainsDuration from reading the character when the
// view is enabled again, and the countdown would go on from an outdated time.
void UIGuildSkill::OnDisable()
{
    SelectionEntryBase::OnDisable();
    _coolDownRemainsDuration = 0;
}

void UIGuildSkill::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    // Iterates over the addresses of the fields, so that the members themselves are reset and not
    // copies of them.
    for (Engine::Ref<TextWrapper>* label :
         {&uiTextTitle, &uiTextDescription, &uiTextLevel, &uiTextSkillType, &uiTextCoolDownDuration,
          &uiTextCoolDownRemainsDuration, &uiTextIncreaseMaxMember, &uiTextIncreaseExpGainPercentage,
          &uiTextIncreaseSoftCurrencyGainPercentage, &uiTextIncreaseShareExpGainPercentage,
          &uiTextIncreaseShareSoftCurrencyGainPercentage, &uiTextDecreaseExpLostPercentage})
        *label = nullptr;
    imageIcon = nullptr;
    imageCoolDownGage = nullptr;
    countDownObjects.clear();
    noCountDownObjects.clear();
    uiSkillBuff = nullptr;
    for (Engine::AuthoredEvent<>* event :
         {&onSetLevelZeroData, &onSetNonLevelZeroData, &onAbleToLevelUp, &onUnableToLevelUp, &onAbleToUse,
          &onUnableToUse, &onMaxedLevel, &onNotMaxedLevel})
        event->RemoveAllListeners();
    uiNextLevelSkill = nullptr;
}

// The list uses the object that owns the prefab component as its template. Prefab and container
// are passed on at creation, so they have to be assigned before the first call.
Engine::Ref<UIList> UIGuildSkills::CacheList()
{
    if (!_cacheList) {
        UIList& list = Owner().AddComponent<UIList>();
        list.uiPrefab = uiPrefab ? Engine::Ref<Engine::SceneObject>(uiPrefab->Owner()) : nullptr;
        list.uiContainer = uiContainer;
        _cacheList = Engine::RefTo(list);
    }
    return _cacheList;
}

// Reuses a manager placed on the object beforehand and adds one otherwise, so the result is not
// null-tested by the callers below.
Engine::Ref<UIGuildSkillSelectionManager> UIGuildSkills::CacheSelectionManager()
{
    if (!_cacheSelectionManager) {
        _cacheSelectionManager = Owner().GetComponent<UIGuildSkillSelectionManager>();
        if (!_cacheSelectionManager)
            _cacheSelectionManager = Engine::RefTo(Owner().AddComponent<UIGuildSkillSelectionManager>());
    }
    return _cacheSelectionManager;
}

// Without a guild an empty vector is passed on, which leads to the empty-list branch of the
// overload. The local vector keeps the span's data alive for the whole call.
void UIGuildSkills::UpdateData()
{
    const std::shared_ptr<GuildData>& guild = GameInstance::JoinedGuild();
    const std::vector<std::pair<std::int32_t, std::int32_t>> levels =
        guild ? guild->GetSkillLevels() : std::vector<std::pair<std::int32_t, std::int32_t>>();
    UpdateData(levels);
}

// Each pair holds a skill's data id and its level. Entries are built anew for every call, so the
// old selection and registrations are dropped first, in that order, while the manager still knows
// the selected entry.
void UIGuildSkills::UpdateData(std::span<const std::pair<std::int32_t, std::int32_t>> skillLevels)
{
    const Engine::Ref<UIGuildSkillSelectionManager> manager = CacheSelectionManager();
    manager->DeselectSelectedUI();
    manager->Clear();
    // Nothing to list: the dialog and old entries are hidden, the placeholder is shown, and
    // Generate is not reached.
    if (skillLevels.empty()) {
        if (uiDialog)
            uiDialog->Hide();
        CacheList()->HideAll();
        if (listEmptyObject)
            listEmptyObject->SetActive(true);
        return;
    }
    if (listEmptyObject)
        listEmptyObject->SetActive(false);
    CacheList()->Generate(skillLevels, [&](int, const std::pair<std::int32_t, std::int32_t>& pair,
                                           const Engine::Ref<Engine::SceneObject>& object) {
        const Engine::Ref<UIGuildSkill> entry = object ? object->GetComponent<UIGuildSkill>() : nullptr;
        if (!entry)
            return;
        // An id that is not among the known skills still gets an entry, with a null skill and its
        // level; UIGuildSkill::UpdateData then shows the unknown title and description.
        const auto found = GameInstance::GuildSkills().find(pair.first);
        entry->SetData(UIGuildSkillData{
            found != GameInstance::GuildSkills().end() ? found->second : Engine::Ref<GuildSkill>(), pair.second});
        entry->Show();
        manager->Add(entry);
    });
}

// Connects the selection to the dialog and then loads the list, because guild updates that came
// while it was disabled were not heard.
void UIGuildSkills::OnEnable()
{
    UIBase::OnEnable();
    const Engine::Ref<UIGuildSkillSelectionManager> manager = CacheSelectionManager();
    manager->selectionMode = UISelectionMode::SelectSingle;
    UIListDetailDialog::Listen(*this, manager->eventOnSelected, &UIGuildSkills::OnSelect, manager->eventOnDeselected,
                               &UIGuildSkills::OnDeselect, uiDialog, &UIGuildSkills::OnDialogHide);
    UpdateData();
    // Removing first keeps one subscription however often the list is enabled; with two, each
    // guild update would rebuild the list twice.
    ClientGuildActions::onNotifyGuildUpdated().RemoveListener(*this, &UIGuildSkills::OnGuildUpdated);
    ClientGuildActions::onNotifyGuildUpdated().AddListener(*this, &UIGuildSkills::OnGuildUpdated);
}

// The arguments are not needed, since UpdateData reads the joined guild itself. Any kind of update
// rebuilds the whole list and so also drops the current selection.
void UIGuildSkills::OnGuildUpdated(UpdateGuildMessage::UpdateType, const std::shared_ptr<GuildData>&)
{
    UpdateData();
}

void UIGuildSkills::OnDisable()
{
    UIBase::OnDisable();
    if (uiDialog)
        uiDialog->onHide.RemoveListener(*this, &UIGuildSkills::OnDialogHide);
    CacheSelectionManager()->DeselectSelectedUI();
    // The notification does not belong to this object, so the listener has to be taken off here;
    // otherwise a disabled list would go on rebuilding itself.
    ClientGuildActions::onNotifyGuildUpdated().RemoveListener(*this, &UIGuildSkills::OnGuildUpdated);
}

void UIGuildSkills::OnDestroy()
{
    UIBase::OnDestroy();
    listEmptyObject = nullptr;
    uiDialog = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
    _cacheList = nullptr;
    _cacheSelectionManager = nullptr;
}

// Closing the dialog by any route clears the selection, so no entry stays marked without its
// detail view.
void UIGuildSkills::OnDialogHide()
{
    CacheSelectionManager()->DeselectSelectedUI();
}

void UIGuildSkills::OnSelect(Engine::Ref<UIGuildSkill> ui)
{
    if (!uiDialog || !ui)
        return;
    // Set before the data and Show, so the dialog already knows the list's manager when it opens.
    uiDialog->selectionManager = Engine::Ref<UISelectionManager<>>(*CacheSelectionManager());
    uiDialog->SetData(ui->Data());
    uiDialog->Show();
}

void UIGuildSkills::OnDeselect(Engine::Ref<UIGuildSkill>)
{
    UIListDetailDialog::HideDeselected(*this, uiDialog, &UIGuildSkills::OnDialogHide);
}

// Looks on the handler's own object first and then among its parents. A failed search is not
// remembered, so the next call tries again.
Engine::Ref<UIGuildSkill> UIGuildSkillDragHandler::CacheUI()
{
    if (!_cacheUI) {
        _cacheUI = GetComponent<UIGuildSkill>();
        if (!_cacheUI)
            _cacheUI = Owner().GetComponentInParent<UIGuildSkill>(true);
    }
    return _cacheUI;
}

// The location decides which of the two references counts. A slot kept from an earlier
// SetupForHotkey may remain, but CanDrag and DraggedFromHotkey ignore it from here on.
void UIGuildSkillDragHandler::SetupForSkills(const Engine::Ref<UIGuildSkill>& uiGuildSkill)
{
    _location = SourceLocation::Skills;
    _uiSkill = uiGuildSkill;
}

void UIGuildSkillDragHandler::SetupForHotkey(const Engine::Ref<UICharacterHotkey>& uiGuildHotkey)
{
    _location = SourceLocation::Hotkey;
    _uiHotkey = uiGuildHotkey;
}

// A drag needs the reference that matches the location: the skill view for a list, the slot for a
// hotkey. A handler whose matching reference is null cannot be dragged.
bool UIGuildSkillDragHandler::CanDrag() const
{
    return _location == SourceLocation::Skills ? static_cast<bool>(_uiSkill) : static_cast<bool>(_uiHotkey);
}

// Being const, this cannot call CacheUI, so it uses the view that an earlier call such as Start
// has found, then the one from SetupForSkills. Without either, the result is null.
Engine::Ref<GuildSkill> UIGuildSkillDragHandler::DraggedGuildSkill() const
{
    const Engine::Ref<UIGuildSkill> view = _cacheUI ? _cacheUI : _uiSkill;
    return view ? view->GuildSkill() : Engine::Ref<GuildSkill>();
}

// Null for a drag out of a skill list, which lets a receiver tell the two sources apart.
Engine::Ref<UICharacterHotkey> UIGuildSkillDragHandler::DraggedFromHotkey() const
{
    return _location == SourceLocation::Hotkey ? _uiHotkey : Engine::Ref<UICharacterHotkey>();
}

// The view's root becomes the transform to drag, so the whole entry moves and not just the
// handler's object. It is set before the base Start runs; without a view or root, rootTransform
// stays as it was.
void UIGuildSkillDragHandler::Start()
{
    if (const Engine::Ref<UIGuildSkill> view = CacheUI())
        if (const Engine::Ref<Engine::SceneObject>& viewRoot = view->CacheRoot())
            rootTransform = Engine::Ref<Engine::Transform>(viewRoot->GetTransform());
    UIDragHandler::Start();
}

// Clears the hotkey slot when its skill is dragged out and released where nothing accepted it.
void UIGuildSkillDragHandler::OnEndDrag(Engine::PointerEventData& eventData)
{
    // Read before the base handler runs, so the test below sees the state in which the drag ended,
    // whatever the base call does to it.
    const bool wasScrolling = IsScrolling();
    UIDragHandler::OnEndDrag(eventData);
    // Each condition alone keeps the assignment: a scroll gesture, a drop that was accepted, a
    // missing source, a required drop area, the action being switched off, or a drag that came
    // from a skill list.
    if (wasScrolling || IsDropped() || !CanDrag() || requireDropArea || !enableUnassignHotkeyAction ||
        _location != SourceLocation::Hotkey)
        return;
    if (_uiHotkey)
        if (const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity())
            entity->UnAssignHotkey(_uiHotkey->hotkeyId());
}

void UIGuildSkillDragHandler::OnDestroy()
{
    UIDragHandler::OnDestroy();
    _uiSkill = nullptr;
    _uiHotkey = nullptr;
    _cacheUI = nullptr;
}

}  // namespace Korvane
