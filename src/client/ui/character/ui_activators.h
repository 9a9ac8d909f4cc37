#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Korvane {

class IItemUIVisibilityManager;

/// Switches its objects every late frame to follow one item dialog's visibility. While no item dialog manager is
/// installed (before the HUD exists) the objects keep their state.
class ItemDialogUIActivator : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> activateObjects;

protected:
    void LateUpdate() override;
    virtual bool IsDialogVisible(const IItemUIVisibilityManager& screens) const = 0;
};

class DismantleItemUIActivator final : public ItemDialogUIActivator {
protected:
    bool IsDialogVisible(const IItemUIVisibilityManager& screens) const override;
};
class EnhanceSocketItemUIActivator final : public ItemDialogUIActivator {
protected:
    bool IsDialogVisible(const IItemUIVisibilityManager& screens) const override;
};
class RefineItemUIActivator final : public ItemDialogUIActivator {
protected:
    bool IsDialogVisible(const IItemUIVisibilityManager& screens) const override;
};
class RepairItemUIActivator final : public ItemDialogUIActivator {
protected:
    bool IsDialogVisible(const IItemUIVisibilityManager& screens) const override;
};
class ShopUIActivator final : public ItemDialogUIActivator {
protected:
    bool IsDialogVisible(const IItemUIVisibilityManager& screens) const override;
};
class StorageUIActivator final : public ItemDialogUIActivator {
protected:
    bool IsDialogVisible(const IItemUIVisibilityManager& screens) const override;
};

/// Shows its signs every late frame while the playing character has a buff whose source (skill, potion, guild skill
/// or status effect) carries `buffCategory` exactly; all off without a playing character.
class BuffCategoryUIActivator final : public Engine::Component {
public:
    std::string buffCategory;
    std::vector<Engine::Ref<Engine::SceneObject>> appliedSignObjects;

    /// Whether the playing character has such a buff now.
    bool IsApplied() const;

protected:
    void LateUpdate() override;
};

}  // namespace Korvane
