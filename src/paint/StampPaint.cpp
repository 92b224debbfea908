/*
 * Carries a picture stamp from the tray to a body part and draws it into that part's stamp
 * surface. DragStarted sets picture, size and turn; the gesture handlers then change just values
 * and flags, and Update refits the mesh from them while the stamp is shown. EndGesture either
 * presses the stamp and hides it or lets it fall. A pressed stamp keeps its parent,
 * previousCollider and previousBodyPart, which is what a later touch needs to lift it off again.
 * The surface copy in StampMemory must be saved before the pressing for that to work.
 */
#include "src/paint/StampPaint.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "src/paint/PaintShaders.h"
#include "src/paint/PaintTables.h"
#include "src/paint/SetupCharacterTextures.h"
#include "src/paint/UndoHistory.h"
#include "src/shared/Game.h"

namespace tiko {

using engine::Vector2;
using engine::Vector3;

ENGINE_MESSAGE_TABLE(StampPaint, StampPaintBase, {"Drag", &StampPaint::Drag},
                     {"Pinch", &StampPaint::Pinch}, {"Twist", &StampPaint::Twist},
                     {"GestureEnded", &StampPaint::GestureEnded})

namespace {
constexpr float kRadiansPerDegreeNegated = -0.017453292f;
// A pinch Delta of 300 adds 0.1 to decalScale.
constexpr float kPinchPerSize = 3000.0f;
constexpr float kTwistFactor = -0.85f;
}  // namespace

void StampPaint::Awake() {
    myTrans = transform();
    PaintShaders::Register();
    stampShader = engine::Shader::Find("Custom/StampShader");
    stampShaderZTestAlways = engine::Shader::Find("Custom/StampShaderZTestAlways");
    draggingStampShader = engine::Shader::Find("Custom/DraggingStampShader");
    selectedCamera = engine::Camera::main();
    FindUserInteraction();
}

void StampPaint::Start() {
    // The stamps are made before the editor's GUI; the controller may only exist now.
    if (!userInteraction) FindUserInteraction();
    if (!selectedCamera) selectedCamera = engine::Camera::main();
    lastHit = engine::RaycastHit{};
    decalScale = 0;
    Setup();
    // A copy of its own, so that values set on it for a pressing do not reach the loaded asset.
    if (auto asset = engine::Resources::Load<engine::Material>("Materials/StampPaintMaterial"))
        decalMaterial = std::make_shared<engine::Material>(*asset);
    if (engine::Material* own = OwnMaterial()) color = own->GetColor("_Color");
    SetupMesh();
}

engine::Material* StampPaint::OwnMaterial() const {
    auto* renderer = GetComponent<engine::Renderer>();
    return renderer ? renderer->sharedMaterial().get() : nullptr;
}

bool StampPaint::IsShown() const {
    auto* renderer = GetComponent<engine::Renderer>();
    return renderer && renderer->enabled();
}

void StampPaint::Show(bool show) {
    if (auto* renderer = GetComponent<engine::Renderer>()) renderer->SetEnabled(show);
}

// May be called again whenever quadsWide changes: the grid is set up anew, while MakeMesh keeps a
// mesh that already exists.
void StampPaint::SetupMesh() {
    decal.SetupMesh(quadsWide, quadsWide);
    MakeMesh();
}

// Kept twice: the material colours the stamp while it is held, and the field is what ApplyDecal
// presses with.
void StampPaint::SetStampColor(const engine::Color& c) {
    color = c;
    if (engine::Material* own = OwnMaterial()) own->SetColor("_Color", c);
}

// Size and turn start from what was last used for this picture in this zoomed state, else from
// StartSize and 0. The stamp is hidden here and shown again by Update once the base has set
// isDragging.
void StampPaint::DragStarted(const std::string& stampName, Vector2 position) {
    Show(false);
    if (stampName != currentStampName) picture_.reset();
    currentStampName = stampName;
    decalScale = StartSize();
    decalRotation = 0;
    if (StampMemory* memory = Memory()) {
        auto& scales = memory->previousScaleForGameStateAndStamp[Game::gameState];
        if (auto it = scales.find(stampName); it != scales.end()) decalScale = it->second;
        auto& turns = memory->previousRotationForGameStateAndStamp[Game::gameState];
        if (auto it = turns.find(stampName); it != turns.end())
            decalRotation = it->second;
        else
            engine::Log::Info("Resetting decalrotation");
    }
    picture_ = engine::Resources::Load<engine::Texture2D>("Textures/Stamps/" + stampName);
    if (engine::Material* own = OwnMaterial()) own->SetTexture("_MainTex", picture_);
    PlaySound(EditorLink::Sound::StampTake);
    StampPaintBase::DragStarted(position);
}

// Takes the last pressing off the surface. It does nothing for a stamp that was never pressed, or
// whose pressing Disable has made final by clearing previousBodyPart.
void StampPaint::RestoreSurface() {
    StampMemory* memory = Memory();
    if (!myTrans->parent() || previousBodyPart.empty() || !memory) return;
    // The history is told first, while the surface still holds the pressing that Restore is about
    // to replace.
    if (UndoHistory* history = UndoHistory::Current())
        history->StampLifted(gameObject(),
                             SetupCharacterTextures::StampSurfaceOf(previousBodyPart));
    memory->snapshots.Restore(previousBodyPart);
}

// Must run after the last CreateMesh, since it works from lastHit and the fitted grid, and before
// ApplyDecal changes the surface.
void StampPaint::KeepWhatThePressingCovers(bool acrossTheSeam) {
    UndoHistory* history = UndoHistory::Current();
    engine::Collider* target = lastHit.collider.get();
    if (!history || !target) return;
    auto surface = SetupCharacterTextures::StampSurfaceOf(target->gameObject()->name());
    if (!surface) return;
    // The texels each pass will draw lie inside its grid's bounds; rasterising may touch the
    // texel beyond an edge.
    constexpr int kMargin = 2;
    std::vector<engine::RectInt> rects;
    auto cover = [&](VKDirection direction) {
        decal.CalculateVerticesForStamp(direction, surface->width(), surface->height());
        if (decal.stampVertices.empty()) return;
        float x0 = decal.stampVertices[0].x, x1 = x0, y0 = decal.stampVertices[0].y, y1 = y0;
        for (const Vector3& v : decal.stampVertices) {
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        const int left = static_cast<int>(std::floor(x0)) - kMargin;
        const int bottom = static_cast<int>(std::floor(y0)) - kMargin;
        // Rounded outwards, then widened: x from 100.4 to 180.2 gives left 98 and width 181 + 2 -
        // 98 = 85. The rectangle is not clipped here, so near an edge it can reach outside the
        // surface.
        rects.push_back({left, bottom, static_cast<int>(std::ceil(x1)) + kMargin - left,
                         static_cast<int>(std::ceil(y1)) + kMargin - bottom});
    };
    cover(VKDirection::LeftToRight);
    if (acrossTheSeam) cover(VKDirection::RightToLeft);
    history->StampPressing(gameObject(), surface, rects);
}

bool StampPaint::Drag(const TFDragEvent& e) {
    // While a pinch or twist runs, drag events do not reach the base, so the stamp stays where it
    // is.
    if (isScaling || isRotating) return isDragging;
    const bool wasDragging = isDragging;
    const bool dragging = StampPaintBase::Drag(e);
    using Phase = engine::ContinuousGesturePhase;
    // A drag that starts on the stamp itself picks it up again. fingerPosition is still the one it
    // was pressed at, so the mesh is fitted there and shown before RestoreSurface removes the
    // pressed picture. An ended drag takes neither branch: the base has then already called
    // EndGesture, and showing a pressed stamp again would make Update refit it.
    if (e.gesture.phase == Phase::Started && dragging) {
        PlaySound(EditorLink::Sound::FacePartTake2);
        currentCollider = previousCollider;
        CreateMesh();
        UpdateRotationValue();
        Show(true);
        RestoreSurface();
    } else if (e.gesture.phase == Phase::Updated && (dragging || wasDragging)) {
        Show(true);
    }
    return dragging;
}

// A pinch or twist on a stamp lying pressed brings it back as if touched.
void StampPaint::PickedUpAgain() {
    // A stamp that is shown is already in hand, and one without a parent or body part has no
    // pressing to lift.
    if (IsShown() || !myTrans->parent() || previousBodyPart.empty()) return;
    currentCollider = previousCollider;
    CreateMesh();
    UpdateRotationValue();
    Show(true);
    PlaySound(EditorLink::Sound::FacePartTake2);
    RestoreSurface();
}

StampMemory* StampPaint::Memory() {
    // Looked up again on later calls for as long as none was found.
    if (!memory_) memory_ = StampMemory::Find();
    return memory_.get();
}

// The table is a pointer to member, so the same code writes the scales or the turns.
void StampPaint::Remember(std::map<GameState, std::map<std::string, float>> StampMemory::*table,
                          float value) {
    if (StampMemory* memory = Memory()) (memory->*table)[Game::gameState][currentStampName] = value;
}

void StampPaint::Pinch(const TFPinchEvent& e) {
    using Phase = engine::ContinuousGesturePhase;
    switch (e.gesture.phase) {
        case Phase::Ended:
            isScaling = false;
            break;
        case Phase::Started:
            // Before the flag is set, because BeginGesture does nothing once a gesture flag is up.
            BeginGesture();
            isScaling = true;
            PickedUpAgain();
            Show(true);
            break;
        case Phase::Updated:
            Show(true);
            isScaling = true;
            // With decalScale 0.2, a Delta of 150 gives 0.25, unless MaxSize is smaller.
            decalScale =
                std::clamp(decalScale + e.gesture.Delta / kPinchPerSize, MinSize(), MaxSize());
            Remember(&StampMemory::previousScaleForGameStateAndStamp, decalScale);
            break;
        default:
            break;
    }
}

void StampPaint::Twist(const TFTwistEvent& e) {
    using Phase = engine::ContinuousGesturePhase;
    switch (e.gesture.phase) {
        case Phase::Ended:
            isRotating = false;
            break;
        case Phase::Started:
            BeginGesture();
            isRotating = true;
            PickedUpAgain();
            Show(true);
            break;
        case Phase::Updated:
            Show(true);
            isRotating = true;
            // Wrapped back by one turn: at 350, a DeltaRotation of -20 adds 17, and 367 becomes 7.
            decalRotation += e.gesture.DeltaRotation * kTwistFactor;
            if (decalRotation >= 360) decalRotation -= 360;
            if (decalRotation < 0) decalRotation += 360;
            Remember(&StampMemory::previousRotationForGameStateAndStamp, decalRotation);
            break;
        default:
            break;
    }
}

void StampPaint::GestureEnded() {
    isDragging = isScaling = isRotating = false;
    EndGesture();
}

// A mirrored picture needs the opposite sign to turn the same way on screen: 30 degrees gives
// about -0.524 plain and 0.524 mirrored.
void StampPaint::UpdateRotationValue() {
    if (engine::Material* own = OwnMaterial())
        own->SetFloat("_RotationValue",
                      (flipX ? -1.0f : 1.0f) * decalRotation * kRadiansPerDegreeNegated);
}

// Refitting on each frame is how a new finger position, size or turn becomes visible. A pressed
// stamp is hidden, so it is left alone.
void StampPaint::Update() {
    if (isDragging || isScaling || isRotating || isAnimating) Show(true);
    if (IsShown()) {
        CreateMesh();
        UpdateRotationValue();
    }
}

void StampPaint::LateUpdate() {
    if (isDragging || isScaling || isRotating) Show(true);
}

// Lets go of the part when the stamp would reach past the top or bottom limit for this zoomed
// state, measured in the second UV channel. Nothing is judged if the ray meets another collider
// than the one held.
void StampPaint::CheckRange(Vector2 point) {
    engine::Camera* camera = selectedCamera.get();
    if (!camera) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay({point.x, point.y, 0}), hit, kRayLength,
                                  currentLayerMask))
        return;
    if (hit.collider.get() != currentCollider.get()) return;
    auto* renderer = hit.collider->gameObject()->GetComponent<engine::Renderer>();
    auto material = renderer ? renderer->sharedMaterial() : nullptr;
    auto surface = material ? material->GetTexture("_Current") : nullptr;
    auto paint = material ? material->GetTexture("_MainTex") : nullptr;
    if (!surface || !paint || !picture_) return;
    const float b = static_cast<float>(picture_->height());
    const float c = static_cast<float>(surface->height());
    const float d = static_cast<float>(paint->height());
    const float y = hit.textureCoord2.y;
    const bool limb = Game::gameState == GameState::ZoomedInLegs ||
                      Game::gameState == GameState::ZoomedInLeftArm ||
                      Game::gameState == GameState::ZoomedInRightArm;
    const float g = limb ? 2.0f : 16.0f;
    const float start = StartSize();
    // StartSize is 0 for a state without an entry, and the next line divides by it.
    if (start <= 0) return;
    // Half the stamp's height in V. With paint, surface and picture heights of 64, 1024 and 512 on
    // the head at start size: 0.0625 * 16 * 0.125 = 0.125. At y = 0.85 the top edge is then 0.975,
    // past the limit of 0.95.
    const float half = (d / c) * g * (b / 2048.0f * 0.5f) * (decalScale / start);
    auto lo = minYValueForState.find(Game::gameState), hi = maxYValueForState.find(Game::gameState);
    if (lo == minYValueForState.end() || hi == maxYValueForState.end()) return;
    if (y - half < lo->second || y + half > hi->second) {
        // Clearing the layer too sends CreateMesh to its in-air branch and makes PartUnderFinger
        // fail, so a stamp let go here drops away. The next drag update searches for a part again.
        currentCollider.reset();
        currentLayer = 0;
    }
}

