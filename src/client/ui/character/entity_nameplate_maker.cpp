/*
 * Builds and removes the nameplates above characters and NPCs on behalf of game code, which
 * reaches them only through the IEntityNameplates interface. Each request checks the template
 * first, destroys the plate that the entity already has, copies the template under the anchor and
 * binds the copy to its entity. A character holds a handle to its plate, while the plate of an NPC
 * has to be searched for under the anchor.
 */
#include "client/ui/character/ui_base_game_entity.h"
#include "client/ui/character/ui_character_entity.h"
#include "engine/base/log.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/entity_nameplates.h"
#include "game/entities/npc/npc_entity.h"

#include <memory>
#include <type_traits>

namespace Korvane {
namespace entity_nameplate_maker_cpp {

constexpr std::string_view LogTag = "Nameplates";

/// Whether the template carries the view `View`; says so when not.
template <class View>
bool IsPlate(const Engine::Ref<Engine::SceneObject>& plate)
{
    // A missing template is taken as no plate wanted and passes silently; only a template without
    // the right view is logged.
    if (!plate)
        return false;
    if (plate->GetComponent<View>())
        return true;
    Engine::Log::Error(LogTag, "The nameplate template '{}' has no {} view", plate->Name(),
                       std::is_same_v<View, UINpcEntity> ? "NPC" : "character");
    return false;
}

/// A live copy of the template under `anchor` at its origin.
template <class View>
Engine::Ref<View> CopyPlate(const Engine::SceneObject& plate, Engine::Transform& anchor)
{
    Engine::SceneObject& copy = Engine::Instantiate(plate, anchor);
    copy.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    // A copy takes over the active flag of its template, so one made from a disabled template
    // would stay hidden without this.
    copy.SetActive(true);
    return copy.GetComponent<View>();
}

class NameplateMaker final : public IEntityNameplates {
public:
    void MakeCharacterNameplate(BaseCharacterEntity& character, const Engine::Ref<Engine::SceneObject>& plate) override
    {
        // Checked before anything is destroyed, so an unusable template leaves the present plate
        // standing.
        if (!IsPlate<UICharacterEntity>(plate))
            return;
        if (character.UICharacterEntity)
            Engine::Destroy(character.UICharacterEntity->Owner());
        // Characters without a transform set aside for their interface carry the plate at their
        // own origin.
        Engine::Transform& anchor =
            character.characterUiTransform ? *character.characterUiTransform : character.GetTransform();
        character.UICharacterEntity = CopyPlate<UICharacterEntity>(*plate, anchor);
        if (character.UICharacterEntity)
            character.UICharacterEntity->SetData(Engine::Ref<BaseCharacterEntity>(character));
    }

    void DestroyCharacterNameplate(BaseCharacterEntity& character) override
    {
        if (character.UICharacterEntity)
            Engine::Destroy(character.UICharacterEntity->Owner());
        // The handle is cleared as well, so the character doesn't go on pointing at a plate that
        // is being destroyed.
        character.UICharacterEntity.Reset();
    }

    void MakeNpcNameplate(NpcEntity& npc, Engine::Transform& anchor,
                          const Engine::Ref<Engine::SceneObject>& plate) override
    {
        if (!IsPlate<UINpcEntity>(plate))
            return;
        // The NPC keeps no handle of its plate: the one under the anchor is its previous one.
        for (const Engine::Ref<UINpcEntity>& previous : anchor.Owner().GetComponentsInChildren<UINpcEntity>(true))
            if (previous && previous->Entity().Get() == &npc)
                Engine::Destroy(previous->Owner());
        if (const Engine::Ref<UINpcEntity> view = CopyPlate<UINpcEntity>(*plate, anchor))
            view->SetData(Engine::Ref<NpcEntity>(npc));
    }
};

// Initialising this constant runs the lambda at program start, which registers the maker without a
// call from elsewhere. The returned true only gives the constant a value.
const bool installed = [] {
    IEntityNameplates::Install(std::make_shared<NameplateMaker>());
    return true;
}();

}  // namespace entity_nameplate_maker_cpp
}  // namespace Korvane
