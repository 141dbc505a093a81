#pragma once
// What the client views read of a level's client, under one namespace: the client, its
// patience, its states (the three tested by class) and its place in a queue.
#include "level/pets/effects/Markers.h"
#include "level/rules/clients/Client.h"
#include "level/rules/clients/ClientPatience.h"
#include "level/rules/clients/states/ClientState.h"
#include "level/rules/clients/states/ClientStates.h"

namespace Voredude::Gameplay::Clients::View {

using Clients::Client;
using Clients::ClientPatience;
using Clients::ClientState;
using Clients::IClientService;
using Clients::States::CheckingIn;
using Clients::States::CheckingOut;
using Clients::States::Shopping;
using PositionInQueue = Client::PositionInQueue;
using StatusEffects::Angry;
using StatusEffects::Smiling;

}  // namespace Voredude::Gameplay::Clients::View
