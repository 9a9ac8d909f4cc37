/*
 * Sends movement states between a server and its clients and checks who receives them. Each copy
 * of an entity has a recording movement that holds the bytes to send and logs what arrives, so the
 * logs show the path a state took: from the server to both clients, and from the owner to the
 * server. Messages need frames to arrive, so the first test steps until a log fills before it
 * compares. The second hands a message straight to the readers.
 */
#include "entity_test_support.h"

namespace entity_state_test {

using namespace entity_test_support;

class EntityStateTest : public EntityNetTest {};

TEST_F(EntityStateTest, TheServerSendsToObserversAndTakesStatesOnlyFromTheOwner)
{
    LocalManager* owner = Join();
    LocalManager* other = Join();
    // Takes the first connection as the owner's, so owner has to join before other.
    Engine::ConnectionId ownerId = server->ConnectionIds().at(0);
    Engine::Ref<TestEntity> entity = Spawn(EntityAsset, {0, 0, 0}, ownerId);
    // Spawned without a connection id, so neither client owns it.
    Engine::Ref<TestEntity> monster = Spawn(EntityAsset);
    // Clients have their copies only after the spawn messages arrive, and the component lookups
    // below dereference them.
    ASSERT_TRUE(StepUntil([&] {
        return Mirror(*owner, entity->GetObjectId()) && Mirror(*other, entity->GetObjectId()) &&
               Mirror(*other, monster->GetObjectId());
    }));
    Engine::Ref<RecordingMovement> serverMovement = entity->GetComponent<RecordingMovement>();
    Engine::Ref<RecordingMovement> ownerMovement =
        Mirror(*owner, entity->GetObjectId())->GetComponent<RecordingMovement>();
    Engine::Ref<RecordingMovement> otherMovement =
        Mirror(*other, entity->GetObjectId())->GetComponent<RecordingMovement>();

    // Nothing to say: nothing sent.
    entity->SendServerState(100);
    serverMovement->payload = {7, 8, 9};
    // This time does not fit in 32 bits, so it also shows that the full 64-bit value travels.
    entity->SendServerState(1234567890123);
    ASSERT_TRUE(
        StepUntil([&] { return otherMovement->readAtClient.size() == 1 && ownerMovement->readAtClient.size() == 1; }));
    EXPECT_EQ(otherMovement->readAtClient[0], (std::vector<uint8_t>{7, 8, 9}));
    // The single stamp belongs to the second call, so the send at 100 left no message behind.
    EXPECT_EQ(otherMovement->peerTimestamps, std::vector<int64_t>{1234567890123});

    // The owner's state reaches the server; a state another client sends for it does not.
    ownerMovement->payload = {1, 2};
    // Asks for reliable delivery, as the test then waits for exactly one arrival.
    ownerMovement->sendReliably = true;
    Mirror(*owner, entity->GetObjectId())->SendClientState(55);
    otherMovement->payload = {6, 6};
    Mirror(*other, entity->GetObjectId())->SendClientState(56);
    Engine::Ref<RecordingMovement> monsterMirrorMovement =
        Mirror(*other, monster->GetObjectId())->GetComponent<RecordingMovement>();
    monsterMirrorMovement->payload = {5};
    Mirror(*other, monster->GetObjectId())->SendClientState(57);
    ASSERT_TRUE(StepUntil([&] { return serverMovement->readAtServer.size() == 1; }));
    // A state accepted by mistake might arrive later than the owner's, so ten more frames pass
    // before the logs are checked for extras.
    StepFrames(10);
    EXPECT_EQ(serverMovement->readAtServer, (std::vector<std::vector<uint8_t>>{{1, 2}}));
    EXPECT_EQ(serverMovement->peerTimestamps, std::vector<int64_t>{55});
    EXPECT_TRUE(monster->GetComponent<RecordingMovement>()->readAtServer.empty());

    // A disabled movement (riding, say) sends nothing.
    serverMovement->SetIsEnabled(false);
    entity->SendServerState(200);
    StepFrames(10);
    EXPECT_EQ(otherMovement->readAtClient.size(), 1u);
}

TEST_F(EntityStateTest, StatesForObjectsTheReceiverDoesNotHaveAreDropped)
{
    LocalManager* client = Join();
    Engine::Ref<TestEntity> entity = Spawn(EntityAsset);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Mirror(*client, entity->GetObjectId())); }));
    Engine::BinaryWriter writer;
    // Writes the message by hand, starting with an object id that neither side has spawned.
    writer.PutPackedUInt(4242);
    writer.PutPackedLong(10);
    writer.PutByte(1);
    Engine::BinaryReader atServer(writer.Data());
    Engine::MessageContext serverContext{server->ConnectionIds().at(0), nullptr, atServer};
    Korvane::EntityStateMessages::ReadAtServer(*server, serverContext);
    // Reading moves a reader forward, so the client gets a fresh one over the same bytes.
    Engine::BinaryReader atClient(writer.Data());
    Engine::MessageContext clientContext{Engine::ServerConnectionId, nullptr, atClient};
    // Both readers are called directly, so the logs can be checked at once without stepping
    // frames. An unknown id must not throw here either.
    Korvane::EntityStateMessages::ReadAtClient(*client, clientContext);
    EXPECT_TRUE(entity->GetComponent<RecordingMovement>()->readAtServer.empty());
    EXPECT_TRUE(Mirror(*client, entity->GetObjectId())->GetComponent<RecordingMovement>()->readAtClient.empty());
}

}  // namespace entity_state_test
