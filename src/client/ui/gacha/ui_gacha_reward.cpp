/*
 * Fills the reward panels with an entry per item and, after a draw, reveals the entries in turn.
 * UIGachaReward::ShowReward opens the panel, builds its entries hidden and interleaves them, then
 * slides them in from its own loop while a second routine plays their sounds at the same delay. It
 * then polls isShow, which OnShow and OnHide set, so a caller awaiting the task resumes once the
 * panel is closed. UIGachaClaimGuarantee shares the filling code but shows its entries at once,
 * without waiting.
 */
#include "client/ui/gacha/ui_gacha_reward.h"

#include "client/components/ui_sound_effect.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/gacha/ui_gachas.h"
#include "client/ui/items/ui_craft_list.h"
#include "engine/base/describe.h"
#include "engine/base/wait.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "game/character/player_value_records.h"

DESCRIBE(Korvane::MMO::UIGachaReward, Korvane::UIBase, FIELDS(uiGachaItem, itemsContainer, uiGachaButtonOpen));
DESCRIBE(Korvane::MMO::UIGachaClaimGuarantee, Korvane::UIBase, FIELDS(uiGachaItem, itemsContainer));

namespace Korvane::MMO {

namespace ui_gacha_reward_cpp {

/// One filled entry per reward, in order; `shown` says whether each is shown or hidden after filling.
std::vector<Engine::Ref<UIGachaItem>> Generate(UIList& list, const std::vector<GachaRestClient::GachaItemDto>& items,
                                               bool shown)
{
    std::vector<Engine::Ref<UIGachaItem>> entries;
    list.Generate(items,
                  [&](int, const GachaRestClient::GachaItemDto& item, const Engine::Ref<Engine::SceneObject>& entry) {
                      const Engine::Ref<UIGachaItem> ui = entry ? entry->GetComponent<UIGachaItem>() : nullptr;
                      // An entry without the component is left out, so the result can be shorter
                      // than `items` and indexes into the two need not match.
                      if (!ui)
                          return;
                      ui->SetData(item);
                      ui->SetVisible(shown);
                      entries.push_back(ui);
                  });
    return entries;
}

void SlideIn(UIGachaItem& entry)
{
    const Engine::Ref<Engine::SceneObject>& root = entry.CacheRoot();
    if (!root)
        return;
    // Must come before the tween is made, so that the slide runs from x = 1300 to 0 and not from
    // the resting place.
    root->GetTransform().SetLocalPosition({UIGachaReward::kSlideFrom, 0.0f, 0.0f});
    const Engine::Ref<Engine::RectTransform> rect = root->GetComponent<Engine::RectTransform>();
    if (!rect)
        return;
    Engine::Tweens::To(
        Engine::Ref<Engine::Object>(rect), [rect] { return rect ? rect->AnchoredPosition().x : 0.0f; },
        [rect](const float& x) {
            // Steps run over later frames, when the entry may be gone; y is read anew each time so
            // that only x is driven.
            if (rect)
                rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
        },
        0.0f, UIGachaReward::kSlideSeconds)
        ->SetEase(Engine::Ease::OutQuart);
}

}  // namespace ui_gacha_reward_cpp

Engine::Task<> UIGachaReward::ShowReward(std::vector<GachaRestClient::GachaItemDto> itemsList, CurrencyType currency,
                                         std::int32_t price)
{
    const Engine::Ref<UIGachaReward> self = Engine::RefTo(*this);
    Show();
    if (uiGachaButtonOpen)
        uiGachaButtonOpen->SetButtonOpen(currency, price);
    std::vector<Engine::Ref<UIGachaItem>> entries = ui_gacha_reward_cpp::Generate(
        UICraftList::Cache(_cacheList, Owner(), uiGachaItem, itemsContainer), itemsList, false);
    // Five entries give half = 2 and the order 0, 2, 1, 3, 4.
    _revealOrder = entries.size() == 1 ? entries : Pattern(entries);
    // A copy of its own, because OnDestroy can clear the member, or another reveal replace it,
    // while this coroutine waits.
    const std::vector<Engine::Ref<UIGachaItem>> order = _revealOrder;
    StartRoutine(PlayEachItemShowSound(order));
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The panel may have been destroyed during the last wait.
        if (!self)
            co_return;
        if (order[i]) {
            order[i]->Show();
            ui_gacha_reward_cpp::SlideIn(*order[i]);
        }
        // The delay is shorter than a slide, 0.1 s against 0.5 s, so about five entries are moving
        // at a time in a long list.
        co_await Engine::Wait::Seconds(EACH_MOVE_ITEM_DELAY);
    }
    while (self && isShow)
        co_await Engine::Wait::NextFrame();
}

// Takes the list by value, since the routine runs beside ShowReward and needs the entries across
// its waits.
Engine::Task<> UIGachaReward::PlayEachItemShowSound(std::vector<Engine::Ref<UIGachaItem>> newPattern)
{
    for (const Engine::Ref<UIGachaItem>& entry : newPattern) {
        if (!entry)
            continue;
        const Engine::Ref<IUISoundEffect> sound = entry->SoundPlayer();
        if (!sound)
            continue;
        sound->PlaySFX();
        co_await Engine::Wait::Seconds(EACH_MOVE_ITEM_DELAY);
    }
}

void UIGachaReward::OnShow()
{
    UIBase::OnShow();
    isShow = true;
}

void UIGachaReward::OnHide()
{
    UIBase::OnHide();
    isShow = false;
}

void UIGachaReward::OnDestroy()
{
    UIBase::OnDestroy();
    uiGachaItem = nullptr;
    itemsContainer = nullptr;
    uiGachaButtonOpen = nullptr;
    _cacheList = nullptr;
    _revealOrder.clear();
}

void UIGachaClaimGuarantee::ShowReward(const std::vector<GachaRestClient::GachaItemDto>& itemsList)
{
    Show();
    ui_gacha_reward_cpp::Generate(UICraftList::Cache(_cacheList, Owner(), uiGachaItem, itemsContainer), itemsList,
                                  true);
}

void UIGachaClaimGuarantee::OnDestroy()
{
    UIBase::OnDestroy();
    uiGachaItem = nullptr;
    itemsContainer = nullptr;
    _cacheList = nullptr;
}

}  // namespace Korvane::MMO