// Fits the mesh to the part under fingerPosition, or shows a flat square in the air when there is
// none. Besides the mesh it sets the object's layer, parent, position and shader, and lastHit,
// from which the pressing works.
void StampPaint::CreateMesh() {
    engine::Camera* camera = selectedCamera.get();
    if (!camera || !mesh) return;
    const engine::Ray ray = camera->ScreenPointToRay({fingerPosition.x, fingerPosition.y, 0});
    const engine::RaycastHit kept = lastHit;
    lastHit = engine::RaycastHit{};
    auto* box = GetComponent<engine::BoxCollider>();
    auto* renderer = GetComponent<engine::Renderer>();
    engine::Material* own = OwnMaterial();

    // Layer 0 means no part has been found. Otherwise the ray is limited to the layer of the held
    // part, so parts on other layers cannot catch it.
    if (currentLayer != 0 &&
        engine::Physics::Raycast(ray, lastHit, kRayLength, 1 << currentLayer)) {
        // The transform must be moved first: Project below is given its world-to-local matrix.
        const Vector3 n = HangOn(lastHit, PaintTables::kStampOnPartLayer);
        const float s = decalScale;
        // The collider follows the stamp's size: a scale of 0.2 gives 0.3 by 0.3 on the legs and
        // 0.2 by 0.2 elsewhere.
        if (box)
            box->SetSize(Game::gameState == GameState::ZoomedInLegs
                             ? Vector3(s * 1.5f, s * 1.5f, 0.03f)
                             : Vector3(s, s, 0.05f));
        const DecalProjection::Settings settings =
            DecalProjection::StampSettings(decalScale, quadsWide);
        if (decal.quadsWide != quadsWide) decal.SetupMesh(quadsWide, quadsWide);
        decal.SetFrame(lastHit.point, n, settings);
        decal.Project(currentCollider.get(), currentLayer, myTrans->worldToLocalMatrix(), settings);
        decal.FillMisses();
        decal.FillMisses();
        decal.ComputeStampUv(decalScale, flipX);
        ShowFitted();
        if (renderer) renderer->SetEnabled(true);
        const bool depthTested = Game::gameState == GameState::ZoomedInBody ||
                                 Game::gameState == GameState::ZoomedInLegs;
        if (own) own->SetShader(depthTested ? stampShader : stampShaderZTestAlways);
        return;
    }

    gameObject()->SetLayer(PaintTables::kDecalInAirLayer);
    currentCollider.reset();
    // A miss in the air does not lose the last place found on a part.
    lastHit = kept;
    ShowFlat(DecalProjection::FlatSquare(decalScale, flipX));
    LayInTheAir(&ray);
    if (own) own->SetShader(draggingStampShader);
}

