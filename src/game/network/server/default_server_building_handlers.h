#pragma once

#include "engine/scene/component.h"
#include "game/network/server_handlers.h"

namespace Korvane {

/// The stock building registry. Its table is process-wide (every instance shares it) and safe from any thread;
/// it lives until ClearBuildings. It holds references only: a destroyed building stays listed until removed.
class DefaultServerBuildingHandlers : public Engine::Component, public IServerBuildingHandlers {
public:
    std::size_t BuildingsCount() const override;
    std::vector<Engine::Ref<IBuildingSaveData>> GetBuildings() const override;
    bool TryGetBuilding(const std::string& id, Engine::Ref<IBuildingSaveData>& building) const override;
    bool AddBuilding(const std::string& id, Engine::Ref<IBuildingSaveData> building) override;
    bool RemoveBuilding(const std::string& id) override;
    void ClearBuildings() override;
    std::int32_t CountPlayerBuildings(const std::string& characterId, std::int32_t entityId) const override;
};

namespace ServerBuildingHandlersExtensions {

/// The building under `id` viewed as a T; false when none is there, it is of another kind or it was destroyed.
template <class T>
bool TryGetBuilding(const IServerBuildingHandlers& handlers, const std::string& id, Engine::Ref<T>& building)
{
    Engine::Ref<IBuildingSaveData> found;
    building = handlers.TryGetBuilding(id, found) && found ? found.template As<T>() : Engine::Ref<T>();
    return static_cast<bool>(building);
}

}  // namespace ServerBuildingHandlersExtensions

}  // namespace Korvane
