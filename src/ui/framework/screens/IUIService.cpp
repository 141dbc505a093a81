/*
 * Gives the untyped open calls their bodies: each awaits the matching core open and drops the
 * screen it returns, so callers learn only that it finished.
 */
#include "ui/framework/screens/IUIService.h"

namespace Voredude::UI {

engine::Task<> IUIService::OpenScreenAsync(const ScreenData* screenData, bool isAdditive, bool isPersistent) {
    co_await OpenScreenCore(screenData, isAdditive, isPersistent);
}

engine::Task<> IUIService::TryOpenScreenAsync(const ScreenData* screenData, bool isAdditive,
                                              bool isPersistent) {
    co_await TryOpenScreenCore(screenData, isAdditive, isPersistent);
}

}  // namespace Voredude::UI
