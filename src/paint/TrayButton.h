#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "src/shared/EditorLink.h"
#include "src/shared/TFDragEvent.h"
#include "src/shared/TFLongPressEvent.h"
#include "src/shared/TFPinchEvent.h"
#include "src/shared/TFTapEvent.h"
#include "src/shared/TFTwistEvent.h"

namespace engine {
class Transform;
}

namespace tiko {

class StampPaintBase;

// What the stamp and face-part buttons of the trays share: pulled up, a button makes its decal
// and hands it the rest of the touch; tapped, it hops, and a button in its flip list turns to
// its mirror image, which the next decal taken from it takes.
class TrayButton : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    engine::Ref<EditorLink> userInteraction;

    void Awake() override;
    void Start() override;

    virtual void DragStarted(const TFDragEvent& e) = 0;
    virtual void LongPress(const TFLongPressEvent& e) = 0;
    void Drag(const TFDragEvent& e);
    void Pinch(const TFPinchEvent& e);
    void Twist(const TFTwistEvent& e);
    void DragEnded();
    virtual void GestureEnded() = 0;
    void Tap(const TFTapEvent& e);

    // Whether this button is one that turns over.
    bool Flips() const;

  protected:
    static constexpr float kPopSeconds = 0.15f;

    virtual const std::vector<std::string>& FlipNames() const = 0;
    // The decal of the touch under way, or none.
    virtual StampPaintBase* Held() const = 0;
    // Facing the other way: the next decal taken from the button is mirrored.
    bool Mirrored() const;
    // A new decal grows from 0.7 of its size into view.
    static void GrowIntoView(engine::Transform* decal);
    void FindUserInteraction();
};

}  // namespace tiko
