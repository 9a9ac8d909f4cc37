/*
 * Loads guild activity figures from the web service and writes them into labels, in two ways. The
 * panels ask the service on every refresh and keep nothing. The add-ons sit beside a host view,
 * follow its data event, and go through RefreshAddOn, which shows a fresh cached record or starts
 * LoadAddOn to fetch, show and store one. Each add-on class shares one cache among its instances,
 * emptied by Reset. Answers arrive after the caller has moved on, so each load checks that its
 * view is still there before touching labels.
 */
#include "client/ui/mmo/ui_guild_activity.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/social/ui_guild_list.h"
#include "client/ui/social/ui_guild_roles.h"
#include "client/ui/social/ui_guild_skill.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/character/social_messages.h"
#include "game/data/skills/guild_skill.h"
#include "game/instance/game_instance.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/guild_request_records.h"
#include "game/rules/social_character_data.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/mmo/rooms/base_room_manager.h"

DESCRIBE(Korvane::MMO::UICharacterGuildActivity, Korvane::UIBase,
         FIELDS(formatKeySharedGuildExp, formatKeyGuildContribution, formatKeyGuildFund, uiTextSharedGuildExp,
                uiTextGuildContribution, uiTextGuildFund),
         METHODS(Refesh));
DESCRIBE(Korvane::MMO::UIGuildActivity, Korvane::UIBase,
         FIELDS(formatKeyGuildContribution, formatKeyGuildFund, uiTextGuildContribution, uiTextGuildFund),
         METHODS(Refesh));
namespace Korvane::MMO::ui_guild_activity_cpp {
using CharacterPatch = UIGuildCharacterActivityPatch::GuildActivityPatch;
using ListEntryPatch = UIGuildListEntryActivityPatch::GuildActivityPatch;
using SkillPatch = UIGuildSkillLevelUpRequirementPatch::GuildActivityPatch;
}  // namespace Korvane::MMO::ui_guild_activity_cpp

// The aliases above are needed because the commas of the template argument list would split the
// base class into several macro arguments. The lifetime is described once on each base, and the
// add-ons below name that base as their parent.
DESCRIBE(Korvane::MMO::ui_guild_activity_cpp::CharacterPatch, Engine::Component, FIELDS(cacheExpireDuration));
DESCRIBE(Korvane::MMO::ui_guild_activity_cpp::ListEntryPatch, Engine::Component, FIELDS(cacheExpireDuration));
DESCRIBE(Korvane::MMO::ui_guild_activity_cpp::SkillPatch, Engine::Component, FIELDS(cacheExpireDuration));
DESCRIBE(Korvane::MMO::UIGuildCharacterActivityPatch, Korvane::MMO::ui_guild_activity_cpp::CharacterPatch,
         FIELDS(formatKeySharedGuildExp, formatKeyGuildContribution, formatKeyGuildFund, uiTextSharedGuildExp,
                uiTextGuildContribution, uiTextGuildFund));
DESCRIBE(Korvane::MMO::UIGuildListEntryActivityPatch, Korvane::MMO::ui_guild_activity_cpp::ListEntryPatch,
         FIELDS(formatKeyGuildContribution, formatKeyGuildFund, uiTextGuildContribution, uiTextGuildFund));
DESCRIBE(Korvane::MMO::UIGuildSkillLevelUpRequirementPatch, Korvane::MMO::ui_guild_activity_cpp::SkillPatch,
         FIELDS(formatKeyRequiredSkillPoint, formatKeyRequiredGuildFund, uiTextRequiredSkillPoint,
                uiTextRequiredGuildFund));

