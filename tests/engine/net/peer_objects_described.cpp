// The shared crate and manager are described once for the whole test program.
#include "engine/base/describe.h"
#include "engine/net/peer/peer_objects.h"

DESCRIBE(NetTestPeer::PeerCrate, Engine::NetworkBehaviour);
DESCRIBE(NetTestPeer::PeerManager, Engine::NetworkManager);
