/*
 * Passes show and hide decisions on to the host's native object, and does nothing while no such
 * object exists.
 */
#include "src/host/Settings.h"

#include "src/host/Controller.h"
#include "src/host/Native.h"

namespace vumo::orvix {

void Settings::TurnContentOn(bool) {
    if (Native* n = Controller::ExistingNative()) n->ShowSettingsTile();
}

void Settings::TurnContentOff(bool) {
    if (Native* n = Controller::ExistingNative()) n->HideSettingsTile();
}

void Settings::Clear() {
    StopAllCoroutines();
}

}  // namespace vumo::orvix