namespace Korvane::MMO {

namespace ui_guild_activity_cpp {

using Activity = GuildActivityRestClient;

// Null when there is no client instance; callers test for it and then leave their labels as they
// are.
Engine::Ref<GuildActivityRestClient> Client()
{
    const Engine::Ref<MMOClientInstance> instance = MMOClientInstance::Singleton();
    return instance ? instance->GuildActivityRestClient() : nullptr;
}

/// The answer's record whatever its status; a blank one when the body held none.
template <class T>
T RecordOf(const BaseMMORestClient::Result<T>& result)
{
    return result.HasContent() ? result.Content() : T{};
}

template <class T>
T RecordUnlessError(const BaseMMORestClient::Result<T>& result)
{
    // Differs from RecordOf when an error comes with a readable body: if that body held a fund of
    // 500, RecordOf would give 500 while this gives a blank record. The panels use this one, the
    // add-ons the other.
    return RestRecords::IsError(result) ? T{} : RecordOf(result);
}

/// Shows and caches an add-on's answer; the labels only while the add-on still shows the key it asked for.
template <class Patch, class Key, class Record>
Engine::Task<> LoadAddOn(Engine::Ref<Patch> patch, Key key, Engine::Task<BaseMMORestClient::Result<Record>> request)
{
    // Patch, key and request are taken by value because the coroutine goes on after RefreshAddOn
    // has returned; references to its locals would dangle here.
    const BaseMMORestClient::Result<Record> result = co_await std::move(request);
    const Record record = RecordOf(result);
    // During the wait the add-on may have been destroyed, or its entry reused. If guild 7 was
    // asked for and the entry now shows guild 9, the labels stay untouched and the answer is still
    // stored under 7 for the next entry that needs it.
    if (patch && patch->ShowsKey(key))
        patch->UpdateUI(record);
    // Stamped on arrival, not when the request was sent, so a slow call does not shorten the life
    // of its entry.
    Patch::Loaded().Store(key, record, Engine::Time::UnscaledSeconds());
}

/// An add-on's refresh: the cached record while it is fresh (and not forced), else a new request.
template <class Patch, class Key, class Ask>
void RefreshAddOn(Patch& patch, const Key& key, bool force, Ask ask)
{
    // Must be the same clock that LoadAddOn stamps entries with. With the default 60 seconds, a
    // record stored at 100 is still shown at 159 and is asked for again from 160 on.
    const double now = Engine::Time::UnscaledSeconds();
    if (const auto cached = Patch::Loaded().Fresh(key, force, patch.cacheExpireDuration, now)) {
        patch.UpdateUI(*cached);
        return;
    }
    // The load is detached, so the labels keep their previous text until the answer arrives. The
    // add-on is passed as a Ref, which the coroutine tests before use.
    if (const Engine::Ref<GuildActivityRestClient> client = Client())
        LoadAddOn(Engine::RefTo(patch), key, ask(*client)).Forget();
}

void Reset()
{
    // The caches are function statics that outlive the views and scenes using them, so their
    // entries have to be dropped explicitly. A new add-on class needs its own line here.
    UIGuildCharacterActivityPatch::Loaded().Clear();
    UIGuildListEntryActivityPatch::Loaded().Clear();
    UIGuildSkillLevelUpRequirementPatch::Loaded().Clear();
}

// Constructing this object during static initialisation is what registers Reset; no other code
// here calls it.
const Engine::ProcessReset::Registration registration{"guild activity caches", &Reset};

/// The host view on the add-on's object, with the add-on listening to its data.
template <class Host, class Patch>
Engine::Ref<Host> BindHost(Patch& patch)
{
    Engine::Ref<Host> host = patch.Owner().template GetComponent<Host>();
    if (host) {
        // Removing before adding keeps a single subscription if the same add-on is bound twice;
        // otherwise one data change would refresh it twice.
        host->onUpdateData.RemoveListener(patch, &Patch::OnUpdateData);
        host->onUpdateData.AddListener(patch, &Patch::OnUpdateData);
    }
    // May be null when the object has no such view. The add-on then has no key to show, and its
    // refreshes end early.
    return host;
}

template <class Host, class Patch>
void UnbindHost(const Engine::Ref<Host>& host, Patch& patch)
{
    if (host)
        host->onUpdateData.RemoveListener(patch, &Patch::OnUpdateData);
}

}  // namespace ui_guild_activity_cpp

template <class Self, class Host, class KeyType, class Record>
bool GuildActivityPatch<Self, Host, KeyType, Record>::ShowsKey(const KeyType& key) const
{
    // The liveness test comes first because Key reads the host. For the skill add-on Key is
    // optional, and an empty optional equals no string, so an entry without a skill matches no
    // answer.
    return IsAlive() && static_cast<const Self&>(*this).Key() == key;
}

template <class Self, class Host, class KeyType, class Record>
void GuildActivityPatch<Self, Host, KeyType, Record>::Awake()
{
    // The cast to Self lets BindHost subscribe the derived class's own OnUpdateData, whose
    // parameter type differs per host.
    _source = ui_guild_activity_cpp::BindHost<Host>(static_cast<Self&>(*this));
}

template <class Self, class Host, class KeyType, class Record>
void GuildActivityPatch<Self, Host, KeyType, Record>::OnEnable()
{
    // Not forced, so switching a list off and on within the cache lifetime sends no new requests.
    static_cast<Self&>(*this).Refesh(false);
}

template <class Self, class Host, class KeyType, class Record>
void GuildActivityPatch<Self, Host, KeyType, Record>::OnDestroy()
{
    // Unbinding needs the host, so the reference is cleared only afterwards.
    ui_guild_activity_cpp::UnbindHost(_source, static_cast<Self&>(*this));
    _source = nullptr;
}

// The member bodies above are visible only in this source file, so the three variants are
// instantiated here for the linker. Another add-on built on the template needs a line of its own,
// placed after those definitions.
template class GuildActivityPatch<UIGuildCharacterActivityPatch, UIGuildCharacter, std::string,
                                  GuildActivityRestClient::CharacterGuildActivityDto>;
template class GuildActivityPatch<UIGuildListEntryActivityPatch, UIGuildListEntry, std::int32_t,
                                  GuildActivityRestClient::GuildActivityDto>;
template class GuildActivityPatch<UIGuildSkillLevelUpRequirementPatch, UIGuildSkill, std::string,
                                  GuildActivityRestClient::GuildSkillLevelUpRequirement>;

void UICharacterGuildActivity::OnEnable()
{
    UIBase::OnEnable();
    Refesh();
}

void UICharacterGuildActivity::Refesh()
{
    if (const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter())
        Load(character->Id()).Forget();
}

// The id is taken by value: the coroutine frame then owns it for the whole request, even if the
// playing character changes meanwhile.
Engine::Task<> UICharacterGuildActivity::Load(std::string characterId)
{
    const Engine::Ref<GuildActivityRestClient> client = ui_guild_activity_cpp::Client();
    if (!client)
        co_return;
    const auto result = co_await client->GetCharacterGuildActivity(characterId);
    // The panel may have been destroyed during the request, and its labels may be written only
    // while it lives.
    if (IsAlive())
        UpdateUI(ui_guild_activity_cpp::RecordUnlessError(result));
}

void UICharacterGuildActivity::UpdateUI(const GuildActivityRestClient::CharacterGuildActivityDto& record)
{
    FormattedLabel::Set(uiTextSharedGuildExp, formatKeySharedGuildExp, FormattedLabel::N0(record.sharedGuildExp));
    FormattedLabel::Set(uiTextGuildContribution, formatKeyGuildContribution,
                        FormattedLabel::N0(record.guildContribution));
    FormattedLabel::Set(uiTextGuildFund, formatKeyGuildFund, FormattedLabel::N0(record.guildFund));
}

void UIGuildActivity::OnEnable()
{
    UIBase::OnEnable();
    Refesh();
}

void UIGuildActivity::Refesh()
{
    // The guild id is passed on unchecked, so 0 is asked for too, whereas the list entry add-on
    // skips ids that are not positive.
    if (const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter())
        Load(character->GuildId()).Forget();
}

Engine::Task<> UIGuildActivity::Load(std::int32_t guildId)
{
    const Engine::Ref<GuildActivityRestClient> client = ui_guild_activity_cpp::Client();
    if (!client)
        co_return;
    const auto result = co_await client->GetGuildActivity(guildId);
    if (!IsAlive())
        co_return;
    const GuildActivityRestClient::GuildActivityDto record = ui_guild_activity_cpp::RecordUnlessError(result);
    FormattedLabel::Set(uiTextGuildContribution, formatKeyGuildContribution,
                        FormattedLabel::N0(record.guildContribution));
    FormattedLabel::Set(uiTextGuildFund, formatKeyGuildFund, FormattedLabel::N0(record.guildFund));
}

void UIGuildCharacterActivityPatch::OnUpdateData(const SocialCharacterData&)
{
    // The event's argument is not used, because Key reads the host's Data. The host must therefore
    // hold its new data before it raises the event.
    Refesh(false);
}

std::string UIGuildCharacterActivityPatch::Key() const
{
    return _source ? _source->Data().id : std::string();
}

void UIGuildCharacterActivityPatch::Refesh(bool force)
{
    const std::string key = Key();
    // Covers both an add-on without a host, whose key is empty, and an entry not yet filled with a
    // member.
    if (IsBlank(key))
        return;
    ui_guild_activity_cpp::RefreshAddOn(
        *this, key, force, [key](GuildActivityRestClient& client) { return client.GetCharacterGuildActivity(key); });
}

void UIGuildCharacterActivityPatch::UpdateUI(const GuildActivityRestClient::CharacterGuildActivityDto& record)
{
    FormattedLabel::Set(uiTextSharedGuildExp, formatKeySharedGuildExp, FormattedLabel::N0(record.sharedGuildExp));
    FormattedLabel::Set(uiTextGuildContribution, formatKeyGuildContribution,
                        FormattedLabel::N0(record.guildContribution));
    FormattedLabel::Set(uiTextGuildFund, formatKeyGuildFund, FormattedLabel::N0(record.guildFund));
}

void UIGuildListEntryActivityPatch::OnUpdateData(const GuildListEntry&)
{
    Refesh(false);
}

std::int32_t UIGuildListEntryActivityPatch::Key() const
{
    // 0 stands for no host and is stopped by the positive-id test in Refesh.
    return _source ? _source->Data().Id : 0;
}

void UIGuildListEntryActivityPatch::Refesh(bool force)
{
    const std::int32_t key = Key();
    if (key <= 0)
        return;
    ui_guild_activity_cpp::RefreshAddOn(
        *this, key, force, [key](GuildActivityRestClient& client) { return client.GetGuildActivity(key); });
}

void UIGuildListEntryActivityPatch::UpdateUI(const GuildActivityRestClient::GuildActivityDto& record)
{
    FormattedLabel::Set(uiTextGuildContribution, formatKeyGuildContribution,
                        FormattedLabel::N0(record.guildContribution));
    FormattedLabel::Set(uiTextGuildFund, formatKeyGuildFund, FormattedLabel::N0(record.guildFund));
}

void UIGuildSkillLevelUpRequirementPatch::Awake()
{
    // This override replaces the base version, so the host is bound only through this explicit
    // call.
    GuildActivityPatch::Awake();
    using Self = UIGuildSkillLevelUpRequirementPatch;
    auto& responses = ClientGuildActions::onResponseIncreaseGuildSkillLevel();
    // Same remove-then-add order as for the host, so a repeated Awake leaves one subscription.
    responses.RemoveListener(*this, &Self::ClientGuildActions_onResponseIncreaseGuildSkillLevel);
    responses.AddListener(*this, &Self::ClientGuildActions_onResponseIncreaseGuildSkillLevel);
}

void UIGuildSkillLevelUpRequirementPatch::OnDestroy()
{
    GuildActivityPatch::OnDestroy();
    // The response event is static and not tied to the host, so the base class does not release
    // it; left subscribed, it would keep a listener to a destroyed add-on.
    ClientGuildActions::onResponseIncreaseGuildSkillLevel().RemoveListener(
        *this, &UIGuildSkillLevelUpRequirementPatch::ClientGuildActions_onResponseIncreaseGuildSkillLevel);
}

void UIGuildSkillLevelUpRequirementPatch::OnUpdateData(const UIGuildSkillData&)
{
    Refesh(false);
}

void UIGuildSkillLevelUpRequirementPatch::ClientGuildActions_onResponseIncreaseGuildSkillLevel(
    Engine::ResponseHandlerData&, Engine::ResponseCode, const ResponseIncreaseGuildSkillLevelMessage&)
{
    // The response code is not looked at, so a refused request reloads the panels too. Requirement
    // entries need no forced reload when their host moves to another level, since the level is
    // part of their key.
    RefreshGuildActivityViews(false, false);
}

std::optional<std::string> UIGuildSkillLevelUpRequirementPatch::Key() const
{
    if (!_source || !_source->Data().guildSkill)
        return std::nullopt;
    // Skill "heal" with target level 3 gives "heal_3", so each level of a skill has its own cached
    // cost.
    return Engine::Strings::Format("{0}_{1}", _source->Data().guildSkill->Id(), _source->Data().targetLevel);
}

void UIGuildSkillLevelUpRequirementPatch::Refesh(bool force)
{
    const std::optional<std::string> key = Key();
    if (!key)
        return;
    // A key exists only when both the host and its skill do, which is why they are dereferenced
    // here without another test. The service takes skill and level separately, so the lambda
    // copies both instead of splitting the joined key.
    ui_guild_activity_cpp::RefreshAddOn(
        *this, *key, force,
        [skillId = _source->Data().guildSkill->Id(), level = _source->Data().targetLevel](
            GuildActivityRestClient& client) { return client.GetGuildSkillLevelUpRequirement(skillId, level); });
}

void UIGuildSkillLevelUpRequirementPatch::UpdateUI(const GuildActivityRestClient::GuildSkillLevelUpRequirement& record)
{
    FormattedLabel::Set(uiTextRequiredSkillPoint, formatKeyRequiredSkillPoint,
                        FormattedLabel::N0(record.requiredSkillPoint));
    FormattedLabel::Set(uiTextRequiredGuildFund, formatKeyRequiredGuildFund,
                        FormattedLabel::N0(record.requiredGuildFund));
}

void RefreshGuildActivityViews(bool includeDisabled, bool addOns)
{
    // The view class travels as an empty type_identity value, from which the lambda reads the type
    // to search for. Without includeDisabled, views that are not active and enabled are skipped
    // once more before the call.
    const auto each = [includeDisabled](auto type, auto&& act) {
        for (const auto& view : Engine::FindObjectsOfType<typename decltype(type)::type>(includeDisabled))
            if (view && (includeDisabled || view->IsActiveAndEnabled()))
                act(*view);
    };
    each(std::type_identity<UIGuildActivity>{}, [](UIGuildActivity& view) { view.Refesh(); });
    each(std::type_identity<UICharacterGuildActivity>{}, [](UICharacterGuildActivity& view) { view.Refesh(); });
    if (!addOns)
        return;
    // Forcing makes Fresh return nothing, so each add-on sends a request, and the answer then
    // replaces the cached record and its time. Skill requirement add-ons are not part of this
    // reload.
    each(std::type_identity<UIGuildListEntryActivityPatch>{},
         [](UIGuildListEntryActivityPatch& view) { view.Refesh(true); });
    each(std::type_identity<UIGuildCharacterActivityPatch>{},
         [](UIGuildCharacterActivityPatch& view) { view.Refesh(true); });
}

}  // namespace Korvane::MMO
