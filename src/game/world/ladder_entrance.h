#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Collider;
class Transform;
}  // namespace Engine

namespace Korvane {

class Ladder;

enum class LadderEntranceType : uint8_t {
    Bottom = 0,
    Top = 1,
    Middle = 2,
};

/// A trigger volume at a ladder that tells a character standing in it that it may climb. Every awake entrance is in
/// one registry, so the server can find the one nearest to a character. Pitfall: the report to the character lasts
/// one frame; the entrance repeats it every physics step while the character stays inside.
class LadderEntrance : public Engine::Component {
public:
    Engine::Ref<Korvane::Ladder> ladder;  ///< Taken from the nearest parent at wake when left empty.
    LadderEntranceType type = LadderEntranceType::Bottom;

    /// The ladder's end that this entrance leads to; none for a middle entrance (or without a ladder).
    Engine::Ref<Engine::Transform> TipTransform() const;

    /// The live entrance nearest to `origin`; the first registered wins a tie; none when there is no entrance.
    static Engine::Ref<LadderEntrance> FindNearest(Engine::Vec3 origin);
    /// Every live entrance, in the order they woke.
    static const std::vector<Engine::Ref<LadderEntrance>>& Entrances();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerStay(Engine::Collider& other) override;
};

}  // namespace Korvane
