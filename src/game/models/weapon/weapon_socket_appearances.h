#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class SceneObject;
class TextureAsset;
class Transform;
}  // namespace Engine

namespace Korvane {

class AmmoItem;
class BaseEquipmentEntity;
class BaseItem;
class SocketEnhancerItem;
struct CharacterItem;

/// Shows a weapon's attachments and magazine, as its equipment object's item names them, at the weapon's attachment
/// points. Each setting swaps the object at one point; only its latest change places an object, so a change still
/// loading when a newer one (or a removal) comes places nothing.
class WeaponSocketAppearances : public Engine::Component {
public:
    enum class AppearanceWeaponType : uint8_t { Secondary = 0, Primary = 1, Sniper = 2 };
    enum class VaskSocketEnhancerType : uint8_t { Muzzle = 0, Grip = 1, Sight = 2, FlashLight = 3 };

    template <class T>
    struct SocketAttachmentPivot {
        Engine::Ref<T> item;
        float pivotZ = 0;
        int32_t DataId() const;
    };

    template <class T>
    class BaseWeaponAttachmentSettings {
    public:
        Engine::Ref<Engine::SceneObject> baseObject;
        Engine::Ref<Engine::SceneObject> requiredObject;
        std::vector<SocketAttachmentPivot<T>> options;
        Engine::Ref<Engine::Transform> attachmentPoint;

        BaseWeaponAttachmentSettings();
        virtual ~BaseWeaponAttachmentSettings();
        BaseWeaponAttachmentSettings(const BaseWeaponAttachmentSettings&) = delete;
        BaseWeaponAttachmentSettings& operator=(const BaseWeaponAttachmentSettings&) = delete;

        /// Built on first use; the first option of a data id wins, and later edits of `options` are not seen.
        const tsl::ordered_map<int32_t, SocketAttachmentPivot<T>>& Options();
        /// Completes with the data id shown afterwards (0 for none).
        Engine::Task<int32_t> ChangeObject(int32_t dataId, bool force, int layer, bool updateWhenOffScreen);
        bool TryGetData(Engine::Ref<BaseItem>& item) const;
        Engine::Ref<BaseItem> GetData() const;
        Engine::Task<Engine::Ref<Engine::TextureAsset>> GetIcon() const;
        int32_t CurrentDataId() const;

    protected:
        virtual Engine::Task<Engine::Ref<Engine::SceneObject>> GetEquipModel(Engine::Ref<T> data) = 0;

    private:
        struct State;
        std::shared_ptr<State> _state;
        tsl::ordered_map<int32_t, SocketAttachmentPivot<T>> _optionsDict;
        bool _optionsBuilt = false;
    };

    class WeaponAttachmentSettings : public BaseWeaponAttachmentSettings<SocketEnhancerItem> {
    protected:
        Engine::Task<Engine::Ref<Engine::SceneObject>> GetEquipModel(Engine::Ref<SocketEnhancerItem> data) override;
    };

    class MagazineAttachmentSetting : public BaseWeaponAttachmentSettings<AmmoItem> {
    protected:
        Engine::Task<Engine::Ref<Engine::SceneObject>> GetEquipModel(Engine::Ref<AmmoItem> data) override;
    };

    AppearanceWeaponType AppearanceWeapon = AppearanceWeaponType::Secondary;
    int CurrentSocket = 0;
    WeaponAttachmentSettings MuzzleSettings;
    WeaponAttachmentSettings GripSettings;
    WeaponAttachmentSettings SightSettings;
    WeaponAttachmentSettings FlashLightSettings;
    MagazineAttachmentSetting MagazineSettings;
    int Layer = 17;
    bool UpdateWhenOffScreen = false;
    Engine::Ref<BaseEquipmentEntity> EquipmentEntity;

    void ChangeMuzzle(int32_t dataId, bool force = false);
    void ChangeGrip(int32_t dataId, bool force = false);
    void ChangeSight(int32_t dataId, bool force = false);
    void ChangeFlashLight(int32_t dataId, bool force = false);
    void ChangeMagazine(int32_t dataId, bool force = false);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnItemChanged(CharacterItem item);
};

}  // namespace Korvane
