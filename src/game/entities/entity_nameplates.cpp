#include "game/entities/entity_nameplates.h"

#include <utility>

namespace Korvane {
namespace entity_nameplates_cpp {

// Wiring, not state: the process reset keeps it, as the module that installed it is still linked in.
std::shared_ptr<IEntityNameplates>& InstalledNameplates()
{
    static std::shared_ptr<IEntityNameplates> nameplates;
    return nameplates;
}

}  // namespace entity_nameplates_cpp

void IEntityNameplates::Install(std::shared_ptr<IEntityNameplates> nameplates)
{
    entity_nameplates_cpp::InstalledNameplates() = std::move(nameplates);
}

const std::shared_ptr<IEntityNameplates>& IEntityNameplates::Installed()
{
    return entity_nameplates_cpp::InstalledNameplates();
}

}  // namespace Korvane
