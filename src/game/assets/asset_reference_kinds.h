#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/assets/asset_reference.h"
#include "game/assets/remote_assets_manager.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <string_view>
#include <typeinfo>

namespace Engine {
class AnimationClip;
class AudioClip;
class TextureAsset;
}  // namespace Engine

namespace Korvane {

namespace Detail {
/// The readable name of a C++ type, for messages.
std::string TypeNameOf(const std::type_info& type);
void LogUnsupportedInstantiate(const std::type_info& type);
void LogWrongDataAsset(const std::type_info& reference, const std::type_info& type);
/// Whether `asset` is an object carrying a component of the described class `typeName` (or one derived from it).
bool CarriesComponent(const Engine::Object& asset, std::string_view typeName);
std::string DescribedNameOf(const std::type_info& type);
}  // namespace Detail

/// The described name of a reference's target class. The typed references of classes that are only declared where
/// the reference is used name theirs with a specialisation.
template <class T>
struct AssetTarget {
    static std::string Name() { return Detail::DescribedNameOf(typeid(T)); }
};

/// An object template (template file or model) that carries a T component. Loads and instances give that component.
template <class T>
class AssetReferenceComponent : public AssetReference {
public:
    using Target = T;
    using AssetReference::AssetReference;

    /// A copy of the template at the pose, under `parent` when given; the copy's T (null when the template lacks it
    /// or cannot be loaded). The copy is the caller's: ReleaseInstance ends it.
    Engine::Task<Engine::Ref<T>> InstantiateAsync(glm::vec3 position, glm::quat rotation,
                                                  Engine::Ref<Engine::Transform> parent = {}) const
    {
        return InstantiateAt(RemoteAssetsManager::GetOrLoadAssetAsync(*this), position, rotation, parent);
    }
    Engine::Task<Engine::Ref<T>> InstantiateAsync(Engine::Ref<Engine::Transform> parent,
                                                  bool instantiateInWorldSpace) const
    {
        return InstantiateUnder(RemoteAssetsManager::GetOrLoadAssetAsync(*this), parent, instantiateInWorldSpace);
    }
    /// The template's T.
    Engine::Task<Engine::Ref<T>> LoadAssetAsync() const { return RemoteAssetsManager::GetOrLoadAssetAsync<T>(*this); }

    bool ValidateAsset(const Engine::Object& asset) const override { return ValidateAsset<T>(asset); }
    bool ValidateAsset(std::string_view) const override { return false; }
    template <class TComponent>
    bool ValidateAsset(const Engine::Object& asset) const
    {
        return Detail::CarriesComponent(asset, AssetTarget<TComponent>::Name());
    }
    template <class TComponent>
    bool ValidateAsset(std::string_view) const
    {
        return false;
    }

    /// Ends the instance that `component` sits on, if any.
    static void ReleaseInstance(Engine::Ref<T> component)
    {
        if (component)
            Engine::Destroy(component->Owner());
    }

private:
    static Engine::Task<Engine::Ref<T>> InstantiateAt(Engine::Task<Engine::Ref<Engine::SceneObject>> load,
                                                      glm::vec3 position, glm::quat rotation,
                                                      Engine::Ref<Engine::Transform> parent)
    {
        Engine::Ref<Engine::SceneObject> original = co_await load;
        if (!original)
            co_return Engine::Ref<T>();
        Engine::SceneObject& copy = parent ? Engine::Instantiate(*original, position, rotation, *parent)
                                           : Engine::Instantiate(*original, position, rotation);
        co_return copy.GetComponent<T>();
    }
    static Engine::Task<Engine::Ref<T>> InstantiateUnder(Engine::Task<Engine::Ref<Engine::SceneObject>> load,
                                                         Engine::Ref<Engine::Transform> parent, bool worldSpace)
    {
        Engine::Ref<Engine::SceneObject> original = co_await load;
        if (!original)
            co_return Engine::Ref<T>();
        Engine::SceneObject& copy =
            parent ? Engine::Instantiate(*original, *parent, worldSpace) : Engine::Instantiate(*original);
        co_return copy.GetComponent<T>();
    }
};

/// A data asset of type T (a described DataAsset, a clip, a picture). It cannot be instantiated.
template <class T>
class AssetReferenceDataAsset : public AssetReference {
public:
    using AssetReference::AssetReference;

    Engine::Task<Engine::Ref<T>> LoadAssetAsync() const { return RemoteAssetsManager::GetOrLoadObjectAsync<T>(*this); }
    /// Refused: logged, and the task ends with null.
    Engine::Task<Engine::Ref<T>> InstantiateAsync(glm::vec3, glm::quat, Engine::Ref<Engine::Transform> = {}) const
    {
        Detail::LogUnsupportedInstantiate(typeid(T));
        return Nothing();
    }
    bool ValidateAsset(const Engine::Object& asset) const override
    {
        if (dynamic_cast<const T*>(&asset) != nullptr)
            return true;
        Detail::LogWrongDataAsset(typeid(*this), typeid(T));
        return false;
    }

private:
    static Engine::Task<Engine::Ref<T>> Nothing() { co_return Engine::Ref<T>(); }
};

/// A scene, loaded by its key; `sceneName` is the scene's own name, compared with the active scene's to skip loading
/// one that is active already.
class AssetReferenceScene : public AssetReference {
public:
    using AssetReference::AssetReference;
    std::string sceneName;
    const std::string& SceneName() const noexcept { return sceneName; }

    bool ReadMember(std::string_view name, const Engine::Value& value, Engine::ReadContext& context) override;
    void WriteMembers(Engine::Value& record) const override;
};

/// An animation clip.
class AssetReferenceAnimationClip : public AssetReference {
public:
    using AssetReference::AssetReference;
    bool ValidateAsset(const Engine::Object& asset) const override;
};

/// A sound clip.
class AssetReferenceAudioClip : public AssetReference {
public:
    using AssetReference::AssetReference;
    bool ValidateAsset(const Engine::Object& asset) const override;
};

/// A body mask for layered animation.
class AssetReferenceAvatarMask : public AssetReference {
public:
    using AssetReference::AssetReference;
};

/// Any object template (a template file or a model), such as a model shown on the ground or on a weapon.
class AssetReferenceGameObject : public AssetReference {
public:
    using AssetReference::AssetReference;
    bool ValidateAsset(const Engine::Object& asset) const override;
};

/// A picture (icons, minimaps), loaded as an Engine::TextureAsset.
class AssetReferenceSprite : public AssetReference {
public:
    using AssetReference::AssetReference;
    bool ValidateAsset(const Engine::Object& asset) const override;
};

}  // namespace Korvane
