#pragma once

#include "client/ui/character/ui_gage_value.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/npc/npc_entity.h"
#include "game/instance/ui_locale_key_setting.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {
class Canvas;
}

namespace Korvane {

class TextWrapper;
class NpcEntity;

enum class UIEntityVisibility : std::int32_t { VisibleWhenSelected = 0, VisibleWhenNearby = 1, AlwaysVisible = 2 };

/// The untyped steps of the entity views, shared by every T.
namespace UIGameEntityViews {
/// The canvas on the view's own object, added when it has none.
Engine::Ref<Engine::Canvas> FindOrAddCanvas(Engine::Component& view);
void SetCanvasEnabled(const Engine::Ref<Engine::Canvas>& canvas, bool enabled);
/// A playing character entity exists and the view has an entity.
bool HasPlayingCharacter();
/// The visibility rule without the hit window; `entity` is present.
std::optional<bool> BaseVisibility(BaseGameEntity& entity, UIEntityVisibility visibility, float visibleDistance);
/// Writes the title label (activity, text, colour by the gameplay rule or the authored colour).
void WriteTitle(const Engine::Ref<TextWrapper>& label, BaseGameEntity* entity, const UILocaleKeySetting& formatKey,
                std::optional<glm::vec4>& defaultTitleColor);
/// The change event of the entity's synchronised title (true for the initial value).
Engine::Event<bool, const std::string&>& SyncTitleChange(BaseGameEntity& entity);
/// Keeps a follower of the view's object (when it has one) over the entity's UI anchor.
void FollowEntity(Engine::Component& view, BaseGameEntity* entity);
}  // namespace UIGameEntityViews

/// The title of one game entity and the rule that shows it (a nameplate in the world or a target panel of the
/// HUD). The view shows and hides only through the canvas on its own object, so its periodic refresh keeps running;
/// it owns nothing of the entity. Pitfall: a derived view that subscribes more events does so in AddEvents and
/// releases exactly those in RemoveEvents.
template <class T>
class UIBaseGameEntityView : public UISelectionEntry<Engine::Ref<T>> {
public:
    using Visibility = UIEntityVisibility;
    using EntityBase = UIBaseGameEntityView<T>;

    UILocaleKeySetting formatKeyTitle{UIFormatKeys::UI_FORMAT_SIMPLE};
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::AuthoredEvent<Engine::Ref<T>> onSetEntity;
    Visibility visibility = Visibility::VisibleWhenSelected;
    float visibleDistance = 30.0f;

    const Engine::Ref<Engine::Canvas>& CacheCanvas()
    {
        if (!_cacheCanvas)
            _cacheCanvas = UIGameEntityViews::FindOrAddCanvas(*this);
        return _cacheCanvas;
    }
    const Engine::Ref<T>& Entity() const { return this->_data; }

    void UpdateTitle() { UIGameEntityViews::WriteTitle(uiTextTitle, EntityPtr(), formatKeyTitle, _defaultTitleColor); }

protected:
    void Awake() override
    {
        UISelectionEntry<Engine::Ref<T>>::Awake();
        UIGameEntityViews::SetCanvasEnabled(CacheCanvas(), false);
    }
    void OnDestroy() override
    {
        UISelectionEntry<Engine::Ref<T>>::OnDestroy();
        RemoveEvents(_previousEntity);
        uiTextTitle = nullptr;
        onSetEntity.RemoveAllListeners();
        this->_data = nullptr;
        _cacheCanvas = nullptr;
        _previousEntity = nullptr;
    }
    void UpdateData() override
    {
        RemoveEvents(_previousEntity);
        _previousEntity = this->_data;
        onSetEntity.Invoke(_previousEntity);
        AddEvents(_previousEntity);
        UpdateTitle();
        UIGameEntityViews::FollowEntity(*this, EntityPtr());
    }
    void UpdateUI() override
    {
        if (!ValidateToUpdateUI()) {
            UIGameEntityViews::SetCanvasEnabled(CacheCanvas(), false);
            return;
        }
        if (const std::optional<bool> shown =
                UIGameEntityViews::BaseVisibility(*this->_data, visibility, visibleDistance))
            UIGameEntityViews::SetCanvasEnabled(CacheCanvas(), *shown);
    }
    virtual void AddEvents(const Engine::Ref<T>& entity)
    {
        if (!entity)
            return;
        UIGameEntityViews::SyncTitleChange(*entity).AddListener(*this,
                                                                [this](bool, const std::string&) { UpdateTitle(); });
    }
    virtual void RemoveEvents(const Engine::Ref<T>& entity)
    {
        if (!entity)
            return;
        UIGameEntityViews::SyncTitleChange(*entity).RemoveListeners(*this);
    }
    virtual bool ValidateToUpdateUI() { return this->_data && UIGameEntityViews::HasPlayingCharacter(); }

