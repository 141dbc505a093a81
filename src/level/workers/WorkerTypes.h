#pragma once
// Registers, once, the class names worker data files use: the worker states, the task
// classes, the interactable classes, and the "WorkerData" asset type.
namespace Voredude::Gameplay::Workers {
void RegisterWorkerTypes();
}
