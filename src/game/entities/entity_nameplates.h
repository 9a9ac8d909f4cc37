#pragma once

#include "engine/base/ref.h"

#include <memory>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class BaseCharacterEntity;
class NpcEntity;

/// How entities get the nameplates that float over them; the views live with the client's screens, whose module
/// installs this when the program starts. With none installed (a server, the simulation's own tests) no plate is
/// made. A template is a dormant object carrying the nameplate view of its kind; one without it is refused (logged).
class IEntityNameplates {
public:
    virtual ~IEntityNameplates() = default;
    /// Replaces the character's plate by a copy of `plate` under its UI anchor, showing the character.
    virtual void MakeCharacterNameplate(BaseCharacterEntity& character,
                                        const Engine::Ref<Engine::SceneObject>& plate) = 0;
    /// Destroys the object of the character's plate, when it has one, and forgets the plate.
    virtual void DestroyCharacterNameplate(BaseCharacterEntity& character) = 0;
    /// Replaces the NPC's plate by a copy of `plate` under `anchor`, showing the NPC.
    virtual void MakeNpcNameplate(NpcEntity& npc, Engine::Transform& anchor,
                                  const Engine::Ref<Engine::SceneObject>& plate) = 0;

    static void Install(std::shared_ptr<IEntityNameplates> nameplates);
    static const std::shared_ptr<IEntityNameplates>& Installed();
};

}  // namespace Korvane
