#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/routine_handle.h"
#include "services/rest/mail_rest_client.h"
#include "services/rest/mission_rest_client.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {
class TextWrapper;
class UIList;
class UIRewarding;
}  // namespace Korvane

namespace Korvane::MMO {

/// One mission of the missions panel: its tasks' descriptions and progress, its reward, and the objects of its
/// state (claimed, claimable, in progress). A successful claim raises EventClaimSuccess; the panel reloads.
class UIMission : public UISelectionEntry<MissionRestClient::QuestDto> {
public:
    Engine::Ref<TextWrapper> textDiscription;
    Engine::Ref<TextWrapper> textProgress;
    std::vector<Engine::Ref<Engine::SceneObject>> uiClaimed;
    std::vector<Engine::Ref<Engine::SceneObject>> uiCanClaim;
    std::vector<Engine::Ref<Engine::SceneObject>> uiNormal;
    Engine::Ref<UIRewarding> uiRewarding;
    Engine::Event<const MailRestClient::ClaimableMailDto&> EventClaimSuccess;

    void SetTextDiscription(const std::vector<MissionRestClient::QuestTaskDto>& questTaskDto);
    /// Progress is held between 0 and the target; a negative target shows 0.
    void SetTextProgress(const std::vector<MissionRestClient::QuestTaskDto>& questTaskDto);
    void SetReward();
    void OnClickClaim() { Claim().Forget(); }

protected:
    void UpdateData() override;
    void OnDestroy() override;

private:
    Engine::Task<> Claim();
};

/// The missions of one group (by tag) for the signed-in user, reloaded on every showing; claims one or every
/// claimable mission and shows what they granted. A failed load leaves the panel as it was, without a message.
class UIMissions : public UIBase {
public:
    std::string missionTag;
    Engine::Ref<Engine::Transform> uiContainer;
    Engine::Ref<UIMission> uiPrefab;
    Engine::Ref<TextWrapper> textDateReset;
    Engine::Ref<TextWrapper> textMissionProgress;
    Engine::Ref<Engine::Button> buttonClaimAll;
    Engine::Ref<UIRewarding> uiRewarding;

    void Refresh() { Load().Forget(); }
    void OnClaimSuccess(const MailRestClient::ClaimableMailDto& mailDto);
    void OnClickClaimAll() { ClaimAll().Forget(); }
    const std::vector<MissionRestClient::QuestDto>& MissionCanClaim() const { return missionCanClaim; }

protected:
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;

private:
    Engine::Task<> Load();
    Engine::Task<> ClaimAll();
    Engine::Task<> DateTimeCountDown(float remainingTime);
    UIList& CacheList();

    std::vector<MissionRestClient::QuestDto> missionCanClaim;
    Engine::RoutineHandle _countDowncoroutine;
    Engine::Ref<UIList> _cacheList;
};

}  // namespace Korvane::MMO
