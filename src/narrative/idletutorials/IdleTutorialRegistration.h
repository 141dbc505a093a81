#pragma once
// Adds the map tutorials' kinds (the tutorial kinds, their steps and views, the idle event
// classes a step may name) to the dialogue tables; also adds the level tutorials' kinds. Safe
// to call again.
namespace Voredude::Tutorials {
void RegisterIdleTutorialKinds();
}
