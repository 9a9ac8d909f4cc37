#pragma once

#include "app/arguments.h"

namespace Dravel {

/// True when the start arguments ask for a map server (`-startMapServer`).
bool IsMapServerStart();

/// A map server (lobby or game map, by `-mapServerType`) started from its start arguments, the environment and the
/// server configuration file, in that order of precedence; it listens once the game data is loaded, on the network
/// setting's bind address, and quits in order on a quit signal.
void StartMapServerWhenLoaded(const Arguments& arguments);

/// The online road of a client, until its sign-in screen comes: signs in as this device's guest (or validates the
/// kept token), asks the gate for a lobby, connects to it and enters the game channel asked for (or the first
/// one). A failed step shows its error and comes back to the login panel. Each step is logged.
void StartOnlineWhenLoaded(const Arguments& arguments);

/// The same road chosen on the home screen once the game data is there: the login scene becomes the home scene and
/// opens at once. The caller has put the LAN game away first.
void StartOnlineFromHome(const Arguments& arguments);

}  // namespace Dravel
