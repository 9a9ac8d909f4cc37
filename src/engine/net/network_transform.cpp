/*
 * Copies the server's transform into two synchronised fields at every update; on other peers,
 * change listeners copy received values back into their transform.
 */
#include "engine/net/network_transform.h"

#include "engine/base/describe.h"
#include "engine/scene/transform.h"

namespace Engine {

void NetworkTransform::OnSetup()
{
    for (SyncElement* element : {static_cast<SyncElement*>(&position), static_cast<SyncElement*>(&rotation)}) {
        element->settings.channel = 3;
        element->settings.deliveryMethod = DeliveryMethod::Sequenced;
        element->settings.sendInterval = sendInterval;
    }
    // The IsServer test matters because the server assigns these fields itself: its transform
    // stays the source and is not written back from them.
    position.onChange.AddListener(*this, [this](bool, const glm::vec3& value) {
        if (!IsServer() && Enabled())
            GetTransform().SetPosition(value);
    });
    rotation.onChange.AddListener(*this, [this](bool, const glm::quat& value) {
        if (!IsServer() && Enabled())
            GetTransform().SetRotation(value);
    });
    // Seeds the fields with the real pose before the first Update.
    if (IsServer()) {
        position = GetTransform().Position();
        rotation = GetTransform().Rotation();
    }
}

void NetworkTransform::Update()
{
    if (!IsServer())
        return;
    position = GetTransform().Position();
    rotation = GetTransform().Rotation();
}

}  // namespace Engine

DESCRIBE(Engine::NetworkTransform, Engine::NetworkBehaviour, FIELDS(sendInterval));
