/*
 * Holds the non-template half of the typed asset references: turning C++ types into names for
 * messages, testing what a loaded object is, and reading and writing the scene's extra member. The
 * templates in the header pass it their type information, so a component reference ends in a
 * search over an object's components. The kinds below decide by a dynamic cast alone.
 */
#include "game/assets/asset_reference_kinds.h"

#include "engine/animation/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/base/object_io.h"
#include "engine/base/type.h"
#include "engine/render/render_assets.h"

#include <fmt/core.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Korvane {

namespace Detail {

std::string TypeNameOf(const std::type_info& type)
{
    return DescribedNameOf(type);
}

void LogUnsupportedInstantiate(const std::type_info& type)
{
    Engine::Log::Error("RemoteAssets", "InstantiateAsync is not supported for {} references.", TypeNameOf(type));
}

void LogWrongDataAsset(const std::type_info& reference, const std::type_info& type)
{
    Engine::Log::Error("RemoteAssets", "{} only supports {}.", TypeNameOf(reference), TypeNameOf(type));
}

// A described type gives its registered full name; another type falls back to its demangled C++
// name, or to the raw name if demangling fails.
std::string DescribedNameOf(const std::type_info& type)
{
    if (const Engine::TypeInfo* described = Engine::Types::Find(type))
        return std::string(described->FullName());
    int status = 0;
    // __cxa_demangle returns memory from malloc, so the pointer must be given back with free and
    // not with delete.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
    return Engine::Types::DottedName(status == 0 && readable ? readable.get() : type.name());
}

// False also when the asset is no scene object or when no described class has that name.
bool CarriesComponent(const Engine::Object& asset, std::string_view typeName)
{
    const auto* object = dynamic_cast<const Engine::SceneObject*>(&asset);
    const Engine::TypeInfo* wanted = Engine::Types::Find(typeName);
    if (object == nullptr || wanted == nullptr)
        return false;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        const Engine::Component& component = object->ComponentAt(i);
        // typeid on a reference gives the component's run-time class, which lets IsA accept
        // derived components.
        const Engine::TypeInfo* type = Engine::Types::Find(typeid(component));
        if (type != nullptr && type->IsA(*wanted))
            return true;
    }
    return false;
}

}  // namespace Detail

bool AssetReferenceScene::ReadMember(std::string_view name, const Engine::Value& value, Engine::ReadContext& context)
{
    if (name != "sceneName")
        return false;
    const std::string* text = value.TryString();
    // Fail throws, so the dereference below is reached only with a text.
    if (text == nullptr)
        context.Fail("expected a text");
    sceneName = *text;
    return true;
}

void AssetReferenceScene::WriteMembers(Engine::Value& record) const
{
    // An empty name is left out, so a scene without one adds no member to the record.
    if (!sceneName.empty())
        record.Set("sceneName", sceneName);
}

bool AssetReferenceAnimationClip::ValidateAsset(const Engine::Object& asset) const
{
    return dynamic_cast<const Engine::AnimationClip*>(&asset) != nullptr;
}

bool AssetReferenceAudioClip::ValidateAsset(const Engine::Object& asset) const
{
    return dynamic_cast<const Engine::AudioClip*>(&asset) != nullptr;
}

bool AssetReferenceGameObject::ValidateAsset(const Engine::Object& asset) const
{
    return dynamic_cast<const Engine::SceneObject*>(&asset) != nullptr;
}

bool AssetReferenceSprite::ValidateAsset(const Engine::Object& asset) const
{
    return dynamic_cast<const Engine::TextureAsset*>(&asset) != nullptr;
}

}  // namespace Korvane
