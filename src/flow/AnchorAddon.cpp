/*
 * Multiplies an anchor's horizontal relative offset by screen height over width, once at start:
 * 0.1 on a 1000 by 2000 screen becomes 0.2.
 */
#include "src/flow/AnchorAddon.h"

#include "engine/graphics/Screen.h"

namespace tiko {

void AnchorAddon::Start() {
    if (!thisAnchor) thisAnchor = GetComponent<engine::UIAnchor>();
    if (!thisAnchor || engine::Screen::width() <= 0) return;
    thisAnchor->relativeOffset.x *=
        static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
}

}  // namespace tiko
