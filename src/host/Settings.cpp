#include "src/host/Settings.h"

#include "src/host/Controller.h"
#include "src/host/Native.h"

namespace vumo::orvix {

namespace {
Native* NativeOf() {
    Controller* c = Controller::ExistingInstance();
    return c ? c->native() : nullptr;
}
}  // namespace

void Settings::TurnContentOn(bool) {
    if (Native* n = NativeOf()) n->ShowSettingsTile();
}

void Settings::TurnContentOff(bool) {
    if (Native* n = NativeOf()) n->HideSettingsTile();
}

void Settings::Clear() {
    StopAllCoroutines();
}

}  // namespace vumo::orvix
