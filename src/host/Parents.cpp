/*
 * Passes requests to show or hide the for-parents tile to the Native component when one exists,
 * and reads the tile's switch and address.
 */
#include "src/host/Parents.h"

#include "engine/storage/PlayerPrefs.h"
#include "src/host/Controller.h"
#include "src/host/Native.h"

namespace vumo::orvix {

bool Parents::ForParentsEnabled() {
    return engine::PlayerPrefs::GetInt(ParentsPrefsKey, 1) != 0;
}

std::optional<std::string> Parents::ImageUrl() const {
    if (!Controller::ExistingInstance()) return std::nullopt;
    return Controller::GetPlatformData().ParentsURL();
}

void Parents::TurnContentOn(bool animated) {
    if (!ForParentsEnabled()) return;
    if (Native* n = Controller::ExistingNative()) n->ShowParentsTile(animated);
}

void Parents::TurnContentOff(bool animated) {
    // Hiding ignores the switch, so a tile already on screen can go after the switch is turned
    // off.
    if (Native* n = Controller::ExistingNative()) n->HideParentsTile(animated);
}

void Parents::Clear() {
    StopAllCoroutines();
    Error.reset();
}

}  // namespace vumo::orvix
