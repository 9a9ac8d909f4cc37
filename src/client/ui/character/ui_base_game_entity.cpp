/*
 * Carries out the steps of the entity views that do not depend on the entity type, for the view
 * templates to call. A change of entity writes the title and points the follower at an anchor; a
 * refresh asks the visibility rule and switches the canvas by its answer. The functions keep no
 * state: the label, canvas and remembered colour belong to the calling view.
 */
#include "client/ui/character/ui_base_game_entity.h"

#include "client/control/base_player_character_controller.h"
#include "client/ui/character/formatted_label.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_follow_world_position.h"
#include "engine/base/color.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/npc/npc_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/base_gameplay_rule.h"

DESCRIBE_ENUM(Korvane::UIEntityVisibility, VisibleWhenSelected, VisibleWhenNearby, AlwaysVisible);

// Static initialisers of one file run from top to bottom, so this generic base is described before
// the view below that names it as its base.
[[maybe_unused]] static const Engine::TypeInfo& uiBaseGameEntityBase =
    Korvane::UIGameEntityViews::DescribeEntityViewBase<Korvane::BaseGameEntity>();
DESCRIBE(Korvane::UIBaseGameEntity, Korvane::UIBaseGameEntity::EntityBase);
[[maybe_unused]] static const Engine::TypeInfo& uiNpcEntityBase =
    Korvane::UIGameEntityViews::DescribeEntityViewBase<Korvane::NpcEntity>();
DESCRIBE(Korvane::UINpcEntity, Korvane::UINpcEntity::EntityBase);
[[maybe_unused]] static const Engine::TypeInfo& uiDamageableEntityBase =
    Korvane::UIGameEntityViews::DescribeDamageableViewBase<Korvane::DamageableEntity>();
DESCRIBE(Korvane::UIDamageableEntity, Korvane::UIDamageableEntity::DamageableBase);

namespace Korvane::UIGameEntityViews {

namespace ui_base_game_entity_cpp {
/// Names the protected title field through a derived class, the one way a view may reach it.
struct TitleFieldAccess : BaseGameEntity {
    // The pointer's type belongs to the class that declares the field, so it applies to any
    // BaseGameEntity; naming it through this struct is what passes the protected access check.
    static constexpr auto Member() { return &TitleFieldAccess::syncTitle; }
};
}  // namespace ui_base_game_entity_cpp

Engine::Event<bool, const std::string&>& SyncTitleChange(BaseGameEntity& entity)
{
    return (entity.*ui_base_game_entity_cpp::TitleFieldAccess::Member()).onChange;
}

Engine::Ref<Engine::Canvas> FindOrAddCanvas(Engine::Component& view)
{
    if (Engine::Ref<Engine::Canvas> canvas = view.GetComponent<Engine::Canvas>())
        return canvas;
    return Engine::Ref<Engine::Canvas>(view.Owner().AddComponent<Engine::Canvas>());
}

void SetCanvasEnabled(const Engine::Ref<Engine::Canvas>& canvas, bool enabled)
{
    // A refresh that repeats the current state does not reach the setter.
    if (canvas && canvas->Enabled() != enabled)
        canvas->SetEnabled(enabled);
}

bool HasPlayingCharacter()
{
    return static_cast<bool>(GameInstance::PlayingCharacterEntity());
}

// An empty result means no decision, and the caller then leaves the canvas as it is.
std::optional<bool> BaseVisibility(BaseGameEntity& entity, UIEntityVisibility visibility, float visibleDistance)
{
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    if (!playing)
        return false;
    // The player's own entity shows in every mode, whatever the distance.
    if (static_cast<const BaseGameEntity*>(&*playing) == &entity)
        return true;
    // The limit is inclusive: with 30, a distance of exactly 30 shows and 30.1 does not.
    // AlwaysVisible never measures it.
    const auto withinDistance = [&] {
        return glm::distance(playing->EntityTransform().Position(), entity.EntityTransform().Position()) <=
               visibleDistance;
    };
    switch (visibility) {
        case UIEntityVisibility::AlwaysVisible:
            return true;
        case UIEntityVisibility::VisibleWhenNearby:
            return withinDistance();
        case UIEntityVisibility::VisibleWhenSelected: {
            const Engine::Ref<BasePlayerCharacterController> controller = BasePlayerCharacterController::Singleton();
            const Engine::Ref<BaseGameEntity> selected =
                controller ? controller->SelectedGameEntity() : Engine::Ref<BaseGameEntity>();
            // Being selected is not enough; the entity must also be within the distance.
            if (!selected || selected->GetObjectId() != entity.GetObjectId())
                return false;
            return withinDistance();
        }
    }
    // Reached only by a value that is none of the enumerators.
    return std::nullopt;
}

void WriteTitle(const Engine::Ref<TextWrapper>& label, BaseGameEntity* entity, const UILocaleKeySetting& formatKey,
                std::optional<glm::vec4>& defaultTitleColor)
{
    if (!label)
        return;
    const std::string title = entity ? entity->Title() : std::string();
    label->SetSceneObjectActive(!title.empty());
    label->SetText(FormattedLabel::Text(formatKey, title));
    // Taken once, before a ruled colour is first applied; read later, it could pick up a ruled
    // colour as the authored one.
    if (!defaultTitleColor)
        defaultTitleColor = label->Color();
    Engine::Color ruled;
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (entity && instance && instance->GameplayRule() && instance->GameplayRule()->GetEntityNameColor(*entity, ruled))
        label->SetColor(glm::vec4(ruled.r, ruled.g, ruled.b, ruled.a));
    else
        label->SetColor(*defaultTitleColor);
}

void FollowEntity(Engine::Component& view, BaseGameEntity* entity)
{
    const Engine::Ref<UIFollowWorldObject> follower = view.GetComponentInChildren<UIFollowWorldObject>(true);
    if (!follower)
        return;
    if (!entity) {
        follower->SetTargetObject({});
        return;
    }
    Engine::Transform* anchor = &entity->EntityTransform();
    // A character without its own UI transform falls through to the NPC test, and whatever matches
    // neither keeps the entity's own transform.
    if (auto* character = dynamic_cast<BaseCharacterEntity*>(entity); character && character->characterUiTransform)
        anchor = &*character->characterUiTransform;
    else if (auto* npc = dynamic_cast<NpcEntity*>(entity))
        anchor = &npc->CharacterUiTransform();
    follower->SetTargetObject(Engine::Ref<Engine::Transform>(*anchor));
}

}  // namespace Korvane::UIGameEntityViews
