/*
 * Connects the IUserWebServices interface to the REST clients that sit as components on linked
 * scene objects. The first link installs one shared Link object, later ones add to its list, and
 * removing the last object uninstalls it. A call through the interface looks up the client it
 * needs in that list, converts its arguments to the client's record and hands both to a static
 * coroutine that awaits the request. When no linked object has the client, the coroutine finishes
 * without a request.
 */
#include "services/rest/user_web_service_link.h"

#include "engine/scene/scene_object.h"
#include "game/character/player_value_records.h"
#include "game/instance/user_web_services.h"
#include "services/rest/mission_rest_client.h"
#include "services/rest/subscription_rest_client.h"
#include "services/rest/user_rest_client.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Korvane {
namespace user_web_service_link_cpp {

class Link : public IUserWebServices {
public:
    // Kept in link order, which decides which object serves when several have the same client.
    std::vector<Engine::Ref<Engine::SceneObject>> objects;

    template <class T>
    Engine::Ref<T> Client() const
    {
        // An entry may be null, so it is tested before its components are asked for. The search
        // ends at the first hit, and an empty reference means that no linked object has such a
        // component.
        for (const Engine::Ref<Engine::SceneObject>& object : objects)
            if (object)
                if (Engine::Ref<T> client = object->GetComponent<T>())
                    return client;
        return {};
    }

    Engine::Task<> ReportTaskProgress(std::string userId, std::string taskType, std::string conditionType,
                                      std::string targetDataId) override
    {
        // This is a plain function, so the client is looked up at the moment of the call and not
        // when the task is awaited. An empty target id is passed on as no value rather than as
        // empty text.
        return Report(
            Client<MissionRestClient>(),
            MissionRestClient::QuestUpdateDto{
                std::move(userId), std::move(taskType), std::move(conditionType),
                targetDataId.empty() ? std::nullopt : std::optional(std::move(targetDataId)), std::nullopt, 1});
    }
    Engine::Task<> IncreaseCombatStats(CombatStatIncrease increase) override
    {
        // The assist and highest counters are not part of the increase, so they stay unset.
        UserRestClient::UserCombatStatDto stats;
        stats.userId = std::move(increase.userId);
        stats.playerKills = increase.playerKills;
        stats.playerHeadshots = increase.playerHeadshots;
        stats.monsterKills = increase.monsterKills;
        stats.monsterHeadshots = increase.monsterHeadshots;
        stats.playerKilled = increase.playerKilled;
        stats.playerKilledHeadshots = increase.playerKilledHeadshots;
        return Increase(Client<UserRestClient>(), std::move(stats));
    }
    Engine::Task<Engine::Ref<UserBenefits>> GetUserBenefits(std::string userId) override
    {
        return Benefits(Client<SubscriptionRestClient>(), std::move(userId));
    }

private:
    // The three helpers are static and take their arguments by value: the coroutine owns what it
    // needs across the wait and does not touch the Link, which may be uninstalled meanwhile.
    static Engine::Task<> Report(Engine::Ref<MissionRestClient> missions, MissionRestClient::QuestUpdateDto update)
    {
        if (missions)
            co_await missions->UpdateTaskProgression(std::move(update));
    }
    static Engine::Task<> Increase(Engine::Ref<UserRestClient> users, UserRestClient::UserCombatStatDto stats)
    {
        if (users)
            co_await users->IncreaseUserCombatStat(std::move(stats));
    }
    static Engine::Task<Engine::Ref<UserBenefits>> Benefits(Engine::Ref<SubscriptionRestClient> subscriptions,
                                                            std::string userId)
    {
        // A null reference means there was no client to ask. A failed read gives a non-null record
        // with nothing granted instead, so callers have to handle both.
        if (!subscriptions)
            co_return Engine::Ref<UserBenefits>();
        co_return co_await subscriptions->GetUserBenefits(std::move(userId));
    }
};

std::shared_ptr<Link> Installed()
{
    // The cast gives null when nothing is installed and also when some other implementation is, so
    // the callers below work only with a Link from here.
    return std::dynamic_pointer_cast<Link>(IUserWebServices::Installed());
}

}  // namespace user_web_service_link_cpp

void UserWebServiceLink::Link(Engine::SceneObject& services)
{
    std::shared_ptr<user_web_service_link_cpp::Link> link = user_web_service_link_cpp::Installed();
    if (!link) {
        link = std::make_shared<user_web_service_link_cpp::Link>();
        IUserWebServices::Install(link);
    }
    link->objects.push_back(Engine::RefTo(services));
}

void UserWebServiceLink::Unlink(Engine::SceneObject& services)
{
    const std::shared_ptr<user_web_service_link_cpp::Link> link = user_web_service_link_cpp::Installed();
    if (!link)
        return;
    const Engine::Ref<Engine::SceneObject> object = Engine::RefTo(services);
    // Null entries are swept out together with the object, so they cannot keep the list from
    // becoming empty. An object linked twice loses both entries.
    std::erase_if(link->objects,
                  [&object](const Engine::Ref<Engine::SceneObject>& linked) { return !linked || linked == object; });
    if (link->objects.empty())
        IUserWebServices::Install(nullptr);
}

}  // namespace Korvane
