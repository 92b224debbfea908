#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace tiko {

// Everything the tools (paint, colour, photo, the loader) ask of the editor controller, in one
// place: the controller on "UI" implements it, so no tool includes the controller or touches its
// fields, and the editor's library stays above theirs.
class EditorLink : public engine::Behaviour {
  public:
    // The editor's one-shot sounds that the tools start.
    enum class Sound {
        PaletteClose,
        FacePartTake,
        FacePartTake2,
        FacePartAway,
        StampTake,
        StickerJump,
        Camera,
    };

    // The link on the scene's "UI" object, or null when the scene has no editor.
    static EditorLink* Find();

    // A one-shot on the main camera's audio source.
    virtual void PlaySound(Sound sound) = 0;

    // The stamp object that takes the next stamp (the two take turns), or null.
    virtual engine::GameObject* CurrentStamp() const = 0;
    // When the current stamp lies on a body part, the other one can no longer be picked up.
    virtual void DisablePreviousStamp() = 0;

    // The face-part limits: with a name, whether that part's kind is full on the head (its menu
    // buttons dim, or come back); without, every kind in turn, answering for the last.
    virtual bool CheckMaxFaceparts() = 0;
    virtual bool CheckMaxFaceparts(const std::string& partName) = 0;

    // The colour hand-off: the picker's colour goes to every body part's brush, the wheel's to
    // the stamps, both brightened by the modifier.
    virtual engine::Color ColorModifier() const = 0;
    virtual engine::Color StampColor() const = 0;
    virtual void SetColorFromPaletteA(const engine::Color& c) = 0;
    virtual void SetColorFromPaletteB(const engine::Color& c) = 0;

    // The home and clear buttons fade to `target` after `delay` (the photo hides and shows them).
    virtual void TweenEditCharacterButtons(float delay, float target) = 0;
};

}  // namespace tiko
