#pragma once

// The networked crate that the object tests' server and the peer program share, and the manager they
// both use: scenes are made by name instead of loaded from content.

#include "engine/net/network_behaviour.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/net/sync_field.h"
#include "engine/net/sync_list.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

#include <fmt/core.h>

#include <functional>
#include <string>

namespace NetTestPeer {

inline constexpr std::int32_t CrateAsset = 601;

/// Says what happens to it through `say`, when one is set (the peer program prints it).
class PeerCrate : public Engine::NetworkBehaviour {
public:
    Engine::SyncField<std::string> name{*this};
    Engine::SyncField<int> hp{*this, 10};
    Engine::SyncList<int> contents{*this};

    std::vector<int> pushes;
    std::vector<int> flashes;
    static std::function<void(const std::string&)>& Say()
    {
        static std::function<void(const std::string&)> say;
        return say;
    }

    PeerCrate()
    {
        RegisterCall(Engine::CallKind::Command, &PeerCrate::Push);
        RegisterCall(Engine::CallKind::ToOwner, &PeerCrate::Notify);
        RegisterCall(Engine::CallKind::Broadcast, &PeerCrate::Flash);
    }

    void Push(int amount)
    {
        pushes.push_back(amount);
        Tell(fmt::format("push {} {}", name.Value(), amount));
    }
    void Notify(std::string text) { Tell(fmt::format("notify {} {}", name.Value(), text)); }
    void Flash(int times)
    {
        flashes.push_back(times);
        Tell(fmt::format("flash {} {}", name.Value(), times));
    }

    std::string Items() const
    {
        std::string text;
        for (int item : contents)
            text += (text.empty() ? "" : ",") + std::to_string(item);
        return text.empty() ? "-" : text;
    }

    void OnSetup() override
    {
        hp.onChange.AddListener(*this, [this](bool initial, const int& value) {
            if (!initial)
                Tell(fmt::format("hp {} {}", name.Value(), value));
        });
        contents.onOperation.AddListener(*this, [this](Engine::ListOperation operation, int index) {
            if (operation != Engine::ListOperation::AddInitial)
                Tell(fmt::format("list {} {} {} = {}", name.Value(), static_cast<int>(operation), index, Items()));
        });
    }
    void OnSetOwnerClient(bool isOwner) override
    {
        Tell(fmt::format("spawn {} id {} hp {} list {} owner {}", name.Value(), GetObjectId(), hp.Value(), Items(),
                         isOwner ? 1 : 0));
    }
    void OnNetworkDestroy(Engine::DestroyReason reason) override
    {
        Tell(fmt::format("gone {} {}", name.Value(), static_cast<int>(reason)));
    }

private:
    void Tell(const std::string& line)
    {
        if (Say() && !IsServer())
            Say()(line);
    }
};

class PeerManager : public Engine::NetworkManager {
protected:
    void LoadOnlineScene(const std::string& sceneName) override
    {
        Engine::Ref<Engine::Scene> scene = Engine::SceneManager::FindScene(sceneName);
        Engine::SceneManager::SetActiveScene(scene ? *scene : Engine::SceneManager::CreateScene(sceneName));
    }
    void OnClientOnlineSceneLoaded() override
    {
        if (PeerCrate::Say())
            PeerCrate::Say()("scene " + Engine::SceneManager::ActiveScene().Name());
    }
};

/// The crate's template, for both ends.
inline Engine::SceneObject& MakeCrateTemplate()
{
    Engine::SceneObject& crate = Engine::CreateTemplate("crate");
    auto& identity = crate.AddComponent<Engine::NetworkIdentity>();
    identity.hashAssetId = CrateAsset;
    identity.assetId = "crate";
    crate.AddComponent<PeerCrate>();
    return crate;
}

}  // namespace NetTestPeer
