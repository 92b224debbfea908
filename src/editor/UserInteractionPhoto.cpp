// The photo buttons: the photo button starts a photo, and the frame's buttons and the Back key
// return from it. The photo's own components do the work; the messages keep the editor free of
// them.
#include "src/editor/UserInteraction.h"

namespace tiko {

using engine::SendMessageOptions;

void UserInteraction::ButtonPhoto(engine::GameObject*) {
    if (buttonPhoto) buttonPhoto->SendMessage("Clicked", {}, SendMessageOptions::RequireReceiver);
}

void UserInteraction::ButtonPhotoDone(engine::GameObject*) {
    // Only a frame that is shown can be returned from.
    if (photoObj && photoObj->activeSelf())
        photoObj->SendMessage("ReturnToGame", {}, SendMessageOptions::RequireReceiver);
}

void UserInteraction::ButtonSaveScreenshot(engine::GameObject* button) {
    ButtonPhotoDone(button);
}

}  // namespace tiko