    T* EntityPtr() const { return this->_data ? &*this->_data : nullptr; }

    Engine::Ref<Engine::Canvas> _cacheCanvas;
    Engine::Ref<T> _previousEntity;
    std::optional<glm::vec4> _defaultTitleColor;
};

/// An entity view with an HP gauge, shown for a while after its entity was hit (unscaled time).
template <class T>
class UIDamageableEntityView : public UIBaseGameEntityView<T> {
public:
    using DamageableBase = UIDamageableEntityView<T>;

    float visibleDurationAfterHit = 2.0f;
    UIGageValue uiGageHp;
    bool hideWhileDead = false;

    void UpdateHp()
    {
        if (this->_data)
            uiGageHp.Update(this->_data->CurrentHp(), this->_data->MaxHp());
        else
            uiGageHp.Update(0, 0);
    }

protected:
    void OnDestroy() override
    {
        UIBaseGameEntityView<T>::OnDestroy();
        uiGageHp = UIGageValue{};
    }
    void UpdateData() override
    {
        UIBaseGameEntityView<T>::UpdateData();
        UpdateHp();
    }
    void UpdateUI() override
    {
        if (!ValidateToUpdateUI()) {
            UIGameEntityViews::SetCanvasEnabled(this->CacheCanvas(), false);
            return;
        }
        if (visibleDurationAfterHit <= 0.0f ||
            Engine::Time::UnscaledSeconds() - _receivedDamageTime < static_cast<double>(visibleDurationAfterHit)) {
            UIGameEntityViews::SetCanvasEnabled(this->CacheCanvas(), true);
            return;
        }
        UIBaseGameEntityView<T>::UpdateUI();
    }
    void AddEvents(const Engine::Ref<T>& entity) override
    {
        UIBaseGameEntityView<T>::AddEvents(entity);
        if (!entity)
            return;
        entity->onReceivedDamage.AddListener(
            *this, [this](auto&&...) { _receivedDamageTime = Engine::Time::UnscaledSeconds(); });
        entity->onCurrentHpChange.AddListener(*this, [this](int32_t) { UpdateHp(); });
    }
    void RemoveEvents(const Engine::Ref<T>& entity) override
    {
        UIBaseGameEntityView<T>::RemoveEvents(entity);
        if (!entity)
            return;
        entity->onReceivedDamage.RemoveListeners(*this);
        entity->onCurrentHpChange.RemoveListeners(*this);
    }
    bool ValidateToUpdateUI() override
    {
        if (!UIBaseGameEntityView<T>::ValidateToUpdateUI())
            return false;
        return !hideWhileDead || !DamageableEntityExtensions::IsDead(Engine::Ref<IDamageableEntity>(this->_data));
    }

    double _receivedDamageTime = 0.0;
};

namespace UIGameEntityViews {
/// Describes the generic bases once per T, whichever closed view uses them.
template <class T>
const Engine::TypeInfo& DescribeEntityViewBase()
{
    static const Engine::TypeInfo& type = []() -> const Engine::TypeInfo& {
        UISelectionEntryDetail::DescribeEntryBase<Engine::Ref<T>>();
        using DescribedSelf = UIBaseGameEntityView<T>;
        Engine::Detail::Describer<DescribedSelf, UISelectionEntry<Engine::Ref<T>>> describer;
        FIELDS(formatKeyTitle, uiTextTitle, onSetEntity, visibility, visibleDistance)
        METHODS(UpdateTitle)
        return describer.Finish();
    }();
    return type;
}
template <class T>
const Engine::TypeInfo& DescribeDamageableViewBase()
{
    static const Engine::TypeInfo& type = []() -> const Engine::TypeInfo& {
        DescribeEntityViewBase<T>();
        using DescribedSelf = UIDamageableEntityView<T>;
        Engine::Detail::Describer<DescribedSelf, UIBaseGameEntityView<T>> describer;
        FIELDS(visibleDurationAfterHit, uiGageHp, hideWhileDead)
        METHODS(UpdateHp)
        return describer.Finish();
    }();
    return type;
}
}  // namespace UIGameEntityViews

/// The title of a drop, a building or any game entity.
class UIBaseGameEntity final : public UIBaseGameEntityView<BaseGameEntity> {};
/// An NPC's nameplate.
class UINpcEntity final : public UIBaseGameEntityView<NpcEntity> {};
/// A damageable entity's title and HP.
class UIDamageableEntity final : public UIDamageableEntityView<DamageableEntity> {};

}  // namespace Korvane