// Draws with lastHit and the grid as CreateMesh left them, so it must follow a fit that hit the
// part.
void StampPaint::ApplyDecal(VKDirection direction) {
    decal.ApplyDecal(direction, lastHit.collider.get(), decalMaterial.get(), picture_, color,
                     decalRotation, flipX);
}

void StampPaint::EndGesture() {
    // Lifting one finger of several ends one gesture, and the stamp is let go when the last of
    // them is over.
    if (isDragging || isScaling || isRotating) return;
    // Both the drag's end and the touch's end let go; the second finds nothing held.
    if (!IsShown() || isAnimating) return;
    engine::RaycastHit hit;
    if (PartUnderFinger(hit)) {
        // CreateMesh hangs the stamp on currentCollider, so it is set from the hit before the
        // final fit. That fit also brings the grid up to date for StampIsOnSeam.
        currentCollider = hit.collider;
        Game::editedBodyPart = hit.collider->gameObject()->name();
        CreateMesh();
        // Across the seam the finer grid keeps the two halves meeting.
        const bool acrossTheSeam = StampIsOnSeam();
        if (acrossTheSeam) {
            // Grid of 40 by 40 instead of 20 by 20. The new grid holds no fit yet, hence the
            // second CreateMesh.
            quadsWide = 40;
            SetupMesh();
            CreateMesh();
        }
        // Read before anything more is queued for the surface, so the read waits for nothing.
        KeepWhatThePressingCovers(acrossTheSeam);
        // The fit clears currentCollider if its ray misses; the name is then empty and no copy is
        // saved.
        previousBodyPart = currentCollider ? currentCollider->gameObject()->name() : "";
        // Saved before ApplyDecal, so that the copy lacks this stamp and restoring it takes the
        // stamp off.
        if (StampMemory* memory = Memory(); memory && !previousBodyPart.empty())
            memory->snapshots.Save(previousBodyPart);
        gameObject()->SetLayer(PaintTables::kStampOnPartLayer);
        // Pressed onto the part: the other stamp's pressing is now for good. The tray asks the
        // same when its touch ends, but by then this stamp has left the part.
        if (userInteraction && userInteraction->CurrentStamp() == gameObject())
            userInteraction->DisablePreviousStamp();
        ApplyDecal(VKDirection::LeftToRight);
        if (acrossTheSeam) ApplyDecal(VKDirection::RightToLeft);
        // Kept for picking the stamp up again, when currentCollider has to be set before the mesh
        // is fitted.
        previousCollider = currentCollider;
        currentCollider.reset();
        if (acrossTheSeam) {
            quadsWide = 20;
            SetupMesh();
        }
        // From here the picture lives in the part's surface, and hiding the object stops Update
        // from fitting it again.
        Show(false);
        mesh->Clear();
        return;
    }
    if (UndoHistory* history = UndoHistory::Current()) history->StampDropped(gameObject());
    DropAway();
}

void StampPaint::AnimationFinished() {
    // The base clears isAnimating first; while it is set, Update would show the stamp again.
    StampPaintBase::AnimationFinished();
    Show(false);
}

// Makes the last pressing final: the surface is left as it is, and with previousBodyPart empty
// neither a drag nor a pinch can lift it.
void StampPaint::Disable() {
    Show(false);
    gameObject()->SetLayer(PaintTables::kDecalInAirLayer);
    previousBodyPart.clear();
    if (mesh) mesh->Clear();
}

}  // namespace tiko
