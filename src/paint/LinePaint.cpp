/*
 * Turns drag and tap gestures into filled rows of a body part's paint texture. Drag only records
 * the finger position, the layer mask and the dragging flag; Update then calls Draw once per frame
 * while they hold, whereas Tap draws at once. Draw casts a ray from the finger, converts the hit
 * to a texel row and fills the band BandRows gives between that row and the one kept in oldP. Undo
 * strokes must be open before Draw runs, because Draw hands over the old rows as it goes.
 */
#include "src/paint/LinePaint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "src/animation/CharacterAnimation.h"
#include "src/paint/PaintTables.h"
#include "src/paint/UndoHistory.h"
#include "src/shared/Game.h"

namespace tiko {

using engine::Vector2;

ENGINE_MESSAGE_TABLE(LinePaint, Behaviour, {"Drag", &LinePaint::Drag},
                     {"DragEnded", &LinePaint::DragEnded})

LinePaint::LinePaint()
    : layerMaskForState(PaintTables::LayerMaskForState()),
      bodyPartForState(PaintTables::BodyPartForState()) {}

void LinePaint::Start() {
    if (engine::GameObject* character = engine::GameObject::Find("Character"))
        charAnim = character->GetComponent<CharacterAnimation>();
}

// With no character animation found this is false, so painting goes on without one.
bool LinePaint::IsZooming() const {
    return charAnim && charAnim->isZooming;
}

void LinePaint::Update() {
    if (Game::menuState != MenuState::Paint) return;
    // The mask was chosen when the drag started, so a change of zoom state in mid-stroke makes it
    // invalid and stops the painting.
    if (PaintTables::IsValidMask(Game::gameState, currentLayerMask) && !IsZooming() && isDragging) {
        Draw();
        return;
    }
    // Forgetting the previous row here keeps the next stroke from being joined to the end of the
    // last one.
    oldP.y = -1;
    fingerPosition = {kNoFinger, kNoFinger};
}

void LinePaint::Drag(const TFDragEvent& e) {
    using Phase = engine::ContinuousGesturePhase;
    switch (e.gesture.phase) {
        case Phase::Started: {
            if (charAnim) {
                auto region = bodyPartForState.find(Game::gameState);
                if (region != bodyPartForState.end())
                    charAnim->FreezeAnimationInPose(region->second);
            }
            auto mask = layerMaskForState.find(Game::gameState);
            // A state without an entry gets mask 0, which IsValidMask rejects, so Update paints
            // nothing for it.
            currentLayerMask = mask != layerMaskForState.end() ? mask->second : 0;
            if (engine::Camera* camera = engine::Camera::main()) {
                engine::RayHit hit;
                engine::Ray ray =
                    camera->ScreenPointToRay({e.gesture.position.x, e.gesture.position.y, 0});
                // A stroke that starts on one leg stays on that leg.
                if (engine::Physics::Raycast(ray, hit, kRayLength, currentLayerMask))
                    currentLayerMask = 1 << hit.collider->gameObject()->layer();
            }
            if (engine::GameObject* item = e.item.get()) {
                std::string name = item->name();
                size_t c = name.rfind('C');
                // Cuts up to eight characters from the last capital C, so "HeadCollider" becomes
                // "Head"; a name without a C stays whole.
                if (c != std::string::npos) name.erase(c, 8);
                Game::editedBodyPart = name;
            }
            isDragging = true;
            fingerPosition = e.gesture.startPosition;
            if (UndoHistory* history = UndoHistory::Current()) history->BeginStroke();
            break;
        }
        case Phase::Updated:
            isDragging = true;
            fingerPosition = e.gesture.position;
            break;
        case Phase::Ended:
            DragEnded();
            break;
        default:
            break;
    }
}

void LinePaint::DragEnded() {
    isDragging = false;
    fingerPosition = {kNoFinger, kNoFinger};
    if (UndoHistory* history = UndoHistory::Current()) history->EndStroke();
}

void LinePaint::Tap(const TFTapEvent& e) {
    if (Game::menuState != MenuState::Paint || isDragging || IsZooming()) return;
    // The leg is not narrowed down here, since a single Draw hits only one collider anyway.
    auto mask = layerMaskForState.find(Game::gameState);
    currentLayerMask = mask != layerMaskForState.end() ? mask->second : 0;
    fingerPosition = e.gesture.startPosition;
    UndoHistory* history = UndoHistory::Current();
    if (history) history->BeginStroke();
    Draw();
    if (history) history->EndStroke();
    fingerPosition = {kNoFinger, kNoFinger};
}

LinePaint::Band LinePaint::BandRows(float from, float to, int height, float maxFraction,
                                    float minFraction) {
    // With height 100 and limits 0.9 and 0.06, going from 40 to 50 gives base 39 and count 11, so
    // rows 39 to 49. From 95 to 95 gives rows 94 to 98, and from 3 to 5 gives rows 0 to 4. The
    // lower of the two rows decides both cases. Without movement away from the ends, two rows are
    // filled.
    const float h = static_cast<float>(height);
    const int bottom = static_cast<int>(std::min(from, to));
    const int d = static_cast<int>(std::fabs(to - from));
    const int base = bottom - 1;
    Band band;
    // Near the top the band runs on to row H - 2; the top row itself stays as it is.
    band.count = maxFraction * h > static_cast<float>(base) ? std::max(d, 1) + 1 : height - bottom;
    if (minFraction * h < static_cast<float>(base)) {
        band.first = base;
    } else {
        band.first = 0;
        // Moving the start down to 0 adds base rows, so the band's upper edge stays where it was.
        band.count += base;
    }
    // Never outside the texture, whatever the hit said.
    band.first = std::clamp(band.first, 0, height);
    band.count = std::clamp(band.count, 0, height - band.first);
    return band;
}

void LinePaint::Draw() {
    if (fingerPosition.x == kNoFinger && fingerPosition.y == kNoFinger) {
        engine::Log::Info("Invalid finger position");
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::RayHit hit;
    engine::Ray ray = camera->ScreenPointToRay({fingerPosition.x, fingerPosition.y, 0});
    if (!engine::Physics::Raycast(ray, hit, kRayLength, currentLayerMask)) {
        // Off the part the previous row is dropped, so coming back on elsewhere does not fill the
        // gap between.
        oldP.y = -1;
        return;
    }
    auto* renderer = hit.collider->gameObject()->GetComponent<engine::Renderer>();
    auto material = renderer ? renderer->sharedMaterial() : nullptr;
    currentTexture = material ? material->GetTexture<engine::Texture2D>("_MainTex") : nullptr;
    if (!currentTexture || !currentTexture->isReadable()) return;
    const int width = currentTexture->width(), height = currentTexture->height();
    textureSize = {static_cast<float>(width), static_cast<float>(height)};

    const Vector2 uv = hit.textureCoord2;
    const float y = uv.y * textureSize.y;
    // The first point of a stroke is its own predecessor, which gives the thinnest band.
    if (oldP.y == -1) oldP = {uv.x, y};
    auto maxUV = maxUVForState.find(Game::gameState);
    auto minUV = minUVForState.find(Game::gameState);
    if (maxUV == maxUVForState.end() || minUV == minUVForState.end()) return;
    const Band band = BandRows(oldP.y, y, height, maxUV->second, minUV->second);
    if (band.count > 0) {
        // The history needs the rows before SetPixels32 overwrites them.
        if (UndoHistory* history = UndoHistory::Current())
            history->BeforePaintRows(currentTexture, band.first, band.count);
        std::vector<engine::Color32> block(static_cast<size_t>(width) * band.count, color);
        currentTexture->SetPixels32(0, band.first, width, band.count, block);
        currentTexture->Apply(false);
    }
    oldP = {uv.x, y};
}

}  // namespace tiko
