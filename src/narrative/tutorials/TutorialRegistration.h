#pragma once
// The registration tables of the level tutorials: the dialogue kind "GameplayTutorialData", the
// entity, wait and control step kinds with their views, and the class names the steps' type
// references use ("ShowerStation", "Pet", "GenericPetCushionSlot", "Courier", ...). Adds the
// dialogue framework's kinds first. Safe to call again.
namespace Voredude::Tutorials {

void RegisterTutorialKinds();

}  // namespace Voredude::Tutorials
